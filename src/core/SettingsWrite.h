#pragma once

#include <QString>

// Writing the program's per-user settings where the user relies on the value
// being kept: a write that does not reach the disk is told to the user.

// Saves app / section / key through the current settings; when the file
// cannot be written, shows a warning naming the file and returns false.
bool SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value);
// The warning for a settings file that could not be written.
void ShowSettingsNotSaved(const QString& app);
