#pragma once

#include <xcb/xcb.h>

// Tells the events that say the server's keyboard mapping changed: which
// key types what, and which keys are Alt or Shift. A program that changes
// it with the core requests (xmodmap) makes a MappingNotify; a new keymap
// loaded whole (setxkbmap, a desktop's keyboard settings) reaches a client
// that uses the keyboard extension, as Qt does, only as that extension's
// own events.
class KeyboardMappingChange {
public:
    explicit KeyboardMappingChange(xcb_connection_t* connection);

    bool saidBy(const xcb_generic_event_t& event) const;

private:
    // The keyboard extension's event code, 0 without it.
    uint8_t m_keyboardEvent = 0;
};
