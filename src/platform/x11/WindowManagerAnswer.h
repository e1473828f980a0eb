#pragma once

#include <cstdint>
#include <xcb/xcb.h>

// A question the window manager answers as soon as it reads it: the frame
// it would give a window of the program's that is never shown
// (_NET_REQUEST_FRAME_EXTENTS, answered by setting the window's
// _NET_FRAME_EXTENTS). A window manager reads what the X server sends it
// in order, so once the answer is back it has acted on everything it got
// before the question: a key it took for itself, its close for that key
// already sent. A window manager that is held up, or knows no such
// request, does not answer.
class WindowManagerAnswer {
public:
    // `root`: the root window of the screen whose window manager is asked.
    WindowManagerAnswer(xcb_connection_t* connection, xcb_window_t root);
    ~WindowManagerAnswer();
    WindowManagerAnswer(const WindowManagerAnswer&) = delete;
    WindowManagerAnswer& operator=(const WindowManagerAnswer&) = delete;

    // Asks; the question's number.
    uint64_t ask();
    // The event is about the window asked about (no window of Qt's).
    bool see(const xcb_property_notify_event_t& event);
    bool answered(uint64_t question) const { return question <= m_answered; }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_NONE;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_request = XCB_NONE;
    xcb_atom_t m_extents = XCB_NONE;
    uint64_t m_asked = 0;
    uint64_t m_answered = 0;
};
