#pragma once

#include "platform/x11/XcbInputEvent.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcInputOrder)

// The places that wait in the input order, in order, and the way of waiting
// input back to Qt: sent again through the X server to the window that
// takes it, marked as sent, and matched as it comes back. Those sent go on
// before anything after them is sent. An event sent to a window that went
// before it arrived never comes back: after a while it is given up, and
// should it come back after all, it is Qt's. Once the first is back the
// next is tried at once; and while places wait there is another try now and
// then, so that none waits on an event that never comes.
//
// When an event may go, and to which window, is the input order's
// (XcbInputOrder).
class XcbInputQueue : public QObject {
    Q_OBJECT
public:
    // A place in the order: an input event, a close typed ahead, or what
    // the window manager does for a chord it took, not known yet.
    struct Waiting {
        enum class Kind { Input, Close, WindowManager };
        Kind kind = Kind::Input;
        // Its time, by the server's clock, for every kind.
        XcbInputEvent event{};
        // Input: sent again and not yet back.
        bool travelling = false;
        // Close: the window the window manager closed.
        QPointer<QWindow> window;
        // WindowManager: the chord's Alt, the question asked, how long its
        // answer is waited for.
        uint64_t alt = 0;
        uint64_t question = 0;
        QDeadlineTimer until;

        static Waiting input(const XcbInputEvent& event);
        static Waiting closing(QWindow* window, xcb_timestamp_t time);
        bool isInput() const { return kind == Kind::Input; }
        xcb_timestamp_t time() const { return event.raw.time; }
    };

    // An input event as the X server sends it to the program.
    enum class Came {
        // Not sent again by the program.
        New,
        // The first place, back: it is no longer in the queue.
        First,
        // Back behind a place that waits again: it waits behind it.
        Behind,
        // Given up as lost, back after all.
        Late,
    };

    explicit XcbInputQueue(xcb_connection_t* connection);

    // What `input` is; for First and Late, the event it was sent as.
    Came take(const xcb_key_press_event_t& input, XcbInputEvent& sent);

    bool empty() const { return m_waiting.empty(); }
    // Events sent are not back yet.
    bool travelling() const { return m_travelling > 0; }
    Waiting& first() { return m_waiting.front(); }
    void dropFirst();
    // Input that Qt was to read now waits after all, first.
    void putFirst(const XcbInputEvent& event);
    // Whether the input put first is first still and waits.
    bool waitsFirst(const XcbInputEvent& event) const;
    // Input in the order made. Events come in that order, but for a click
    // that a window manager held for itself (to give the window the
    // keyboard first): it comes when the window manager lets it go, with
    // its time. Of the pointer's moves in a row only the last is kept.
    void add(const XcbInputEvent& event);
    // A place of another kind, last.
    void append(const Waiting& place);
    // The first place that `which` holds for; null if none.
    Waiting* find(const std::function<bool(const Waiting&)>& which);
    // The place right after the input of that order number, or first when
    // none is waiting; how many places are before it.
    size_t insertAfter(uint64_t serial, const Waiting& place);
    size_t size() const { return m_waiting.size(); }
    // Drops the places not travelling that `which` holds for, in order.
    void dropWaiting(const std::function<bool(const Waiting&)>& which);
    // The program held its input for a while: those sent are waited for
    // anew from now, the time held being the program's, not the server's.
    void heldUp();

    // The next event goes with `sent`, the last one sent, to the same
    // window.
    using GoesWith = std::function<bool(const XcbInputEvent& sent, const XcbInputEvent& next)>;
    // Sends the first waiting input again to `target`, and the input after
    // it while `goesWith` says so. The keyboard repeating a key makes its
    // release and the next press at once; Qt tells the repeat by finding
    // that press behind the release: such a press goes with its release.
    void send(QWindow* target, const GoesWith& goesWith);

    // Another try once the events in hand now were handled.
    void trySoon();

signals:
    // Time for another try: now and then while places wait, once those sent
    // are given up as lost, and once the first waiting came back and went to
    // Qt (the next goes as fast as the server gives it back).
    void tryAgain();

private:
    void keepTrying();
    void giveUpLost();

    xcb_connection_t* m_connection;
    // In order, those sent again among them.
    std::deque<Waiting> m_waiting;
    int m_travelling = 0;
    // Where those travelling were sent, and since when; those given up as
    // lost.
    QPointer<QWindow> m_sentTo;
    QElapsedTimer m_sentFor;
    std::deque<XcbInputEvent> m_late;
    QTimer m_retry;
    QTimer m_sentLost;
    bool m_tryPosted = false;
};
