#pragma once

#include <cstdint>
#include <xcb/xcb.h>

class QWindow;

// One event of the keyboard or the mouse as the X server sends it: a key
// or button pressed or let go, or the pointer moved. All five share one
// layout (that of a key press).
struct XcbInputEvent {
    xcb_key_press_event_t raw;
    // The order in which the program took it, to tell copies apart.
    uint64_t serial = 0;
    // It waited its time for a window to take it and none came: sent again
    // to the window the X server sent it to, it goes to Qt as it came.
    bool asItCame = false;

    // Null for any other event.
    static const xcb_key_press_event_t* from(const xcb_generic_event_t* event);

    uint8_t type() const;
    bool isKey() const;
    bool isButtonPress() const;
    bool isMotion() const;
    // A button let go, or pressed or moved with a button held: it goes
    // where the first button was pressed, as X sends it.
    bool followsItsPress() const;

    // The press that the keyboard made with `release` as it repeats a key
    // held down: the same key at the same time.
    bool repeats(const XcbInputEvent& release) const;

    // The same event back from the X server: sent by the program (marked
    // as sent) and equal in what it says.
    bool cameBackAs(const xcb_key_press_event_t& event) const;

    // Addressed to `window`, as if typed or clicked there: the pointer's
    // place in it follows from its place on the screen.
    void addressTo(QWindow* window);
    // Sends it to the program's own window it is addressed to, for the
    // program alone (once the connection is flushed).
    void sendAgain(xcb_connection_t* connection) const;
};

// The program's window of that X window, if any.
QWindow* ProgramWindow(xcb_window_t id);
