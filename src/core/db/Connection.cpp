/*
 * Wraps one SQLite handle. Statements are prepared once, kept in a cache and borrowed for each
 * run; results are either copied into a compact QueryResult or streamed to callbacks through a
 * RowView. Every step goes through stepOnce, which ends any busy wait that SQLite's busy handler
 * started. That handler pauses in slices, holds the input behind a wait cursor and parks any
 * exception until SQLite returns. Errors become AppError, with busy and locked codes folded into
 * one number.
 */
#include "core/db/Connection.h"

#include "core/db/JetFunctions.h"
#include "core/db/SqliteLibrary.h"
#include "core/db/StatementCache.h"
#include "platform/InputHold.h"

#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <cstring>
#include <utility>
#include <sqlite3.h>

namespace {
// The pause between two looks at a lock held by another connection.
constexpr int BusyPauseMs = 50;

// Shared by every connection; while it is empty, busyWait sleeps the thread instead.
std::function<void(int)>& busyPause()
{
    static std::function<void(int)> pause;
    return pause;
}

// The connection whose wait holds the input and shows the busy pointer.
const Connection* g_holdingWait = nullptr;

// Binds by the variant's type: invalid or null becomes SQL NULL, Bool and the integer types become
// 64-bit integers, byte arrays become blobs, and any other type is bound as its string form in
// UTF-8. SQLITE_TRANSIENT makes SQLite copy the bytes, because the local arrays die on return.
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
    case QMetaType::ULongLong:
        // An unsigned value above the signed range wraps to a negative number.
        return sqlite3_bind_int64(stmt, index, qint64(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob64(stmt, index, b.constData(), sqlite3_uint64(b.size()),
                                   SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray utf8 = v.toString().toUtf8();
        return sqlite3_bind_text64(stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

}

// Borrows a statement for one execution and gives it back on destruction, even when the run
// throws. It refuses to start while this connection is inside its own busy handler.
class Connection::Run {
public:
    Run(Connection& c, const QString& sql) : m_conn(c), m_sql(sql)
    {
        if (!c.m_db)
            throw AppError(DbErrorNumber::NoConnection, QStringLiteral("연결이 열려 있지 않습니다."));
        // SQLite's busy handler may not use its own connection.
        if (c.m_waiting)
            throw busyError();
        stmt = c.m_statements->take(sql);
        if (!stmt)
            stmt = c.prepareNew(sql);
    }
    ~Run() { m_conn.m_statements->give(m_sql, stmt); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    sqlite3_stmt* stmt = nullptr;

private:
    Connection& m_conn;
    // A reference to the caller's text, so a Run must not outlive the sql it was made with.
    const QString& m_sql;
};

namespace {
// Writes v at out; returns the end of what it wrote (at most 10 bytes).
char* putVarint(char* out, quint64 v)
{
    // Seven bits per byte, low bits first, with the top bit set while more bytes follow; for
    // example 300 is written as 0xAC 0x02.
    while (v >= 0x80) {
        *out++ = char(v | 0x80);
        v >>= 7;
    }
    *out++ = char(v);
    return out;
}

// Reads what putVarint wrote and moves p past it; it relies on the bytes ending with one below
// 0x80.
quint64 getVarint(const char*& p)
{
    quint64 v = 0;
    int shift = 0;
    for (;;) {
        const auto b = quint8(*p++);
        v |= quint64(b & 0x7f) << shift;
        if (!(b & 0x80))
            return v;
        shift += 7;
    }
}

// Zigzag keeps small negative numbers short: 0 becomes 0, -1 becomes 1, 1 becomes 2 and -2 becomes
// 3.
quint64 zigzag(qint64 v) { return (quint64(v) << 1) ^ quint64(v >> 63); }
qint64 unzigzag(quint64 v) { return qint64(v >> 1) ^ -qint64(v & 1); }

// Steps over one encoded value, or decodes it when out is given.
void readValue(const char*& p, QVariant* out)
{
    // Each value is a type byte followed by a zigzag varint for an integer, eight raw bytes for a
    // double, a varint length and the bytes for text or blob, and nothing for NULL.
    const int type = *p++;
    switch (type) {
    case SQLITE_INTEGER: {
        const qint64 v = unzigzag(getVarint(p));
        if (out) *out = QVariant(v);
        break;
    }
    case SQLITE_FLOAT: {
        double d;
        memcpy(&d, p, sizeof d);
        p += sizeof d;
        if (out) *out = QVariant(d);
        break;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const auto n = qsizetype(getVarint(p));
        if (out)
            *out = type == SQLITE_TEXT ? QVariant(QString::fromUtf8(p, n)) : QVariant(QByteArray(p, n));
        p += n;
        break;
    }
    default:
        if (out) *out = QVariant();
    }
}
}

// A row or column out of range gives an invalid QVariant; otherwise the earlier columns are
// skipped one by one, so reading column k costs k decodes.
QVariant QueryResult::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns.size())
        return QVariant();
    const char* p = m_rows[size_t(row)];
    for (int i = 0; i < column; ++i)
        readValue(p, nullptr);
    QVariant v;
    readValue(p, &v);
    return v;
}

void QueryResult::readRow(int row, QVariant* out, int count) const
{
    // Fills at most as many values as the result has columns; a row out of range fills them with
    // invalid variants.
    count = qMin(count, int(columns.size()));
    if (row < 0 || row >= rowCount()) {
        for (int i = 0; i < count; ++i)
            out[i] = QVariant();
        return;
    }
    const char* p = m_rows[size_t(row)];
    for (int i = 0; i < count; ++i)
        readValue(p, &out[i]);
}

// The text and blob pointers point into the result's own blocks, so no bytes are copied.
void QueryResult::readRawRow(int row, RawValue* out, int count) const
{
    count = qMin(count, int(columns.size()));
    if (row < 0 || row >= rowCount()) {
        for (int i = 0; i < count; ++i)
            out[i] = RawValue();
        return;
    }
    const char* p = m_rows[size_t(row)];
    for (int i = 0; i < count; ++i) {
        RawValue& v = out[i];
        v = RawValue();
        v.type = *p++;
        switch (v.type) {
        case SQLITE_INTEGER:
            v.integer = unzigzag(getVarint(p));
            break;
        case SQLITE_FLOAT:
            memcpy(&v.real, p, sizeof v.real);
            p += sizeof v.real;
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            v.size = int(getVarint(p));
            v.bytes = p;
            p += v.size;
            break;
        default:
            v.type = SQLITE_NULL;
        }
    }
}

// Reserves need bytes at the end of the last block, or opens a new block of BlockSize (or need, if
// that is larger) when they would not fit. Need is only an upper bound, which endRow trims.
char* QueryResult::beginRow(qsizetype need)
{
    // A row never spans two blocks; the blocks never move once filled.
    if (m_blocks.empty() || m_blocks.back().size() + need > m_blocks.back().capacity()) {
        QByteArray block;
        block.reserve(qMax(BlockSize, need));
        m_blocks.push_back(std::move(block));
    }
    QByteArray& block = m_blocks.back();
    const qsizetype at = block.size();
    block.resize(at + need);
    return block.data() + at;
}

void QueryResult::endRow(char* start, char* end)
{
    QByteArray& block = m_blocks.back();
    // Cuts the block back to the bytes actually written, so the next row starts right after this
    // one, then records where the row starts.
    block.resize((start - block.data()) + (end - start));
    m_rows.push_back(start);
}

void QueryResult::appendRow(sqlite3_stmt* stmt)
{
    // First each value's type and bytes, then the row written straight into
    // its block: no byte goes through a buffer of its own.
    const int cols = int(columns.size());
    // m_texts is reused from row to row to hold each column's type, pointer and length between the
    // sizing pass and the writing pass.
    m_texts.resize(size_t(cols));
    qsizetype need = 0;
    for (int i = 0; i < cols; ++i) {
        Pending& v = m_texts[size_t(i)];
        v.type = sqlite3_column_type(stmt, i);
        switch (v.type) {
        // Bounds per value: one type byte plus at most 10 varint bytes for an integer, 8 bytes for
        // a double, and for text or blob up to 5 length bytes plus the data.
        case SQLITE_INTEGER: need += 1 + 10; break;
        case SQLITE_FLOAT: need += 1 + qsizetype(sizeof(double)); break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            // The text is fetched before its byte count, so the count is the size of the UTF-8
            // form that the pointer shows.
            v.data = v.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(stmt, i))
                                           : sqlite3_column_blob(stmt, i);
            v.size = sqlite3_column_bytes(stmt, i);
            need += 1 + 5 + v.size;
            break;
        default: need += 1; break;
        }
    }
    // The pointers held in m_texts are good only until the next step, so the row is written before
    // the function returns.
    char* const start = beginRow(need);
    char* p = start;
    for (int i = 0; i < cols; ++i) {
        const Pending& v = m_texts[size_t(i)];
        *p++ = char(v.type);
        switch (v.type) {
        case SQLITE_INTEGER: p = putVarint(p, zigzag(sqlite3_column_int64(stmt, i))); break;
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(stmt, i);
            memcpy(p, &d, sizeof d);
            p += sizeof d;
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            p = putVarint(p, quint64(v.size));
            if (v.size > 0)
                memcpy(p, v.data, size_t(v.size));
            p += v.size;
            break;
        default: break;
        }
    }
    endRow(start, p);
}

Connection::Connection(sqlite3* db, QString file)
    : m_db(db), m_file(std::move(file)), m_statements(std::make_unique<StatementCache>(db))
{
}

Connection::~Connection()
{
    // A statement left unfinalized would keep the file open.
    m_statements.reset();
    if (m_db)
        sqlite3_close_v2(m_db);
}

int Connection::keptStatements() const
{
    return m_statements->size();
}

// Only the low byte, the primary code, decides busy, so an extended busy or locked code also maps
// to DbErrorNumber::Busy; any other code is returned as it is.
long Connection::errorNumber(int code)
{
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return DbErrorNumber::Busy;
    return code;
}

AppError Connection::lastError(int rc) const
{
    // With a handle, the handle's last error is used; if its code is zero, the code falls back to
    // rc.
    const int code = m_db ? sqlite3_extended_errcode(m_db) : rc;
    const char* msg = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    const long number = errorNumber(code ? code : rc);
    if (number == DbErrorNumber::Busy)
        return busyError();
    return AppError(number, QString::fromUtf8(msg));
}

AppError Connection::busyError()
{
    return AppError(DbErrorNumber::Busy, QStringLiteral("다른 컴퓨터가 데이터베이스를 사용하고 있습니다. 잠시 후 다시 시도하세요."));
}

void Connection::setBusyPause(std::function<void(int ms)> pause)
{
    busyPause() = std::move(pause);
}

// SQLite's busy handler. Count is 0 on the first call of each wait; returning 1 makes SQLite try
// again and 0 makes the statement fail as busy. Example with a 120 ms timeout: pauses of 50, 50
// and 20 ms, then the fourth call returns 0.
int Connection::busyWait(void* self, int count)
{
    auto* c = static_cast<Connection*>(self);
    if (count == 0) {
        c->m_waitedMs = 0;
        // The clerk sees that the program waits, not that it hangs; what he
        // types meanwhile waits too, and goes on once the statement is done.
        if (!g_holdingWait && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            // Only one connection holds the wait at a time, and only under a GUI application; any
            // other connection waits without the cursor or the hold.
            g_holdingWait = c;
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            c->m_hold = std::make_unique<InputHold>();
        }
    }
    if (c->m_waitedMs >= c->m_busyTimeoutMs)
        return 0;
    const int ms = std::min(BusyPauseMs, c->m_busyTimeoutMs - c->m_waitedMs);
    // While this is set, any statement started on this connection from the pause or from the
    // served windows throws busy instead of re-entering SQLite.
    c->m_waiting = true;
    try {
        if (busyPause())
            busyPause()(ms);
        else
            QThread::msleep(ms);
        if (c->m_hold)
            c->m_hold->serveWindows();
    } catch (...) {
        // Nothing may be thrown through SQLite: the statement gives up and
        // throws it on.
        c->m_thrownInWait = std::current_exception();
    }
    c->m_waiting = false;
    // A parked exception ends the wait at once; endBusyWait throws it after SQLite has returned.
    if (c->m_thrownInWait)
        return 0;
    c->m_waitedMs += ms;
    return 1;
}

// Called after every call that may have waited. It undoes the cursor and the hold only on the
// connection that set them, then rethrows any exception parked in busyWait, clearing it first.
void Connection::endBusyWait(bool failed)
{
    if (m_hold) {
        // The message that says why takes nothing typed before it appears.
        if (failed)
            m_hold->dropInputSoFar();
        m_hold.reset();
        g_holdingWait = nullptr;
        QGuiApplication::restoreOverrideCursor();
    }
    if (m_thrownInWait)
        std::rethrow_exception(std::exchange(m_thrownInWait, nullptr));
}

int Connection::stepOnce(sqlite3_stmt* stmt)
{
    const int rc = sqlite3_step(stmt);
    // Any result other than a row or done counts as a failure, so input typed during the wait is
    // dropped before the error is reported.
    endBusyWait(rc != SQLITE_ROW && rc != SQLITE_DONE);
    return rc;
}

std::unique_ptr<Connection> Connection::open(const QString& file, Mode mode)
{
    // NOMUTEX drops SQLite's locking for each connection, so a connection must be used from one
    // thread only.
    const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
                      | SQLITE_OPEN_NOMUTEX;
    ConfigureSqliteLibrary();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFileInfo(file).filePath().toUtf8().constData(), &db, flags,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // On failure SQLite may still hand back a handle that holds the error text; the text is
        // read and the handle is closed before throwing.
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        AppError error(errorNumber(code), QString::fromUtf8(db ? sqlite3_errmsg(db)
                                                              : sqlite3_errstr(rc)));
        sqlite3_close_v2(db);
        throw error;
    }
    std::unique_ptr<Connection> conn(new Connection(db, file));
    sqlite3_extended_result_codes(db, 1);
    // The connection is the busy handler's argument, so it must stay at the address that
    // unique_ptr gives it.
    sqlite3_busy_handler(db, &Connection::busyWait, conn.get());
    // On this throw conn is destroyed as the exception leaves, and that closes the handle.
    if (const int frc = registerJetFunctions(db); frc != SQLITE_OK)
        throw conn->lastError(frc);
    // The probe: a file that is not a database fails here, not later.
    conn->query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    conn->exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    if (mode == Mode::ReadWrite) {
        // The file may sit on a network share: never WAL.
        conn->query(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    return conn;
}

sqlite3_stmt* Connection::prepareNew(const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                &stmt, &tail);
    // A preparation may have waited for a lock too.
    endBusyWait(rc != SQLITE_OK);
    if (rc != SQLITE_OK)
        throw lastError(rc);
    // A text that holds only blanks or comments prepares to no statement.
    if (!stmt)
        throw AppError(SQLITE_MISUSE, QStringLiteral("실행할 문장이 없습니다."));

    // One statement only: whatever follows may hold nothing but blanks,
    // semicolons and comments.
    const char* end = utf8.constData() + utf8.size();
    // Each round prepares the next piece of the tail. A piece that yields a statement or an error
    // throws, an empty piece moves on, and a tail that does not move ends the loop. Example:
    // "SELECT 1; -- note" passes, but "SELECT 1; SELECT 2" throws.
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
    return stmt;
}

void Connection::bindAll(sqlite3_stmt* stmt, const SqlParams& params)
{
    // The counts must match exactly; a statement with two ? and three params throws before
    // anything is bound.
    if (sqlite3_bind_parameter_count(stmt) != params.size())
        throw AppError(SQLITE_RANGE, QStringLiteral("매개변수의 개수가 맞지 않습니다."));
    for (int i = 0; i < params.size(); ++i) {
        const int rc = bindValue(stmt, i + 1, params[i]);
        if (rc != SQLITE_OK)
            throw lastError(rc);
    }
}

QStringList Connection::columnNames(sqlite3_stmt* stmt)
{
    const int cols = sqlite3_column_count(stmt);
    QStringList columns;
    columns.reserve(cols);
    for (int i = 0; i < cols; ++i)
        columns.append(QString::fromUtf8(sqlite3_column_name(stmt, i)));
    return columns;
}

QueryResult Connection::query(const QString& sql, const SqlParams& params)
{
    Run run(*this, sql);
    bindAll(run.stmt, params);
    QueryResult result;
    // Column names are taken even when the first step returns no row, so an empty result still
    // names its columns.
    int rc = stepOnce(run.stmt);
    result.columns = columnNames(run.stmt);
    for (; rc == SQLITE_ROW; rc = stepOnce(run.stmt))
        result.appendRow(run.stmt);
    // A failure partway through throws, and the rows gathered so far are dropped.
    if (rc != SQLITE_DONE)
        throw lastError(rc);
    return result;
}

long Connection::exec(const QString& sql, const SqlParams& params)
{
    Run run(*this, sql);
    bindAll(run.stmt, params);
    int rc;
    while ((rc = stepOnce(run.stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        throw lastError(rc);
    // A statement that is no INSERT, UPDATE or DELETE changes no row.
    return sqlite3_stmt_readonly(run.stmt) ? 0 : long(sqlite3_changes(m_db));
}

void Connection::execScript(const QString& sql)
{
    // Refused while this connection's busy handler is running, as a Run is refused. Unlike query
    // and exec, sqlite3_exec runs every statement in the text.
    if (m_waiting)
        throw busyError();
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    // The message is copied before sqlite3_free releases err.
    const QString msg = rc == SQLITE_OK ? QString()
                        : err       ? QString::fromUtf8(err)
                                    : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_free(err);
    endBusyWait(rc != SQLITE_OK);
    if (rc != SQLITE_OK)
        throw AppError(errorNumber(sqlite3_extended_errcode(m_db)), msg);
}

qint64 Connection::lastInsertRowId() const
{
    if (!m_db)
        throw AppError(DbErrorNumber::NoConnection, QStringLiteral("연결이 열려 있지 않습니다."));
    return sqlite3_last_insert_rowid(m_db);
}

// RawValue's type numbers are stored directly as the type byte, so they must equal SQLite's.
static_assert(SQLITE_INTEGER == QueryResult::RawValue::Integer
                  && SQLITE_FLOAT == QueryResult::RawValue::Float
                  && SQLITE_TEXT == QueryResult::RawValue::Text
                  && SQLITE_BLOB == QueryResult::RawValue::Blob
                  && SQLITE_NULL == QueryResult::RawValue::Null,
              "RawValue's type numbers are SQLite's");

// Builds a row from raw values in the same layout as the statement form. A negative size counts as
// zero, and any unknown type is stored as NULL.
void QueryResult::appendRow(const RawValue* values)
{
    const int cols = int(columns.size());
    qsizetype need = 0;
    for (int i = 0; i < cols; ++i) {
        switch (values[i].type) {
        case SQLITE_INTEGER: need += 1 + 10; break;
        case SQLITE_FLOAT: need += 1 + qsizetype(sizeof(double)); break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: need += 1 + 5 + qMax(0, values[i].size); break;
        default: need += 1; break;
        }
    }
    char* const start = beginRow(need);
    char* p = start;
    for (int i = 0; i < cols; ++i) {
        const RawValue& v = values[i];
        switch (v.type) {
        case SQLITE_INTEGER:
            *p++ = char(v.type);
            p = putVarint(p, zigzag(v.integer));
            break;
        case SQLITE_FLOAT:
            *p++ = char(v.type);
            memcpy(p, &v.real, sizeof v.real);
            p += sizeof v.real;
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const int n = qMax(0, v.size);
            *p++ = char(v.type);
            p = putVarint(p, quint64(n));
            if (n > 0)
                memcpy(p, v.bytes, size_t(n));
            p += n;
            break;
        }
        default: *p++ = char(SQLITE_NULL); break;
        }
    }
    endRow(start, p);
}

// Reads the statement's current row in place, so text and blob pointers are good only until the
// next step and onRow must copy whatever it keeps.
QueryResult::RawValue RowView::value(int column) const
{
    QueryResult::RawValue v;
    if (column < 0 || column >= m_count)
        return v;
    // Through the column's value, whose calls take no lock of the connection
    // (the column calls take it each time): a connection is only ever used
    // from one thread.
    sqlite3_value* value = sqlite3_column_value(m_stmt, column);
    v.type = sqlite3_value_type(value);
    switch (v.type) {
    case SQLITE_INTEGER: v.integer = sqlite3_value_int64(value); break;
    case SQLITE_FLOAT: v.real = sqlite3_value_double(value); break;
    case SQLITE_TEXT:
        v.bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
        v.size = sqlite3_value_bytes(value);
        break;
    case SQLITE_BLOB:
        v.bytes = static_cast<const char*>(sqlite3_value_blob(value));
        v.size = sqlite3_value_bytes(value);
        break;
    default: v.type = SQLITE_NULL; break;
    }
    return v;
}

void RowView::readRawRow(QueryResult::RawValue* out, int count) const
{
    for (int i = 0; i < count; ++i)
        out[i] = value(i);
}

// Streams rows instead of storing them: onColumns runs once after the first step, then onRow runs
// once for each row. Either callback may be empty, and the return value is the number of rows.
long Connection::step(const QString& sql, const SqlParams& params,
                      const std::function<void(const QStringList&)>& onColumns,
                      const std::function<void(const RowView&)>& onRow)
{
    Run run(*this, sql);
    bindAll(run.stmt, params);
    int rc = stepOnce(run.stmt);
    // An error on the first step throws before onColumns is called.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw lastError(rc);
    const QStringList columns = columnNames(run.stmt);
    if (onColumns)
        onColumns(columns);
    // One view serves every row, because it reads through the statement's current row.
    const RowView row(run.stmt, int(columns.size()));
    long count = 0;
    for (; rc == SQLITE_ROW; rc = stepOnce(run.stmt)) {
        ++count;
        if (onRow)
            onRow(row);
    }
    if (rc != SQLITE_DONE)
        throw lastError(rc);
    return count;
}
