#pragma once

#include <QString>
#include <functional>

// Start-up and shutdown of the program.

// The program's start: lets one copy run, names the application and runs
// StartApp; then the event loop. The process's exit code. With `run`, that
// runs in place of StartApp and the event loop (a tool of the program
// started from the command line) and gives the exit code.
int Main(int argc, char** argv, const std::function<int()>& run = {});
// Opens the database and shows the login window; false when the program
// must end (the reason has been shown).
bool StartApp();
// Creates the print-preview service, resolves the database folder (on a
// client reconnecting the server's network drive) and opens the database.
bool InitApp();
// Closes the connection and releases the print-preview service.
void DestroyApp();
// Sets gDBPath and saves it as "Config" / "DB경로". False (after a warning)
// when the setting could not be written; gDBPath holds the folder even then.
bool SetDBPath(const QString& folder);
// Fills gUserCode and gUserName from the local_user row of gLoginID, or,
// when given, from the row with that code (the row whose password the login
// accepted: ids may differ only in letter case).
void GetLoginUserInfo(const QString& userCode = QString());

// The main window: how the login window opens it after a successful login.
void setMainWindowOpener(std::function<void()> opener);
void OpenMainWindow();

// The whole number a setting's text begins with, as settings were read by
// the older program (blanks, sign, digits, a fraction rounded); 0 for text
// that does not begin with a number.
int settingNumber(const QString& text);

// The box shown after a failed reconnection of the server's drive.
QString serverNotFoundText(const QString& appFolder);

// The database password: a per-user setting, empty by default, that an
// administrator may write in plain text; it is kept protected once read.
QString DatabasePassword();

// Korean Windows font names as the windows ask for them, mapped to the
// installed Nanum fonts.
void InstallFontSubstitutes();
