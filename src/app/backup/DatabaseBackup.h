#pragma once

#include <QDateTime>
#include <QString>

// A consistent copy of a database that other connections may hold open,
// through SQLite's online backup, into a dated file in a folder. The work of
// the backup program "Brisvel.EXE".

struct BackupOutcome {
    bool ok = false;
    QString file;    // the backup file written (native path)
    QString error;   // why it failed (Korean, for the user)
};

// Copies sourceFile into targetFolder as "<stem>_YYYYMMDD_HHMMSS.db" (with
// "_2", "_3", ... when that name is taken). The copy is written under a
// temporary name and renamed only after it has been checked, so a failed
// backup leaves no file that looks like a backup. The copy, and the folders
// made for it, get the access of the database and its folder, whatever the
// umask. A source that is busy (another connection writing) is waited for
// up to busyTimeoutMs.
BackupOutcome BackupDatabase(const QString& sourceFile, const QString& targetFolder,
                             const QDateTime& now, int busyTimeoutMs = 30000);

// Where each mode writes: the server mode into the database folder's
// "Backup" folder, the local mode into the program folder's "Backup" folder.
QString BackupTargetFolder(bool serverMode, const QString& databaseFolder,
                           const QString& programFolder);
