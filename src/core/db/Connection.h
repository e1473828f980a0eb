#pragma once

#include "core/AppError.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class InputHold;
class StatementCache;

// Values bound to the ? placeholders of a statement, in order.
using SqlParams = QVector<QVariant>;

// The rows of a query, read whole into memory. Rows are kept encoded in
// compact blocks (a type byte, then a variable-length number or the text's
// length and bytes) and become QVariants only when read, so that reading a
// large result costs little more than stepping through it.
class QueryResult {
public:
    QStringList columns;

    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    // Null is an invalid QVariant; integers are qint64, texts QString.
    QVariant value(int row, int column) const;
    QVariant first() const { return isEmpty() || columns.isEmpty() ? QVariant() : value(0, 0); }
    // The row's first count values into out[0..count), in one pass over the
    // row (a report reads every field of every row this way).
    void readRow(int row, QVariant* out, int count) const;
    // A value as it is kept, without making a QVariant: its SQLite type
    // (SQLITE_NULL, _INTEGER, _FLOAT, _TEXT, _BLOB) and its number, or the
    // bytes of a text (UTF-8) or blob, valid while the result lives.
    struct RawValue {
        enum Type { Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5 };
        int type = Null;
        qint64 integer = 0;
        double real = 0;
        const char* bytes = nullptr;
        int size = 0;
        double toDouble() const { return type == Float ? real : double(integer); }
        bool isNull() const { return type == Null; }
    };
    void readRawRow(int row, RawValue* out, int count) const;

    // Appends the statement's current row.
    void appendRow(sqlite3_stmt* stmt);
    // Appends a row made in memory: one value per column (a type outside
    // RawValue::Type reads as Null); the bytes are copied.
    void appendRow(const RawValue* values);

private:
    // Room for a row of at most need bytes at the end of the last block (a
    // new block when it does not fit); endRow keeps what was written.
    char* beginRow(qsizetype need);
    void endRow(char* start, char* end);

    static constexpr qsizetype BlockSize = 64 * 1024;
    std::vector<QByteArray> m_blocks;
    std::vector<const char*> m_rows;   // where each row's encoding starts
    // The current row's values while appendRow writes it.
    struct Pending {
        int type = 0;
        const void* data = nullptr;
        int size = 0;
    };
    std::vector<Pending> m_texts;
};

// The current row of a statement being stepped: each column's type and
// value as SQLite holds them, without a copy; valid only until the next step.
class RowView {
public:
    explicit RowView(sqlite3_stmt* stmt, int columnCount) : m_stmt(stmt), m_count(columnCount) {}
    int columnCount() const { return m_count; }
    QueryResult::RawValue value(int column) const;
    // The row's first count values into out[0..count).
    void readRawRow(QueryResult::RawValue* out, int count) const;

private:
    sqlite3_stmt* m_stmt;
    int m_count;
};

// Error numbers the data layer reports.
namespace DbErrorNumber {
constexpr long NoConnection = 91;   // no open connection
constexpr long Busy = 3261;         // busy or locked by another user
}

// One open SQLite database with the rules the program's statements rely on:
// foreign keys on, rollback journal, a 30-second busy wait, case-blind text
// and the registered Jet functions (LEN, LEFT, ISNUMERIC, WEEKDAY, ...).
class Connection {
public:
    enum class Mode { ReadWrite, ReadOnly };

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file (never creates one) and runs a probe query, so
    // that a missing file or one that is not a database fails here.
    // Throws AppError with the number and description of the failure.
    static std::unique_ptr<Connection> open(const QString& file, Mode mode = Mode::ReadWrite);

    // Runs a query and reads every row. Throws AppError.
    QueryResult query(const QString& sql, const SqlParams& params = {});
    // Runs a query and gives its rows one at a time without keeping them:
    // first the column names, then each row. Returns the number of rows.
    // Throws AppError; what a callback throws goes through unchanged.
    long step(const QString& sql, const SqlParams& params,
              const std::function<void(const QStringList& columns)>& onColumns,
              const std::function<void(const RowView& row)>& onRow);
    // Runs exactly one action statement; returns the rows it changed. Throws AppError.
    long exec(const QString& sql, const SqlParams& params = {});
    // Runs a script of several statements (schema files only). Throws AppError.
    void execScript(const QString& sql);

    qint64 lastInsertRowId() const;
    QString file() const { return m_file; }
    sqlite3* handle() const { return m_db; }

    // The number and description the error boxes show for a SQLite result code.
    static long errorNumber(int sqliteExtendedCode);
    AppError lastError(int rc) const;

    // How long a statement waits for a lock that another computer holds
    // before it fails with Busy. While it waits the busy pointer shows and
    // the windows repaint; the user's input waits and goes on once the
    // statement is done, or, when it fails, what was typed until then is
    // dropped with a beep (InputHold). The work queued meanwhile runs after
    // it too; a statement started on the connection while it waits (from
    // within the wait) is refused with Busy. The hold and the pointer are
    // the outermost wait's: a wait within it, on another connection, ends
    // neither.
    void setBusyTimeout(int ms) { m_busyTimeoutMs = ms; }
    // What a wait of ms milliseconds does between two looks at the lock
    // (null: sleep). Tests let the other connection act here instead.
    static void setBusyPause(std::function<void(int ms)> pause);

    // How many prepared statements the connection keeps for their next run.
    int keptStatements() const;

private:
    // One run of a statement: the kept one of its text or a new one, given
    // back to the kept statements however the run ends.
    class Run;
    Connection(sqlite3* db, QString file);
    // Prepares exactly one statement. Throws AppError.
    sqlite3_stmt* prepareNew(const QString& sql);
    void bindAll(sqlite3_stmt* stmt, const SqlParams& params);
    // A kept statement is prepared again by its first step when the schema
    // has changed: its columns are read after that step.
    static QStringList columnNames(sqlite3_stmt* stmt);
    // sqlite3_step, with the busy pointer of a lock wait put away after it.
    int stepOnce(sqlite3_stmt* stmt);
    static int busyWait(void* self, int count);
    // After a step that may have waited: the input held goes on, or, when
    // the step failed, what was made until now is dropped. What was thrown
    // within the wait (which SQLite cannot pass on) is thrown on from here.
    void endBusyWait(bool failed);
    // The error of a statement refused while the connection waits.
    static AppError busyError();

    sqlite3* m_db = nullptr;
    QString m_file;
    std::unique_ptr<StatementCache> m_statements;
    int m_busyTimeoutMs = 30000;
    int m_waitedMs = 0;
    // Within SQLite's busy handler: the connection may not be used.
    bool m_waiting = false;
    std::exception_ptr m_thrownInWait;
    // While the outermost wait's statement waits: the user's input waits
    // too, the busy pointer shows.
    std::unique_ptr<InputHold> m_hold;
};
