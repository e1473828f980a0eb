/*
 * Keeps prepared statements keyed by their SQL text, each marked while a run holds it. take hands
 * out a kept statement that is idle. give resets and unbinds a statement, then marks it idle
 * again, finalizes it as a duplicate, or keeps it as new after makeRoom evicts the least recently
 * used idle entry. The destructor finalizes every kept statement.
 */
#include "core/db/StatementCache.h"

#include <sqlite3.h>

StatementCache::StatementCache(sqlite3* db, int capacity) : m_db(db), m_capacity(qMax(1, capacity)) {}

StatementCache::~StatementCache()
{
    for (const Kept& k : std::as_const(m_kept))
        sqlite3_finalize(k.stmt);
}

sqlite3_stmt* StatementCache::take(const QString& sql)
{
    const auto it = m_kept.find(sql);
    // For an entry in use this returns null, so the caller prepares its own copy, which give later
    // finalizes.
    if (it == m_kept.end() || it->inUse)
        return nullptr;
    it->inUse = true;
    it->lastUse = ++m_uses;
    return it->stmt;
}

void StatementCache::give(const QString& sql, sqlite3_stmt* stmt)
{
    if (!stmt)
        return;
    // The error of a failed step was told already; reset only ends the run.
    sqlite3_reset(stmt);
    // A value bound for one run never reaches the next.
    sqlite3_clear_bindings(stmt);
    const auto it = m_kept.find(sql);
    if (it != m_kept.end()) {
        if (it->stmt == stmt)
            it->inUse = false;
        else
            sqlite3_finalize(stmt);
        return;
    }
    if (!makeRoom()) {
        sqlite3_finalize(stmt);
        return;
    }
    m_kept.insert(sql, Kept{stmt, ++m_uses, false});
}

bool StatementCache::makeRoom()
{
    if (m_kept.size() < m_capacity)
        return true;
    auto oldest = m_kept.end();
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
        if (!it->inUse && (oldest == m_kept.end() || it->lastUse < oldest->lastUse))
            oldest = it;
    if (oldest == m_kept.end())
        return false;
    sqlite3_finalize(oldest->stmt);
    m_kept.erase(oldest);
    return true;
}
