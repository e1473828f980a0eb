#pragma once

#include <qpa/qwindowsysteminterface_p.h>
#include <xcb/xcb.h>

class QWindow;

// Qt's X11 side lets the program's windows go inactive 100 ms after the
// window that had the keyboard is destroyed, unless the X server says
// meanwhile that one of them has it. Qt makes a window its active one as
// soon as the window's request for the keyboard comes back, before the
// window manager has given it. A box answered at once on a busy desktop
// goes before the window manager has acted: the server's keyboard never
// left the window under it, so the server says nothing, and that window
// goes inactive although it has the keyboard. The keys typed into it from
// then on pass by the input method (Hangul comes out as Latin letters) and
// by everything that follows the active window.
//
// Such a deactivation, coming while the server's keyboard is in a window of
// the program's that can take it, makes that window the active one instead
// (usually it is already). The server is asked only then.
class StaleDeactivation : public QWindowSystemEventHandler {
public:
    explicit StaleDeactivation(xcb_connection_t* connection);
    ~StaleDeactivation() override;
    StaleDeactivation(const StaleDeactivation&) = delete;
    StaleDeactivation& operator=(const StaleDeactivation&) = delete;

    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* event) override;

private:
    // The window of the program's that has the server's keyboard and may
    // be the active one; null if none.
    QWindow* keyboardWindow() const;

    xcb_connection_t* m_connection;
};
