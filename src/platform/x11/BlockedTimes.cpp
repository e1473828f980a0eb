#include "platform/x11/BlockedTimes.h"

#include <algorithm>

namespace {
// Far more than a window manager held up for a while can still close.
constexpr size_t KeptSpans = 64;
}

void BlockedTimes::blocked(xcb_window_t window, xcb_timestamp_t lastInput)
{
    m_spans.push_back(Span{window, lastInput, std::nullopt});
    while (m_spans.size() > KeptSpans && m_spans.front().to)
        m_spans.pop_front();
}

void BlockedTimes::unblocked(xcb_window_t window, xcb_timestamp_t lastInput)
{
    const auto open = std::find_if(m_spans.rbegin(), m_spans.rend(),
                                   [window](const Span& s) { return s.window == window && !s.to; });
    if (open != m_spans.rend())
        open->to = lastInput;
}

bool BlockedTimes::wasBlocked(xcb_window_t window, xcb_timestamp_t at) const
{
    if (at == XCB_CURRENT_TIME)
        return false;
    return std::any_of(m_spans.begin(), m_spans.end(), [&](const Span& s) {
        return s.window == window && s.from <= at && (!s.to || at <= *s.to);
    });
}
