#pragma once

#include <QMetaObject>
#include <QPointer>
#include <xcb/xcb.h>

class QWidget;
class QWindow;

// With no window manager, no window is given the keyboard as it comes up:
// the keys go on to the window that had it, and once that one has gone, to
// the window under the pointer, if any; and Qt makes no window active.
// There the program gives each window of its own the keyboard as it comes
// up, as a window manager does that gives new windows the focus. A window
// manager that ends leaves the keyboard nowhere (or to whatever window lies
// under the pointer), some (xfwm4) moving it there before they end, by
// which time Qt has let the program's windows go inactive: unless it was
// left to another program, the window that should have it takes it at once.
//
// Whether one runs is the standard check: the root window of the program's
// screen names a window of the window manager's (_NET_SUPPORTING_WM_CHECK)
// that names itself. It is read again when that property changes or that
// window goes, since a window manager may start or stop while the program
// runs.
class NoWindowManager {
public:
    // `root`: the root window of the screen the program is on; only its
    // window manager puts the program's windows on screen.
    NoWindowManager(xcb_connection_t* connection, xcb_window_t root);
    ~NoWindowManager();
    NoWindowManager(const NoWindowManager&) = delete;
    NoWindowManager& operator=(const NoWindowManager&) = delete;

    // Every event from the X server, before Qt sees it.
    void see(const xcb_generic_event_t& event);

    // A widget of the program's was just shown, a window of its own mapped
    // (not yet seen by Qt): with no window manager it takes the keyboard at
    // once, before a window it replaces goes, unless it is one that takes
    // the keyboard only when asked (a pop-up, a tool tip, one shown without
    // activating) or a modal box keeps it from input.
    void shown(QWidget* widget);

private:
    void read();
    // Read again while the program runs: the window manager may have ended.
    void readAgain();
    // The window manager has just ended: unless it left the keyboard to
    // another program, a modal box up takes it, else the window that had it
    // last.
    void ended();
    // Whether the X server's keyboard is in a window of another program
    // (not in none, nor under the pointer, nor in the root window or one of
    // the program's own).
    bool keyboardWithAnotherProgram() const;
    void giveKeyboard(QWindow* window);

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_check = XCB_NONE;
    // The window manager's window named by the check, watched for its end.
    xcb_window_t m_checkWindow = XCB_NONE;
    bool m_runs = true;
    // The window that had the keyboard last, as Qt saw it: Qt lets it go
    // when the window manager moves the keyboard away.
    QPointer<QWindow> m_hadKeyboard;
    QMetaObject::Connection m_keyboardWatch;
};
