#pragma once

#include "core/AppContext.h"
#include "core/db/Connection.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <sqlite3.h>

// The second computer: a connection of its own on the same database file.
// Its steps run just before a statement of this computer whose text holds a
// given part (SQLite's statement trace on the main connection), so that the
// two interleave the same way on every run. It never waits for a lock: a
// step refused because this computer holds the database is noted in busy.
class OtherComputer {
public:
    explicit OtherComputer(const QString& file) : m_conn(Connection::open(file))
    {
        sqlite3_busy_timeout(m_conn->handle(), 0);
        sqlite3_trace_v2(app().conn()->handle(), SQLITE_TRACE_STMT, &OtherComputer::trace, this);
    }
    ~OtherComputer()
    {
        if (app().conn())
            sqlite3_trace_v2(app().conn()->handle(), 0, nullptr, nullptr);
    }

    Connection& conn() { return *m_conn; }

    // Runs step once, just before this computer's next statement that holds sqlPart.
    void before(const QString& sqlPart, std::function<void(Connection&)> step)
    {
        m_pending.append({sqlPart, std::move(step)});
    }
    bool allRan() const { return m_pending.isEmpty(); }
    // This computer's statements so far that begin with the text.
    int statementsStartingWith(const QString& start) const
    {
        int n = 0;
        for (const QString& sql : m_seen)
            n += sql.startsWith(start) ? 1 : 0;
        return n;
    }

    int busy = 0;     // steps refused because the database was held
    int failed = 0;   // steps that failed otherwise

private:
    struct Pending {
        QString part;
        std::function<void(Connection&)> step;
    };

    static int trace(unsigned type, void* self, void*, void* text)
    {
        auto* o = static_cast<OtherComputer*>(self);
        if (type != SQLITE_TRACE_STMT || !text)
            return 0;
        const QString sql = QString::fromUtf8(static_cast<const char*>(text));
        o->m_seen.append(sql);
        for (int i = 0; i < o->m_pending.size(); ++i) {
            if (!sql.contains(o->m_pending[i].part))
                continue;
            const Pending p = o->m_pending.takeAt(i);
            try {
                p.step(*o->m_conn);
            } catch (const AppError& e) {
                // Nothing may be thrown through SQLite: noted instead.
                ++(e.number() == DbErrorNumber::Busy ? o->busy : o->failed);
            }
            break;
        }
        return 0;
    }

    std::unique_ptr<Connection> m_conn;
    QList<Pending> m_pending;
    QStringList m_seen;
};
