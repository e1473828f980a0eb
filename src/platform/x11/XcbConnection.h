#pragma once

struct xcb_connection_t;

// The application's connection to the X server; null on any other window
// system (the headless one of the tests among them).
xcb_connection_t* XcbConnection();
