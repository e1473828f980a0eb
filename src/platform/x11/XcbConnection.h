#pragma once

#include <xcb/xproto.h>

struct xcb_connection_t;

// The application's connection to the X server; null on any other window
// system (the headless one of the tests among them).
xcb_connection_t* XcbConnection();

// The root window of the X screen the program is on: the display's default
// screen, which on a display of several screens need not be the first.
// None on any other window system.
xcb_window_t XcbRootWindow();

// The atom of that name, made if there is none yet.
xcb_atom_t XcbAtom(xcb_connection_t* connection, const char* name);

// The server's time now, XCB_CURRENT_TIME when it cannot be read. Qt asks
// the server and waits for its answer, which comes after every event the
// server sent before it: those are in Qt's hands by then.
xcb_timestamp_t XcbServerTimeNow();
