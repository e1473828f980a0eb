#include "platform/x11/DroppedInput.h"

#include "platform/UserNotice.h"
#include "platform/x11/ServerTime.h"

void DroppedInput::dropUpTo(xcb_timestamp_t time)
{
    m_upTo = time;
    m_beeped = false;
}

void DroppedInput::pressDropped()
{
    // One says it: a beep for each key of a burst is a noise.
    if (!m_beeped) {
        m_beeped = true;
        refusedKeyBeep();
    }
}

bool DroppedInput::madeBy(xcb_timestamp_t time) const
{
    return m_upTo && !ServerTimeBefore(*m_upTo, time);
}

bool DroppedInput::drops(const XcbInputEvent& event)
{
    const auto code = event.raw.detail;
    switch (event.type()) {
    case XCB_KEY_PRESS:
    case XCB_BUTTON_PRESS: {
        if (!madeBy(event.raw.time))
            return false;
        if (event.isKey())
            m_keys.insert(code);
        else
            m_buttons.insert(code);
        // The wheel's steps (buttons 4 to 7) go without a sound, as they
        // click nothing.
        if (event.isKey() || code < 4 || code > 7)
            pressDropped();
        return true;
    }
    case XCB_KEY_RELEASE:
        return !m_keys.isEmpty() && m_keys.remove(code);
    case XCB_BUTTON_RELEASE:
        return !m_buttons.isEmpty() && m_buttons.remove(code);
    default:
        return madeBy(event.raw.time);
    }
}

bool DroppedInput::dropsClose(xcb_timestamp_t time) const
{
    return time != XCB_CURRENT_TIME && madeBy(time);
}

void DroppedInput::seeNew(const XcbInputEvent& event)
{
    // Forgotten once passed, so that a time a clock's wrap brings round
    // again drops nothing.
    if (m_upTo && ServerTimeBefore(*m_upTo, event.raw.time))
        m_upTo.reset();
}
