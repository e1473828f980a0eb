#pragma once

#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// The statements of one connection, prepared once and kept for the next
// run of the same text: preparing compiles the statement (with every
// trigger it fires) again each time, which costs more than running it.
// SQLite prepares a kept statement again by itself when the schema has
// changed. A statement being run is not handed out a second time: a second
// run of the same text meanwhile (a query inside another's row) gets one
// of its own.
class StatementCache {
public:
    explicit StatementCache(sqlite3* db, int capacity = 64);
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The kept statement of sql, now in use; null when none is kept for it
    // or the kept one is in use.
    sqlite3_stmt* take(const QString& sql);
    // Ends a run of a statement of sql, taken or newly prepared: reset and
    // unbound, it is kept for the next run. One more of a text already kept
    // is finalized; so is the least recently used statement not in use when
    // the cache is full.
    void give(const QString& sql, sqlite3_stmt* stmt);

    int size() const { return int(m_kept.size()); }
    int capacity() const { return m_capacity; }

private:
    struct Kept {
        sqlite3_stmt* stmt = nullptr;
        quint64 lastUse = 0;
        bool inUse = false;
    };
    // Makes room for one more statement; false when every kept one is in use.
    bool makeRoom();

    sqlite3* m_db;
    int m_capacity;
    quint64 m_uses = 0;
    QHash<QString, Kept> m_kept;
};
