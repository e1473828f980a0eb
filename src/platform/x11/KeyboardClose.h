#pragma once

#include <QSet>
#include <xcb/xcb.h>

// Tells a window manager's request to close a window that the keyboard
// made (Alt+F4) from one made by the mouse (the close button). The window
// manager takes such a chord for itself; the program sees the keys around
// it, and Alt held at the request's time.
class KeyboardClose {
public:
    explicit KeyboardClose(xcb_connection_t* connection);

    // Every key as the X server sent it, before anything else sees it.
    void see(const xcb_key_press_event_t& key);
    // The message is the window manager's request to close its window, and
    // Alt was held when it was made.
    bool madeByKeyboard(const xcb_client_message_event_t& message) const;
    // The message is a request to close its window.
    bool isCloseRequest(const xcb_client_message_event_t& message) const;
    // The key is Alt, pressed.
    bool isAltPress(const xcb_key_press_event_t& key) const;

private:
    QSet<xcb_keycode_t> m_altKeys;
    xcb_atom_t m_protocols = XCB_NONE;
    xcb_atom_t m_deleteWindow = XCB_NONE;
    bool m_altDown = false;
    xcb_timestamp_t m_altPressedAt = 0;
    xcb_timestamp_t m_altReleasedAt = 0;
};
