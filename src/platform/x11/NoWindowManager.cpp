#include "platform/x11/NoWindowManager.h"

#include "platform/ModalBlocking.h"
#include "platform/x11/XcbConnection.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

namespace {
constexpr uint8_t SentMark = 0x80;

// The window a window's check property names; none when it has none (or
// the window is gone).
xcb_window_t checkOf(xcb_connection_t* c, xcb_window_t window, xcb_atom_t check)
{
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply
        = xcb_get_property_reply(c, xcb_get_property(c, 0, window, check, XCB_ATOM_WINDOW, 0, 1), &error);
    free(error);
    xcb_window_t named = XCB_NONE;
    if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32
        && xcb_get_property_value_length(reply) >= int(sizeof(xcb_window_t)))
        named = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    free(reply);
    return named;
}
}

NoWindowManager::NoWindowManager(xcb_connection_t* c, xcb_window_t root)
    : m_connection(c), m_check(XcbAtom(c, "_NET_SUPPORTING_WM_CHECK"))
{
    if (root == XCB_NONE || m_check == XCB_NONE)
        return;
    // Qt watches its screen's root window's properties already.
    m_root = root;
    read();
    m_hadKeyboard = QGuiApplication::focusWindow();
    m_keyboardWatch = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [this](QWindow* window) {
        if (window)
            m_hadKeyboard = window;
    });
}

NoWindowManager::~NoWindowManager()
{
    QObject::disconnect(m_keyboardWatch);
}

void NoWindowManager::read()
{
    const xcb_window_t named = checkOf(m_connection, m_root, m_check);
    m_checkWindow = named;
    if (named == XCB_NONE) {
        m_runs = false;
        return;
    }
    // Watched for its end before it is looked at: should it go meanwhile,
    // its end comes. A window gone makes an error that nobody need see.
    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    const xcb_void_cookie_t watched
        = xcb_change_window_attributes_checked(m_connection, named, XCB_CW_EVENT_MASK, &events);
    m_runs = checkOf(m_connection, named, m_check) == named;
    xcb_discard_reply(m_connection, watched.sequence);
}

void NoWindowManager::readAgain()
{
    const bool ran = m_runs;
    read();
    if (ran && !m_runs)
        ended();
}

void NoWindowManager::ended()
{
    // By now it has given the program's windows back to the screen, mapped.
    // The clerk who had gone to another program stays there.
    if (keyboardWithAnotherProgram())
        return;
    QWindow* modal = QGuiApplication::modalWindow();
    QWindow* window = modal && modal->isVisible() ? modal : m_hadKeyboard.data();
    if (window && window->isVisible())
        giveKeyboard(window);
}

bool NoWindowManager::keyboardWithAnotherProgram() const
{
    xcb_get_input_focus_reply_t* reply
        = xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
    if (!reply)
        return false;
    const xcb_window_t focus = reply->focus;
    free(reply);
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == m_root)
        return false;
    // The ids of the windows a connection makes lie in a range of its own.
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    return (focus & ~setup->resource_id_mask) != setup->resource_id_base;
}

void NoWindowManager::giveKeyboard(QWindow* window)
{
    if (!window->handle())
        return;
    // A window not mapped (yet, or any more) makes an error that nobody
    // need see.
    const xcb_void_cookie_t given = xcb_set_input_focus_checked(
        m_connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window->winId()), XCB_CURRENT_TIME);
    xcb_discard_reply(m_connection, given.sequence);
    xcb_flush(m_connection);
}

void NoWindowManager::see(const xcb_generic_event_t& event)
{
    if (m_root == XCB_NONE)
        return;
    switch (event.response_type & ~SentMark) {
    case XCB_PROPERTY_NOTIFY: {
        const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (change.window == m_root && change.atom == m_check)
            readAgain();
        break;
    }
    case XCB_DESTROY_NOTIFY:
        if (m_checkWindow != XCB_NONE
            && reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == m_checkWindow)
            readAgain();
        break;
    default:
        break;
    }
}

void NoWindowManager::shown(QWidget* widget)
{
    if (m_runs || !widget->isWindow() || widget->isMinimized())
        return;
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
        break;
    default:
        return;
    }
    QWindow* window = widget->windowHandle();
    if (!window || !window->handle() || widget->testAttribute(Qt::WA_ShowWithoutActivating)
        || widget->testAttribute(Qt::WA_X11DoNotAcceptFocus)
        || (widget->windowFlags() & (Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint))
        || BlockedByModal(window))
        return;
    // Mapped already, and with no window manager on screen: a window it
    // replaces (the login window, going once the main window is up) loses
    // the keyboard before it goes, and no key falls between the two.
    giveKeyboard(window);
}
