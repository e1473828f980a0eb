/*
 * Keeps the input order's places in a deque, sends waiting input back through the X server, and
 * sorts out each event as it returns. send() sends the first input, plus any events that go with
 * it, to one window and marks them travelling. take() matches each arriving event against the
 * first travelling place, or else against those given up. A 500 ms single-shot timer hands events
 * that never came back to giveUpLost(), which keeps them as late. While places wait, a 50 ms timer
 * and the one call posted by trySoon() emit tryAgain.
 */
#include "platform/x11/XcbInputQueue.h"

#include "platform/x11/ServerTime.h"

#include <algorithm>
#include <cstdlib>

// Debug lines, such as each event sent, show only when this category is switched on.
Q_LOGGING_CATEGORY(lcInputOrder, "tessara.inputorder", QtWarningMsg)

namespace {
// Enough for the keys of one burst.
constexpr size_t KeptLate = 64;
}

XcbInputQueue::Waiting XcbInputQueue::Waiting::input(const XcbInputEvent& event)
{
    Waiting input;
    input.event = event;
    return input;
}

XcbInputQueue::Waiting XcbInputQueue::Waiting::closing(QWindow* window, xcb_timestamp_t time)
{
    Waiting close;
    close.kind = Kind::Close;
    close.window = window;
    // A close carries its time in the event, so time() and the ordering in add() treat it as they
    // treat input.
    close.event.raw.time = time;
    return close;
}

XcbInputQueue::XcbInputQueue(xcb_connection_t* connection) : m_connection(connection)
{
    m_retry.setInterval(50);
    // Retries stop by themselves once nothing waits, and keepTrying() starts them again.
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (m_waiting.empty())
            m_retry.stop();
        else
            emit tryAgain();
    });
    m_sentLost.setSingleShot(true);
    m_sentLost.setInterval(500);
    connect(&m_sentLost, &QTimer::timeout, this, &XcbInputQueue::giveUpLost);
}

void XcbInputQueue::giveUpLost()
{
    // A busy server takes its time; an event sent to a window that went
    // before it arrived never comes back: the events after it go on.
    if (m_sentTo && m_sentTo->isVisible() && m_sentFor.elapsed() < 5000) {
        // Still waited for, 500 ms more at a time, while the target is shown and under 5 s has
        // passed since sending: at 4.9 s a visible target gets another 500 ms.
        m_sentLost.start();
        return;
    }
    // Only travelling places leave the order, in their order; the places that wait stay where they
    // are.
    for (auto w = m_waiting.begin(); w != m_waiting.end();) {
        if (!w->travelling) {
            ++w;
            continue;
        }
        m_late.push_back(w->event);
        w = m_waiting.erase(w);
    }
    // The oldest late events go first, so at most 64 are kept.
    while (m_late.size() > KeptLate)
        m_late.pop_front();
    // Nothing counts as travelling now, so the next send() starts afresh.
    m_travelling = 0;
    emit tryAgain();
}

XcbInputQueue::Came XcbInputQueue::take(const xcb_key_press_event_t& input, XcbInputEvent& sent)
{
    if (m_travelling > 0) {
        // Only the first travelling place is matched. An event that is not it is either late or
        // new.
        const auto back = std::find_if(m_waiting.begin(), m_waiting.end(),
                                       [](const Waiting& w) { return w.travelling; });
        if (back != m_waiting.end() && back->event.cameBackAs(input)) {
            back->travelling = false;
            if (--m_travelling == 0)
                m_sentLost.stop();
            // A place put before it since it was sent, by putFirst() or insertAfter(), now holds
            // it in the queue, and it is no longer travelling.
            if (back != m_waiting.begin())
                return Came::Behind;
            sent = back->event;
            m_waiting.pop_front();
            // The next goes as soon as Qt has handled this one.
            if (m_travelling == 0 && !m_waiting.empty())
                trySoon();
            return Came::First;
        }
    }
    const auto late = std::find_if(m_late.begin(), m_late.end(),
                                   [&](const XcbInputEvent& e) { return e.cameBackAs(input); });
    if (late == m_late.end())
        return Came::New;
    sent = *late;
    // Erased so that the same event coming a second time counts as New.
    m_late.erase(late);
    return Came::Late;
}

void XcbInputQueue::trySoon()
{
    // Calls made before the posted one runs add no second call.
    if (m_tryPosted)
        return;
    m_tryPosted = true;
    QMetaObject::invokeMethod(this, [this] {
        m_tryPosted = false;
        emit tryAgain();
    }, Qt::QueuedConnection);
}

void XcbInputQueue::dropFirst()
{
    // The caller must know that a first place exists.
    m_waiting.pop_front();
}

void XcbInputQueue::putFirst(const XcbInputEvent& event)
{
    m_waiting.push_front(Waiting::input(event));
    keepTrying();
}

bool XcbInputQueue::waitsFirst(const XcbInputEvent& event) const
{
    // The serial is compared only while the event is not travelling, since a travelling event at
    // the front was sent again rather than put back.
    return !m_waiting.empty() && m_waiting.front().isInput() && !m_waiting.front().travelling
           && m_waiting.front().event.serial == event.serial;
}

void XcbInputQueue::add(const XcbInputEvent& event)
{
    auto place = m_waiting.end();
    // The event goes after every place whose time is not later than its own. With places at 10, 20
    // and 30, an event at 15 goes between 10 and 20. Equal times keep the order of arrival.
    while (place != m_waiting.begin() && ServerTimeBefore(event.raw.time, std::prev(place)->time()))
        --place;
    // A move replaces the last place only when it goes last and that place is a move still
    // waiting.
    if (event.isMotion() && place == m_waiting.end() && !m_waiting.empty() && m_waiting.back().isInput()
        && !m_waiting.back().travelling && m_waiting.back().event.isMotion())
        m_waiting.back().event = event;
    else
        m_waiting.insert(place, Waiting::input(event));
    keepTrying();
}

void XcbInputQueue::append(const Waiting& place)
{
    m_waiting.push_back(place);
    keepTrying();
}

void XcbInputQueue::keepTrying()
{
    if (!m_retry.isActive())
        m_retry.start();
}

XcbInputQueue::Waiting* XcbInputQueue::find(const std::function<bool(const Waiting&)>& which)
{
    const auto found = std::find_if(m_waiting.begin(), m_waiting.end(), which);
    return found == m_waiting.end() ? nullptr : &*found;
}

size_t XcbInputQueue::insertAfter(uint64_t serial, const Waiting& place)
{
    auto at = std::find_if(m_waiting.begin(), m_waiting.end(),
                           [&](const Waiting& w) { return w.isInput() && w.event.serial == serial; });
    // A serial that is not found puts the place first, and the index 0 is returned.
    at = at == m_waiting.end() ? m_waiting.begin() : std::next(at);
    const size_t before = size_t(at - m_waiting.begin());
    m_waiting.insert(at, place);
    return before;
}

void XcbInputQueue::dropWaiting(const std::function<bool(const Waiting&)>& which)
{
    // Travelling places stay whatever `which` says, so they can still be matched as they come
    // back.
    m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                   [&](const Waiting& w) { return !w.travelling && which(w); }),
                    m_waiting.end());
}

void XcbInputQueue::heldUp()
{
    // With nothing travelling, no loss timer is started.
    if (m_travelling == 0)
        return;
    m_sentFor.start();
    m_sentLost.start();
}

void XcbInputQueue::send(QWindow* target, const GoesWith& goesWith)
{
    m_sentTo = target;
    m_sentFor.start();
    m_sentLost.start();
    bool repeat = false;
    // The queue must not be empty and its first place must be input. The loop always sends at
    // least that place.
    for (auto w = m_waiting.begin();;) {
        w->event.addressTo(target);
        w->travelling = true;
        ++m_travelling;
        qCDebug(lcInputOrder) << "goes" << w->event.type() << w->event.raw.detail << "to" << target;
        w->event.sendAgain(m_connection);
        const auto next = std::next(w);
        if (next == m_waiting.end() || !next->isInput())
            break;
        // A repeat's press goes with its release even when goesWith refuses it.
        const bool repeats = next->event.repeats(w->event);
        if (!repeats && !goesWith(w->event, next->event))
            break;
        repeat = repeat || repeats;
        w = next;
    }
    if (repeat) {
        // Qt looks for the press as it reads the release: both read by the
        // time the server answers, which it does after sending them.
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    } else {
        // Without a repeat, flushing is enough, and the program does not wait for the server.
        xcb_flush(m_connection);
    }
}
