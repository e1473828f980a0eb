#pragma once

#include <QString>

// Start-up and shutdown of the program.
bool InitApp();
void StartApp();
// Closes the connection and releases the print-preview service.
void DestroyApp();
void SetDBPath(const QString& folder);
void GetLoginUserInfo();
