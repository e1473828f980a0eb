/*
 * Wraps one SQLite handle in Connection and turns every failure into a thrown AppError. open
 * configures the handle, registers the Jet functions and probes the file. query and exec both go
 * through prepareOne, which compiles exactly one statement and binds its parameters, and then step
 * it to the end under a StmtGuard. Values cross between QVariant and SQLite through bindValue and
 * columnValue, and errorNumber folds busy and locked codes into DbErrorNumber::Busy.
 */
#include "app/db/Connection.h"

#include "app/db/JetFunctions.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace {
// Jet's connection time-out.
constexpr int BusyTimeoutMs = 30000;

// Converts by the value's storage class in this row, so one column can give different QVariant
// types; NULL gives an invalid QVariant.
QVariant columnValue(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(stmt, i)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(stmt, i)));
    }
    default: return QVariant();
    }
}

int bindValue(sqlite3_stmt* stmt, int index, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    // Reinterpreted as signed: values above the qint64 maximum wrap, so 18446744073709551615 is
    // stored as -1.
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(stmt, index, qint64(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    // SQLITE_TRANSIENT makes SQLite copy the bytes, needed because b (and utf8 below) are
    // destroyed when this function returns.
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob64(stmt, index, b.constData(), sqlite3_uint64(b.size()),
                                   SQLITE_TRANSIENT);
    }
    // Every other type, QString included, is bound as the UTF-8 text of its toString().
    default: {
        const QByteArray utf8 = v.toString().toUtf8();
        return sqlite3_bind_text64(stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

struct StmtGuard {
    sqlite3_stmt* stmt;
    ~StmtGuard() { sqlite3_finalize(stmt); }
};
}

Connection::~Connection()
{
    if (m_db)
        sqlite3_close_v2(m_db);
}

long Connection::errorNumber(int code)
{
    // Masks an extended code to its primary byte: 517 (SQLITE_BUSY_SNAPSHOT) gives 5, so Busy;
    // other codes pass through whole, so 2067 for a unique-constraint failure stays 2067.
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return DbErrorNumber::Busy;
    return code;
}

AppError Connection::lastError(int rc) const
{
    const int code = m_db ? sqlite3_extended_errcode(m_db) : rc;
    const char* msg = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    // When the handle reports code 0, the rc passed in is used instead.
    return AppError(errorNumber(code ? code : rc), QString::fromUtf8(msg));
}

std::unique_ptr<Connection> Connection::open(const QString& file, Mode mode)
{
    // NOMUTEX: SQLite does no locking for this handle, so one Connection must not be used by two
    // threads at once.
    const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
                      | SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFileInfo(file).filePath().toUtf8().constData(), &db, flags,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        AppError error(errorNumber(code), QString::fromUtf8(db ? sqlite3_errmsg(db)
                                                              : sqlite3_errstr(rc)));
        // sqlite3_open_v2 can return a handle even on failure; it is closed before throwing.
        sqlite3_close_v2(db);
        throw error;
    }
    // Owned from here on, so any throw during the setup below frees the handle through the
    // destructor.
    std::unique_ptr<Connection> conn(new Connection(db, file));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    if (const int frc = registerJetFunctions(db); frc != SQLITE_OK)
        throw conn->lastError(frc);
    // The probe: a file that is not a database fails here, not later.
    conn->query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    // The foreign-key setting belongs to the connection, so each open sets it.
    conn->exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    if (mode == Mode::ReadWrite) {
        // The file may sit on a network share: never WAL.
        conn->query(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    return conn;
}

sqlite3_stmt* Connection::prepareOne(const QString& sql, const SqlParams& params)
{
    if (!m_db)
        throw AppError(DbErrorNumber::NoConnection, QStringLiteral("연결이 열려 있지 않습니다."));
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, &tail);
    if (rc != SQLITE_OK)
        throw lastError(rc);
    // A null statement with OK means the text held only blanks or comments.
    if (!stmt)
        throw AppError(SQLITE_MISUSE, QStringLiteral("실행할 문장이 없습니다."));

    // One statement only: whatever follows may hold nothing but blanks,
    // semicolons and comments.
    const char* end = utf8.constData() + utf8.size();
    // Each remaining piece is compiled and discarded: "SELECT 1; -- done" passes, while "SELECT 1;
    // SELECT 2" yields a statement and throws; next == tail stops the loop when no progress is
    // made.
    while (tail && tail < end) {
        sqlite3_stmt* extra = nullptr;
        const char* next = nullptr;
        rc = sqlite3_prepare_v2(m_db, tail, int(end - tail), &extra, &next);
        if (extra || rc != SQLITE_OK) {
            sqlite3_finalize(extra);
            sqlite3_finalize(stmt);
            throw AppError(SQLITE_ERROR, QStringLiteral("한 번에 한 문장만 실행할 수 있습니다."));
        }
        if (next == tail)
            break;
        tail = next;
    }

    // The count must match exactly: "a=? AND b=?" with one value throws SQLITE_RANGE.
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size()) {
        sqlite3_finalize(stmt);
        throw AppError(SQLITE_RANGE, QStringLiteral("매개변수의 개수가 맞지 않습니다."));
    }
    for (int i = 0; i < params.size(); ++i) {
        rc = bindValue(stmt, i + 1, params[i]);
        if (rc != SQLITE_OK) {
            AppError e = lastError(rc);
            sqlite3_finalize(stmt);
            throw e;
        }
    }
    return stmt;
}

QueryResult Connection::query(const QString& sql, const SqlParams& params)
{
    StmtGuard g{prepareOne(sql, params)};
    QueryResult result;
    const int cols = sqlite3_column_count(g.stmt);
    result.columns.reserve(cols);
    for (int i = 0; i < cols; ++i)
        result.columns.append(QString::fromUtf8(sqlite3_column_name(g.stmt, i)));
    int rc;
    // Values are stored flat, row after row: row r, column c sits at r * cols + c.
    while ((rc = sqlite3_step(g.stmt)) == SQLITE_ROW) {
        for (int i = 0; i < cols; ++i)
            result.values.append(columnValue(g.stmt, i));
    }
    if (rc != SQLITE_DONE)
        throw lastError(rc);
    return result;
}

long Connection::exec(const QString& sql, const SqlParams& params)
{
    StmtGuard g{prepareOne(sql, params)};
    int rc;
    while ((rc = sqlite3_step(g.stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        throw lastError(rc);
    // A statement that is no INSERT, UPDATE or DELETE changes no row.
    return sqlite3_stmt_readonly(g.stmt) ? 0 : long(sqlite3_changes(m_db));
}

// Runs several statements without parameters through sqlite3_exec; those before a failing one have
// already run when it throws.
void Connection::execScript(const QString& sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        throw AppError(errorNumber(sqlite3_extended_errcode(m_db)), msg);
    }
}

qint64 Connection::lastInsertRowId() const
{
    if (!m_db)
        throw AppError(DbErrorNumber::NoConnection, QStringLiteral("연결이 열려 있지 않습니다."));
    return sqlite3_last_insert_rowid(m_db);
}
