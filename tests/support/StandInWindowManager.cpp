/*
 * A minimal X window manager of the test's own, on a connection of its own. start reaches a
 * screen, watches its root window and announces itself there, then reads the server's events in
 * Qt's loop. handleEvents answers each frame-extents question with a frame of nothing and, while
 * the keyboard is Given, hands the keyboard to each window as it comes on screen. moveKeyboard and
 * sync read the server's answer before acting, so events are handled in the order they happened.
 * end withdraws the announcement and disconnects; the destructor calls it.
 */
#include "support/StandInWindowManager.h"

#include "platform/x11/XcbConnection.h"

#include <QtGlobal>
#include <cstdlib>
#include <iterator>

namespace {
// The bit the server sets on events a client sent with SendEvent; masked off so that a sent client
// message still matches its type.
constexpr uint8_t SentMark = 0x80;
}

StandInWindowManager::~StandInWindowManager()
{
    end();
}

bool StandInWindowManager::start(int screen)
{
    int displays = 0;
    m_connection = xcb_connect(nullptr, &displays);
    // A negative screen means the display's default screen, as xcb_connect reports it.
    if (screen < 0)
        screen = displays;
    if (xcb_connection_has_error(m_connection)) {
        qWarning("The stand-in window manager cannot reach the X server");
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // Steps to the wanted screen. For screen 2 on a server with two screens, one step leaves rem
    // at 1 and screen at 1, so start fails.
    for (; screen > 0 && screens.rem > 1; --screen)
        xcb_screen_next(&screens);
    if (screen > 0) {
        qWarning("The stand-in window manager finds no such screen");
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return false;
    }
    m_root = screens.data->root;
    // Windows coming on screen, and the questions sent to the root window.
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &events);

    m_frameQuestion = XcbAtom(m_connection, "_NET_REQUEST_FRAME_EXTENTS");
    m_frame = XcbAtom(m_connection, "_NET_FRAME_EXTENTS");
    const xcb_atom_t check = XcbAtom(m_connection, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t supported[] = {check, XcbAtom(m_connection, "_NET_SUPPORTED"), m_frameQuestion, m_frame};
    // An input-only window off screen that names itself, as the check window that tells programs a
    // window manager is running.
    m_check = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_check, m_root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_check, check, XCB_ATOM_WINDOW, 32, 1, &m_check);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, supported[1], XCB_ATOM_ATOM, 32,
                        uint32_t(std::size(supported)), supported);
    // Named on the root window last, once it names itself.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, check, XCB_ATOM_WINDOW, 32, 1, &m_check);
    // Handles at once the events the requests above caused.
    sync();
    // From here on, events are read as they arrive, with no waiting in between.
    m_events = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    QObject::connect(m_events.get(), &QSocketNotifier::activated, [this] { handleEvents(); });
    return true;
}

void StandInWindowManager::moveKeyboard(xcb_window_t to)
{
    if (!m_connection)
        return;
    // After what it was told before, as a window manager reads its events in
    // order: a window that came on screen takes the keyboard first, not after.
    sync();
    // Should the window go, the keyboard falls back to the root window under the pointer.
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, to, XCB_CURRENT_TIME);
    sync();
}

void StandInWindowManager::end()
{
    if (!m_connection)
        return;
    m_events.reset();
    xcb_destroy_window(m_connection, m_check);
    xcb_delete_property(m_connection, m_root, XcbAtom(m_connection, "_NET_SUPPORTING_WM_CHECK"));
    xcb_delete_property(m_connection, m_root, XcbAtom(m_connection, "_NET_SUPPORTED"));
    // Waits for the server's reply, which comes only once every request before it has been
    // handled, then disconnects.
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    xcb_disconnect(m_connection);
    m_connection = nullptr;
}

void StandInWindowManager::sync()
{
    // The same round trip: every event caused by earlier requests is queued before handleEvents
    // reads them.
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    handleEvents();
}

void StandInWindowManager::handleEvents()
{
    bool asked = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        switch (event->response_type & ~SentMark) {
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            // Override-redirect windows such as menus never take the keyboard.
            if (m_keyboard == Keyboard::Given && !map->override_redirect) {
                xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, map->window, XCB_CURRENT_TIME);
                asked = true;
            }
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (message->type == m_frameQuestion) {
                // No frame at all.
                const uint32_t extents[4] = {};
                xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, message->window, m_frame,
                                    XCB_ATOM_CARDINAL, 32, 4, extents);
                asked = true;
            }
            break;
        }
        default:
            break;
        }
        free(event);
    }
    // Flushed only when a request was queued in the loop.
    if (asked)
        xcb_flush(m_connection);
}
