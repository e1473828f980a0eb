#include "platform/KeyboardFocus.h"

#include "platform/x11/XcbConnection.h"

#include <QWindow>
#include <xcb/xcb.h>

void GiveKeyboardTo(QWindow* window)
{
    if (!window || !window->isExposed())
        return;
    xcb_connection_t* c = XcbConnection();
    if (!c)
        return;
    // The current time, not an event's: a focus change the window manager
    // asks for with an older time (the activation of a box already closed)
    // no longer takes it away.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window->winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(c);
}
