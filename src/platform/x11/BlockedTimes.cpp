#include "platform/x11/BlockedTimes.h"

#include "platform/x11/ServerTime.h"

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
    if (open == m_spans.rend())
        return;
    // Over before any input was taken: it held no time.
    if (lastInput == XCB_CURRENT_TIME)
        m_spans.erase(std::next(open).base());
    else
        open->to = lastInput;
}

bool BlockedTimes::wasBlocked(xcb_window_t window, xcb_timestamp_t at) const
{
    if (at == XCB_CURRENT_TIME)
        return false;
    return std::any_of(m_spans.begin(), m_spans.end(), [&](const Span& s) {
        const bool begun = s.from == XCB_CURRENT_TIME || !ServerTimeBefore(at, s.from);
        return s.window == window && begun && (!s.to || !ServerTimeBefore(*s.to, at));
    });
}
