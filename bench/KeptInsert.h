#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <sqlite3.h>

// A write statement prepared once and run row by row, bound by position, as
// a bulk writer runs it. A step that fails ends the run.
class KeptInsert {
public:
    KeptInsert(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) != SQLITE_OK)
            qFatal("preparing %s: %s", sql, sqlite3_errmsg(db));
    }
    ~KeptInsert() { sqlite3_finalize(m_stmt); }
    KeptInsert(const KeptInsert&) = delete;
    KeptInsert& operator=(const KeptInsert&) = delete;

    KeptInsert& text(int i, const QByteArray& t)
    {
        sqlite3_bind_text(m_stmt, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return *this;
    }
    KeptInsert& number(int i, qint64 n)
    {
        sqlite3_bind_int64(m_stmt, i, n);
        return *this;
    }
    void run()
    {
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            qFatal("%s: %s", sqlite3_sql(m_stmt), sqlite3_errmsg(sqlite3_db_handle(m_stmt)));
        sqlite3_reset(m_stmt);
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};
