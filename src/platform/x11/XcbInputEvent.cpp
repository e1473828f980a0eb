#include "platform/x11/XcbInputEvent.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformwindow.h>

namespace {
// The bit X sets in the type of an event sent by a client.
constexpr uint8_t SentMark = 0x80;
constexpr uint16_t ButtonsHeld = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3
                                 | XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
}

const xcb_key_press_event_t* XcbInputEvent::from(const xcb_generic_event_t* event)
{
    switch (event->response_type & ~SentMark) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
        return reinterpret_cast<const xcb_key_press_event_t*>(event);
    default:
        return nullptr;
    }
}

uint8_t XcbInputEvent::type() const
{
    return raw.response_type & ~SentMark;
}

bool XcbInputEvent::isKey() const
{
    return type() == XCB_KEY_PRESS || type() == XCB_KEY_RELEASE;
}

bool XcbInputEvent::isButtonPress() const
{
    return type() == XCB_BUTTON_PRESS;
}

bool XcbInputEvent::isMotion() const
{
    return type() == XCB_MOTION_NOTIFY;
}

bool XcbInputEvent::followsItsPress() const
{
    return !isKey() && (type() == XCB_BUTTON_RELEASE || (raw.state & ButtonsHeld));
}

bool XcbInputEvent::repeats(const XcbInputEvent& release) const
{
    return type() == XCB_KEY_PRESS && release.type() == XCB_KEY_RELEASE && raw.detail == release.raw.detail
           && raw.time == release.raw.time;
}

bool XcbInputEvent::cameBackAs(const xcb_key_press_event_t& e) const
{
    return (e.response_type & SentMark) && (e.response_type & ~SentMark) == type() && e.detail == raw.detail
           && e.time == raw.time && e.state == raw.state && e.event == raw.event
           && e.event_x == raw.event_x && e.event_y == raw.event_y;
}

void XcbInputEvent::addressTo(QWindow* window)
{
    raw.event = static_cast<xcb_window_t>(window->winId());
    raw.child = XCB_NONE;
    if (isKey())
        return;
    // In the window system's pixels, from the server: right also where the
    // window manager moved the window while the event waited.
    const QPoint at = window->handle()->mapFromGlobal(QPoint(raw.root_x, raw.root_y));
    raw.event_x = int16_t(at.x());
    raw.event_y = int16_t(at.y());
}

void XcbInputEvent::sendAgain(xcb_connection_t* connection) const
{
    xcb_key_press_event_t copy = raw;
    copy.response_type = type();
    // An empty mask: to the client that made the window, the program.
    // Qt reads a sent event's modifiers and buttons from the event itself.
    xcb_send_event(connection, false, copy.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&copy));
}

QWindow* ProgramWindow(xcb_window_t id)
{
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && static_cast<xcb_window_t>(w->winId()) == id)
            return w;
    return nullptr;
}
