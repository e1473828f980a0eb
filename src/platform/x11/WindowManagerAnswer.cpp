/*
 * Keeps a hidden 1×1 input-only window on the root and counts the questions sent about it against
 * the answers seen as property changes on it. A caller keeps the number ask returns and checks
 * answered with it. Without a root window none is made and ask only counts, so no question is ever
 * answered.
 */
#include "platform/x11/WindowManagerAnswer.h"

#include "platform/x11/XcbConnection.h"

#include <algorithm>

WindowManagerAnswer::WindowManagerAnswer(xcb_connection_t* c, xcb_window_t root)
    : m_connection(c), m_root(root), m_request(XcbAtom(c, "_NET_REQUEST_FRAME_EXTENTS")),
      m_extents(XcbAtom(c, "_NET_FRAME_EXTENTS"))
{
    if (root == XCB_NONE)
        return;
    m_window = xcb_generate_id(c);
    // Only property changes are selected, since the answer comes as the window's
    // _NET_FRAME_EXTENTS being set.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, m_root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_flush(c);
}

WindowManagerAnswer::~WindowManagerAnswer()
{
    if (m_window != XCB_NONE) {
        xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
    }
}

uint64_t WindowManagerAnswer::ask()
{
    if (m_window != XCB_NONE) {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = m_window;
        m.type = m_request;
        xcb_send_event(m_connection, false, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&m));
        xcb_flush(m_connection);
    }
    return ++m_asked;
}

bool WindowManagerAnswer::see(const xcb_property_notify_event_t& e)
{
    if (m_window == XCB_NONE || e.window != m_window)
        return false;
    // One answer a question: the frame it would give.
    if (e.atom == m_extents && e.state == XCB_PROPERTY_NEW_VALUE)
        m_answered = std::min(m_answered + 1, m_asked);
    return true;
}
