#pragma once

#include "core/AppContext.h"
#include "core/db/Connection.h"

#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>
#include <sqlite3.h>

// Another computer that takes the database's write lock just as this
// computer begins a write (BEGIN IMMEDIATE), and lets it go once this
// computer has waited for it a time the test sets: every write waits that
// long, then goes on. Its wait is real time, the program asleep between
// its looks at the lock as it is without a test, so that keys typed through
// the X server meanwhile arrive during it. A hold of -1 keeps the lock
// until the test lets it go (the write fails at its busy time-out).
class LockAtEachWrite {
public:
    LockAtEachWrite(const QString& file, int holdMs) : m_conn(Connection::open(file)), m_holdMs(holdMs)
    {
        sqlite3_busy_timeout(m_conn->handle(), 0);
        sqlite3_trace_v2(app().conn()->handle(), SQLITE_TRACE_STMT, &LockAtEachWrite::trace, this);
        Connection::setBusyPause([this](int ms) {
            if (m_onPause)
                m_onPause();
            QThread::msleep(ulong(ms));
            if (m_held && m_holdMs >= 0 && m_heldFor.elapsed() >= m_holdMs)
                letGo();
        });
    }
    ~LockAtEachWrite()
    {
        Connection::setBusyPause({});
        if (app().conn())
            sqlite3_trace_v2(app().conn()->handle(), 0, nullptr, nullptr);
        letGo();
    }
    LockAtEachWrite(const LockAtEachWrite&) = delete;
    LockAtEachWrite& operator=(const LockAtEachWrite&) = delete;

    // How long each write from now on waits (-1: until letGo).
    void setHoldMs(int ms) { m_holdMs = ms; }
    // Runs as each pause of a wait begins.
    void setOnPause(std::function<void()> onPause) { m_onPause = std::move(onPause); }
    // The lock let go now, if held.
    void letGo()
    {
        if (!m_held)
            return;
        m_held = false;
        m_conn->exec(QStringLiteral("COMMIT"));
    }
    // The writes of this computer it made wait.
    int writesHeld() const { return m_writesHeld; }

private:
    static int trace(unsigned type, void* self, void*, void* text)
    {
        auto* o = static_cast<LockAtEachWrite*>(self);
        if (type != SQLITE_TRACE_STMT || !text || o->m_held
            || !QByteArray(static_cast<const char*>(text)).startsWith("BEGIN IMMEDIATE"))
            return 0;
        try {
            o->m_conn->exec(QStringLiteral("BEGIN IMMEDIATE"));
            o->m_held = true;
            o->m_heldFor.start();
            ++o->m_writesHeld;
        } catch (const AppError&) {
            // Nothing may be thrown through SQLite: this write goes on unheld.
        }
        return 0;
    }

    std::unique_ptr<Connection> m_conn;
    int m_holdMs;
    bool m_held = false;
    QElapsedTimer m_heldFor;
    int m_writesHeld = 0;
    std::function<void()> m_onPause;
};
