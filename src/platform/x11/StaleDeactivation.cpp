/*
 * Sits in Qt's window-system event path from construction to destruction. It turns each
 * deactivation it sees into an activation of the program's window that holds the X server's
 * keyboard, when such a window can take it; every other event passes on unchanged.
 */
#include "platform/x11/StaleDeactivation.h"

#include "platform/ModalBlocking.h"
#include "platform/x11/XcbInputQueue.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>

StaleDeactivation::StaleDeactivation(xcb_connection_t* connection) : m_connection(connection)
{
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
}

StaleDeactivation::~StaleDeactivation()
{
    QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this);
}

bool StaleDeactivation::sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* event)
{
    if (event->type == QWindowSystemInterfacePrivate::ActivatedWindow) {
        auto* activation = static_cast<QWindowSystemInterfacePrivate::ActivatedWindowEvent*>(event);
        // A null window means a deactivation; only for these is the server asked, one blocking
        // round trip each.
        if (!activation->activated) {
            if (QWindow* window = keyboardWindow()) {
                qCDebug(lcInputOrder) << "no deactivation: the keyboard is in" << window;
                activation->activated = window;
            }
        }
    }
    return QWindowSystemEventHandler::sendEvent(event);
}

QWindow* StaleDeactivation::keyboardWindow() const
{
    auto* reply = xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
    if (!reply)
        return nullptr;
    const xcb_window_t focus = reply->focus;
    free(reply);
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return nullptr;
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        // A match that is hidden, refuses focus or is blocked by a modal box ends the search with
        // null rather than looking further.
        if (window->handle() && static_cast<xcb_window_t>(window->winId()) == focus)
            return window->isVisible() && !(window->flags() & Qt::WindowDoesNotAcceptFocus) && !BlockedByModal(window)
                       ? window
                       : nullptr;
    }
    return nullptr;
}
