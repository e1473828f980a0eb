#pragma once

#include <deque>
#include <optional>
#include <xcb/xcb.h>

// When each of the program's windows was blocked by a modal box, by the
// server's clock: from the input the program had taken when the box came
// to the input it had taken when it went, so that input made meanwhile
// counts as made while the box was up, as the program takes input in
// order. A close that the window manager made for a click at such a time
// was made for a window the clerk could not close.
class BlockedTimes {
public:
    // A modal box began or ceased to block the window; `lastInput`: the
    // time of the last input the program took, XCB_CURRENT_TIME before
    // the first.
    void blocked(xcb_window_t window, xcb_timestamp_t lastInput);
    void unblocked(xcb_window_t window, xcb_timestamp_t lastInput);
    bool wasBlocked(xcb_window_t window, xcb_timestamp_t at) const;

private:
    struct Span {
        xcb_window_t window;
        xcb_timestamp_t from;                // XCB_CURRENT_TIME: from the start
        std::optional<xcb_timestamp_t> to;   // none while it lasts
    };
    // The last spans, oldest first.
    std::deque<Span> m_spans;
};
