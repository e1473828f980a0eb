/*
 * Makes a new database file and its first user. create refuses a file that exists, reads the
 * schema script, makes the folder and an empty file with the new-database access, checks that
 * SQLite opens it, then runs the whole script between BEGIN and COMMIT. A failure after the empty
 * file exists removes the file before the error goes on to the caller.
 */
#include "core/db/DatabaseCreator.h"

#include "core/UserPassword.h"
#include "core/db/Connection.h"
#include "core/db/DatabaseFileAccess.h"
#include "core/db/SqliteLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace DatabaseCreator {

void create(const QString& file, const QString& schemaFile)
{
    if (QFileInfo::exists(file))
        throw AppError(SQLITE_CANTOPEN, QStringLiteral("이미 있는 파일입니다: ") + file);
    QFile schema(schemaFile);
    if (!schema.open(QIODevice::ReadOnly))
        throw AppError(SQLITE_CANTOPEN, QStringLiteral("스키마 파일을 열 수 없습니다: ") + schemaFile);
    // The script is read before anything is made, so a missing schema leaves no folder or file
    // behind.
    const QString script = QString::fromUtf8(schema.readAll());

    const DatabaseFileAccess access = DatabaseFileAccess::forNewDatabase();
    const QString folder = QFileInfo(file).absolutePath();
    if (!access.makeFolder(folder))
        throw AppError(SQLITE_CANTOPEN, QStringLiteral("폴더를 만들 수 없습니다: ") + folder);
    if (!access.createFile(file))
        throw AppError(SQLITE_CANTOPEN, QStringLiteral("파일을 만들 수 없습니다: ") + file);
    ConfigureSqliteLibrary();
    sqlite3* db = nullptr;
    // This open only proves that SQLite accepts the file. Its handle is closed even when the open
    // failed, since a failed open can still allocate one.
    int rc = sqlite3_open_v2(file.toUtf8().constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) {
        QFile::remove(file);
        throw AppError(rc, QString::fromUtf8(sqlite3_errstr(rc)));
    }
    try {
        auto conn = Connection::open(file);
        conn->execScript(QStringLiteral("BEGIN;\n") + script + QStringLiteral("\nCOMMIT;"));
    } catch (...) {
        QFile::remove(file);
        throw;
    }
}

void addSystemUser(const QString& file, const QString& password)
{
    const QString hashed = UserPassword::hash(password);
    // The hash is checked before the file is opened, so a failed hash writes nothing.
    if (!UserPassword::isHash(hashed))
        throw AppError(SQLITE_NOMEM, QStringLiteral("관리자 비밀번호를 암호화하지 못했습니다. "
                                                    "메모리가 넉넉할 때 다시 만드세요."));
    auto conn = Connection::open(file);
    conn->exec(QStringLiteral("INSERT INTO local_user (code, loginid, name, loginpwd, bigo, hidden) "
                              "VALUES ('00', 'ADMIN', ?, ?, '', 0)"),
               {QStringLiteral("관리자"), hashed});
}
}
