/*
 * Makes a checked, consistent copy of a SQLite database with the online backup API, and chooses
 * the folder each backup mode writes to. BackupDatabase checks the source, makes the target folder
 * with the source's access and picks a free dated name. It then opens the source read-only, copies
 * pages into a ".part" file in steps, runs quick_check on the copy and only then renames it. Each
 * failure returns a BackupOutcome with ok false and a message for the user.
 */
#include "app/backup/DatabaseBackup.h"

#include "core/db/DatabaseFileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sqlite3.h>

namespace {
// With a handle the connection's own message is used; without one only the code's generic text is
// available through sqlite3_errstr.
QString sqliteMessage(sqlite3* db, int rc)
{
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return QString::number(rc) + QStringLiteral(" : ") + QString::fromUtf8(text);
}

// Closes its handle on scope exit, so every early return closes both connections; closing a null
// handle is a harmless no-op.
struct Db {
    sqlite3* handle = nullptr;
    ~Db() { sqlite3_close_v2(handle); }
};

// Tries "<stem>_<stamp>.db", then "<stem>_<stamp>_2.db", "_3" and so on until no file has that
// name; ".part" files are not checked.
QString uniqueName(const QDir& dir, const QString& stem, const QDateTime& now)
{
    const QString base = stem + QLatin1Char('_') + now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString name = base + QStringLiteral(".db");
    for (int n = 2; QFileInfo::exists(dir.filePath(name)); ++n)
        name = base + QLatin1Char('_') + QString::number(n) + QStringLiteral(".db");
    return name;
}
}

QString BackupTargetFolder(bool serverMode, const QString& databaseFolder,
                           const QString& programFolder)
{
    const QString base = serverMode ? databaseFolder : programFolder;
    return QDir::toNativeSeparators(QDir(base).filePath(QStringLiteral("Backup")));
}

BackupOutcome BackupDatabase(const QString& sourceFile, const QString& targetFolder,
                             const QDateTime& now, int busyTimeoutMs)
{
    BackupOutcome out;
    // Checked before the folder is made, so a missing source leaves no empty backup folder.
    if (!QFileInfo(sourceFile).isFile()) {
        out.error = QStringLiteral("데이터베이스 파일을 찾을 수 없습니다.\n") +
                    QDir::toNativeSeparators(sourceFile);
        return out;
    }
    // The copy holds what the database holds: it and its folder are for
    // whoever may read the database, whatever the umask.
    const DatabaseFileAccess access = DatabaseFileAccess::of(sourceFile);
    QDir dir(targetFolder);
    if (!access.makeFolder(dir.absolutePath())) {
        out.error = QStringLiteral("백업 폴더를 만들 수 없습니다.\n") +
                    QDir::toNativeSeparators(targetFolder);
        return out;
    }
    const QString name = uniqueName(dir, QFileInfo(sourceFile).completeBaseName(), now);
    const QString finalPath = dir.filePath(name);
    const QString partPath = finalPath + QStringLiteral(".part");
    QFile::remove(partPath);

    {
        Db src;
        Db dst;
        // Read-only and never created: a wrong path must not make an empty
        // database.
        int rc = sqlite3_open_v2(QFile::encodeName(sourceFile).constData(), &src.handle,
                                 SQLITE_OPEN_READONLY, nullptr);
        // Opening does not read the file, but the probe query does, so a file that is not a
        // database fails here rather than during the copy.
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(src.handle, busyTimeoutMs);
            rc = sqlite3_exec(src.handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                              nullptr);
        }
        if (rc != SQLITE_OK) {
            out.error = QStringLiteral("데이터베이스를 열 수 없습니다.\n") + sqliteMessage(src.handle, rc);
            return out;
        }
        // Made with its access before SQLite writes a page into it.
        if (!access.createFile(partPath)) {
            out.error = QStringLiteral("백업 파일을 만들 수 없습니다.\n")
                        + QDir::toNativeSeparators(partPath);
            return out;
        }
        rc = sqlite3_open_v2(QFile::encodeName(partPath).constData(), &dst.handle,
                             SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) {
            out.error = QStringLiteral("백업 파일을 만들 수 없습니다.\n") + sqliteMessage(dst.handle, rc);
            QFile::remove(partPath);
            return out;
        }
        sqlite3_backup* backup = sqlite3_backup_init(dst.handle, "main", src.handle, "main");
        if (!backup) {
            out.error = QStringLiteral("백업을 시작할 수 없습니다.\n") + sqliteMessage(dst.handle, sqlite3_errcode(dst.handle));
            sqlite3_close_v2(dst.handle);
            dst.handle = nullptr;
            QFile::remove(partPath);
            return out;
        }
        // Copy in steps; a writer elsewhere makes a step busy, and the
        // backup waits for it within the time-out.
        int waited = 0;
        for (;;) {
            // 256 pages per step; the source is locked only during a step, so other connections
            // can work between steps.
            rc = sqlite3_backup_step(backup, 256);
            if (rc == SQLITE_DONE)
                break;
            if (rc == SQLITE_OK)
                continue;
            // The budget counts only the 50 ms sleeps and is never reset, so the default 30000 ms
            // allows 600 busy retries over the whole copy, not per step.
            if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited < busyTimeoutMs) {
                QThread::msleep(50);
                waited += 50;
                continue;
            }
            break;
        }
        // Always called to free the backup object; its code replaces rc only when the steps
        // finished, so the first failure is the one reported.
        const int finish = sqlite3_backup_finish(backup);
        if (rc == SQLITE_DONE && finish != SQLITE_OK)
            rc = finish;
        if (rc == SQLITE_DONE) {
            sqlite3_stmt* check = nullptr;
            QString verdict;
            // A sound file gives a single row "ok"; a failed prepare or step leaves verdict empty,
            // which also counts as failure, and only the first problem row is shown.
            if (sqlite3_prepare_v2(dst.handle, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK
                && sqlite3_step(check) == SQLITE_ROW)
                verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
            sqlite3_finalize(check);
            if (verdict != QLatin1String("ok")) {
                out.error = QStringLiteral("백업 파일 검사에 실패했습니다.\n") + verdict;
                rc = SQLITE_CORRUPT;
            }
        } else {
            out.error = QStringLiteral("백업 중 오류가 발생했습니다.\n") + sqliteMessage(dst.handle, rc);
        }
        if (rc != SQLITE_DONE) {
            sqlite3_close_v2(dst.handle);
            dst.handle = nullptr;
            QFile::remove(partPath);
            return out;
        }
    }
    // Renamed after the block has closed both handles; QFile::rename refuses to overwrite, so a
    // name taken meanwhile fails instead.
    if (!QFile::rename(partPath, finalPath)) {
        QFile::remove(partPath);
        out.error = QStringLiteral("백업 파일의 이름을 바꿀 수 없습니다.\n") + QDir::toNativeSeparators(finalPath);
        return out;
    }
    out.ok = true;
    out.file = QDir::toNativeSeparators(finalPath);
    return out;
}
