#pragma once

#include "platform/x11/XcbInputEvent.h"

#include <QSet>
#include <optional>
#include <xcb/xcb.h>

// The input made up to a time, dropped: each key or button pressed by
// then, one beep saying so (the wheel's steps make none), its release
// whenever it comes, the pointer's moves and a window manager's close made by then;
// what was made later goes on. For the input made while a step that held
// it failed: the message that says so takes none of it.
class DroppedInput {
public:
    // Input made up to `time`, by the server's clock, is dropped from now on.
    void dropUpTo(xcb_timestamp_t time);

    // Whether the event is dropped; the first press dropped beeps.
    bool drops(const XcbInputEvent& event);
    // A press made by then was dropped elsewhere (kept by the input order):
    // the beep, if none was made yet.
    void pressDropped();
    // Whether a close made at `time` is dropped (one without a time is not).
    bool dropsClose(xcb_timestamp_t time) const;
    // An event the server sends now, made after the time: what the server
    // sends from now on was made later too.
    void seeNew(const XcbInputEvent& event);

private:
    bool madeBy(xcb_timestamp_t time) const;

    std::optional<xcb_timestamp_t> m_upTo;
    bool m_beeped = false;
    // Pressed and dropped, not let go yet: by key code, by button.
    QSet<xcb_keycode_t> m_keys;
    QSet<xcb_button_t> m_buttons;
};
