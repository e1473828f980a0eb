#pragma once

#include "platform/x11/XcbInputEvent.h"

#include <QSet>
#include <deque>
#include <optional>
#include <xcb/xcb.h>

// Tells a window manager's request to close a window that the keyboard
// made (Alt+F4) from one made by the mouse (the close button). The window
// manager takes such a chord for itself: the program sees Alt pressed, the
// keyboard taken from its window while Alt is held (the window manager's
// grab of the chord's key) and given back, and Alt let go. A close made at
// a time inside such a chord was made by the keyboard, with that Alt.
class KeyboardClose {
public:
    explicit KeyboardClose(xcb_connection_t* connection);
    // Without a server: the atoms of a close request and the keys that are
    // Alt are given, and never read.
    KeyboardClose(xcb_atom_t protocols, xcb_atom_t deleteWindow, QSet<xcb_keycode_t> altKeys);

    // The server's keyboard mapping changed: Alt may be on other keys. They
    // are read again when a key next comes, once for the events that one
    // change makes.
    void mappingChanged() { m_altKeysRead = false; }

    // Every key as the X server sent it, before anything else sees it.
    void see(const XcbInputEvent& key);
    // The keyboard leaving one of the program's windows: when it is a chord
    // with Alt that the window manager took just now, the order number of
    // that Alt's key press.
    std::optional<uint64_t> seeFocusOut(const xcb_focus_out_event_t& focus);

    // The message is a request to close its window.
    bool isCloseRequest(const xcb_client_message_event_t& message) const;
    // The close request was made by a chord with Alt that the window
    // manager took: the order number of that Alt's key press. Each chord
    // answers one request; one without a time answers none.
    std::optional<uint64_t> chordOf(const xcb_client_message_event_t& message);

private:
    struct Chord {
        uint64_t altSerial = 0;
        xcb_timestamp_t from = 0;
        std::optional<xcb_timestamp_t> to;   // none while Alt is held
    };

    void readAltKeys();

    xcb_connection_t* m_connection;
    QSet<xcb_keycode_t> m_altKeys;
    bool m_altKeysRead = false;
    xcb_atom_t m_protocols = XCB_NONE;
    xcb_atom_t m_deleteWindow = XCB_NONE;
    // The Alt held now, if any.
    std::optional<Chord> m_alt;
    bool m_altTaken = false;
    // The last chords the window manager took, oldest first.
    std::deque<Chord> m_chords;
};
