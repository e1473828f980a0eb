/*
 * Keeps the current context as a stack: each new context becomes current and remembers the one it
 * replaced, and its destructor restores that one, so contexts must end in reverse order of
 * creation.
 */
#include "core/AppContext.h"

#include "core/Messages.h"
#include "core/db/Connection.h"
#include "platform/Launcher.h"
#include "platform/UserNotice.h"

#include <QtGlobal>

namespace {
AppContext* g_current = nullptr;
}

AppContext::AppContext(QString appFolder, Settings& settings, MessageService& messages,
                       Clock& clock)
    : m_appFolder(std::move(appFolder)), m_settings(settings), m_messages(&messages),
      m_clock(clock), m_previous(g_current)
{
    g_current = this;
    // Refused entries in the grids are explained in this program's boxes.
    setRefusalHook([](const QString& text) {
        // The check runs at call time because the hook may outlive this context; with no context
        // current, a refusal only beeps.
        if (AppContext::exists())
            MsgInfo(text);
        else
            refusedKeyBeep();
    });
}

AppContext::~AppContext()
{
    // The main connection is closed while this context is still current, before the previous one
    // comes back.
    m_conn.reset();
    g_current = m_previous;
}

AppContext& AppContext::current()
{
    Q_ASSERT_X(g_current, "AppContext::current", "no application context");
    return *g_current;
}

bool AppContext::exists()
{
    return g_current != nullptr;
}

void AppContext::setConn(std::unique_ptr<Connection> conn)
{
    m_conn = std::move(conn);
}

std::unique_ptr<Connection> AppContext::takeConn()
{
    return std::move(m_conn);
}

Launcher& AppContext::launcher()
{
    // Made on first use only when no launcher was set; once setLauncher is called, it takes the
    // place of this one.
    if (!m_launcher) {
        m_ownLauncher = std::make_unique<DesktopLauncher>();
        m_launcher = m_ownLauncher.get();
    }
    return *m_launcher;
}
