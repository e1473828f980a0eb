#pragma once

#include <QString>

// Network drives of the running program: the current user's drive table in
// the settings folder, the program's mounter, failures shown in boxes with
// the application title.

// The letter connected ("Z:"), or the empty text after the failure box.
QString MapNetworkDrive(const QString& remotePath, const QString& password, const QString& drive,
                        bool retry);
bool AddNetConnection(const QString& drive, const QString& remotePath, const QString& password,
                      const QString& userName);
bool CancelNetConnection(const QString& drive);

// Where a path that the program writes ("Z:/DBS", "/home/.../DBS") lies on
// this computer; use it wherever the file system is touched.
QString LocalPath(const QString& path);
