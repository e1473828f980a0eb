#include "platform/x11/XcbInputOrder.h"

#include "platform/ModalBlocking.h"

#include <QApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

Q_LOGGING_CATEGORY(lcInputOrder, "tessara.inputorder", QtWarningMsg)

namespace {
constexpr uint8_t SentMark = 0x80;
// Enough for the keys of one burst.
constexpr size_t KeptLate = 64;

// How long what comes after a chord that the window manager took waits for
// its answer when none comes (held up, or it knows no such question). With
// six busy loops beside it (load 10 to 12 on eight cores) openbox sent its
// close for Alt+F4 within 15 ms nine times in ten, its answer within 27 ms,
// and at most 107 and 127 ms (the first chord after it started): a second
// leaves a busy window manager its time, and a hung one holds the keys no
// longer than that.
constexpr int WindowManagerAnswerMs = 1000;

// A box's own loop returns once control gets back to it; a loop that is not
// the box's (a box without one, closed while a menu runs its own) is not
// waited for longer than this.
constexpr int BoxLoopEndMs = 500;

// A pop-up (a menu, a drop-down's list) takes the keyboard and the mouse by
// a grab, and Qt hands it every event whichever window they name.
QWindow* openPopup()
{
    QWidget* popup = QApplication::activePopupWidget();
    return popup ? popup->windowHandle() : nullptr;
}

// The modal box is up and has the keyboard: what the clerk does now is
// meant for the screen as it is.
bool modalBoxReady()
{
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal)
        return true;
    QWindow* focus = QGuiApplication::focusWindow();
    return modal->isExposed() && focus && focus->isVisible() && !BlockedByModal(focus);
}
}

XcbInputOrder::Waiting XcbInputOrder::Waiting::input(const XcbInputEvent& event)
{
    Waiting input;
    input.event = event;
    return input;
}

XcbInputOrder::Waiting XcbInputOrder::Waiting::closing(QWindow* window, xcb_timestamp_t time)
{
    Waiting close;
    close.kind = Kind::Close;
    close.window = window;
    close.event.raw.time = time;
    return close;
}

XcbInputOrder::XcbInputOrder(xcb_connection_t* connection)
    : m_connection(connection), m_keyboardClose(connection), m_windowManager(connection), m_textKeys(connection)
{
    m_retry.setInterval(50);
    connect(&m_retry, &QTimer::timeout, this, &XcbInputOrder::pump);
    m_sentLost.setSingleShot(true);
    m_sentLost.setInterval(500);
    connect(&m_sentLost, &QTimer::timeout, this, [this] {
        // A busy server takes its time; an event sent to a window that went
        // before it arrived never comes back: the events after it go on.
        // Should it come back after all, it is Qt's.
        if (m_sentTo && m_sentTo->isVisible() && m_sentFor.elapsed() < 5000) {
            m_sentLost.start();
            return;
        }
        for (auto w = m_waiting.begin(); w != m_waiting.end();) {
            if (!w->travelling) {
                ++w;
                continue;
            }
            m_late.push_back(w->event);
            w = m_waiting.erase(w);
        }
        while (m_late.size() > KeptLate)
            m_late.pop_front();
        m_travelling = 0;
        pump();
    });
    m_afterBoxLoop.setSingleShot(true);
    m_afterBoxLoop.setInterval(0);
    connect(&m_afterBoxLoop, &QTimer::timeout, this, &XcbInputOrder::pump);
    connect(&m_answers, &InputMethodAnswers::answered, this, &XcbInputOrder::pumpSoon);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &XcbInputOrder::pumpSoon);
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
}

XcbInputOrder::~XcbInputOrder()
{
    qApp->removeNativeEventFilter(this);
    qApp->removeEventFilter(this);
}

bool XcbInputOrder::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~SentMark) {
    case XCB_CLIENT_MESSAGE:
        return takeClose(*static_cast<const xcb_client_message_event_t*>(message));
    case XCB_FOCUS_OUT:
        // A pop-up of the program's takes the keyboard by a grab too.
        if (const auto alt = m_keyboardClose.seeFocusOut(*static_cast<const xcb_focus_out_event_t*>(message));
            alt && !openPopup())
            waitForWindowManager(*alt);
        return false;
    case XCB_PROPERTY_NOTIFY:
        if (!m_windowManager.see(*static_cast<const xcb_property_notify_event_t*>(message)))
            return false;
        pumpSoon();
        return true;
    case XCB_MAPPING_NOTIFY:
        m_textKeys.reload();
        return false;
    default:
        break;
    }
    const xcb_key_press_event_t* input = XcbInputEvent::from(event);
    return input && takeInput(*input);
}

bool XcbInputOrder::takeInput(const xcb_key_press_event_t& input)
{
    if (m_travelling > 0) {
        const auto back = std::find_if(m_waiting.begin(), m_waiting.end(),
                                       [](const Waiting& w) { return w.travelling; });
        if (back->event.cameBackAs(input)) {
            back->travelling = false;
            if (--m_travelling == 0)
                m_sentLost.stop();
            if (back != m_waiting.begin()) {
                // One sent before it waits again: it waits behind it.
                pumpSoon();
                return true;
            }
            const XcbInputEvent event = back->event;
            m_waiting.pop_front();
            return !toQtNow(event);
        }
    }
    const auto late = std::find_if(m_late.begin(), m_late.end(),
                                   [&](const XcbInputEvent& e) { return e.cameBackAs(input); });
    if (late != m_late.end()) {
        if (late->isKey())
            m_answers.keyRead(late->raw.time, late->raw.detail, late->type() == XCB_KEY_PRESS, nullptr);
        m_late.erase(late);
        return false;
    }
    const XcbInputEvent event{input, ++m_serial};
    m_lastSeen = event.raw.time;
    if (event.isKey())
        m_keyboardClose.see(event);
    if (!m_waiting.empty()) {
        wait(event);
        return true;
    }
    return !toQtNow(event);
}

bool XcbInputOrder::toQtNow(const XcbInputEvent& event)
{
    if (QWindowSystemInterface::windowSystemEventsQueued()) {
        // What Qt read before is handled first, to the end: a box that a key
        // opens is up before this event is read. Should the box run its own
        // loop in here, the events that come meanwhile queue behind this one.
        m_waiting.push_front(Waiting::input(event));
        QWindowSystemInterface::flushWindowSystemEvents();
        const bool stillFirst = !m_waiting.empty() && m_waiting.front().isInput()
                                && !m_waiting.front().travelling && m_waiting.front().event.serial == event.serial;
        if (!stillFirst) {
            // It went on from the box's loop.
            pumpSoon();
            return false;
        }
        m_waiting.pop_front();
    }
    if (awaitsAnswers(event) || wouldGoAstray(event)) {
        qCDebug(lcInputOrder) << "waits" << event.type() << event.raw.detail << "for" << ProgramWindow(event.raw.event);
        m_waiting.push_front(Waiting::input(event));
        m_retry.start();
        pumpSoon();
        return false;
    }
    if (event.isButtonPress())
        m_pressedIn = ProgramWindow(event.raw.event);
    if (event.isKey())
        m_answers.keyRead(event.raw.time, event.raw.detail, event.type() == XCB_KEY_PRESS,
                          m_textKeys.onlyTypesInto(event));
    m_lastTaken = event.raw.time;
    return true;
}

bool XcbInputOrder::awaitsAnswers(const XcbInputEvent& event)
{
    // The input method answers in order, and the answers to keys that only
    // type land in the box that has the focus: any key typed on after them
    // goes on at once, and so does a move of the pointer (it moves no
    // keyboard).
    if (event.isKey())
        return m_answers.pendingBeyond(QGuiApplication::focusObject());
    return !(event.isMotion() && !event.followsItsPress()) && m_answers.pending();
}

bool XcbInputOrder::boxLoopEnding()
{
    if (m_boxGoneAt < 0)
        return false;
    if (QThread::currentThread()->loopLevel() > m_boxGoneAt && !m_boxGoneUntil.hasExpired())
        return true;
    m_boxGoneAt = -1;
    return false;
}

bool XcbInputOrder::wouldGoAstray(const XcbInputEvent& event)
{
    if (boxLoopEnding())
        return true;
    if (openPopup())
        return false;
    if (event.isKey()) {
        QWindow* w = QGuiApplication::focusWindow();
        if (!w)
            w = ProgramWindow(event.raw.event);
        return !w || !w->isVisible() || BlockedByModal(w);
    }
    if (event.followsItsPress())
        return false;
    return BlockedByModal(ProgramWindow(event.raw.event)) && !modalBoxReady();
}

void XcbInputOrder::wait(const XcbInputEvent& event)
{
    qCDebug(lcInputOrder) << "waits behind" << event.type() << event.raw.detail;
    // In the order made. Events come in that order, but for a click that a
    // window manager held for itself (to give the window the keyboard
    // first): it comes when the window manager lets it go, with its time.
    auto place = m_waiting.end();
    while (place != m_waiting.begin() && std::prev(place)->time() > event.raw.time)
        --place;
    // Of the pointer's moves in a row only the last matters.
    if (event.isMotion() && place == m_waiting.end() && !m_waiting.empty() && m_waiting.back().isInput()
        && !m_waiting.back().travelling && m_waiting.back().event.isMotion())
        m_waiting.back().event = event;
    else
        m_waiting.insert(place, Waiting::input(event));
    if (!m_retry.isActive())
        m_retry.start();
    pumpSoon();
}

bool XcbInputOrder::takeClose(const xcb_client_message_event_t& message)
{
    if (!m_keyboardClose.isCloseRequest(message))
        return false;
    QWindow* window = ProgramWindow(message.window);
    if (!window)
        return false;
    const xcb_timestamp_t at = message.data.data32[1];
    if (const std::optional<uint64_t> alt = m_keyboardClose.chordOf(message);
        alt && closeInTheChordsPlace(*alt, window, at))
        return true;
    // Made by a click while a box blocked the window (the window manager
    // held up, the box since gone): nothing, as while the box is up.
    return m_blockedTimes.wasBlocked(message.window, at);
}

void XcbInputOrder::waitForWindowManager(uint64_t alt)
{
    qCDebug(lcInputOrder) << "the window manager took a chord; what comes after waits for it";
    Waiting chord;
    chord.kind = Waiting::Kind::WindowManager;
    chord.event.raw.time = m_lastSeen;
    chord.alt = alt;
    chord.question = m_windowManager.ask();
    chord.until = QDeadlineTimer(WindowManagerAnswerMs);
    m_waiting.push_back(chord);
    m_retry.start();
    pumpSoon();
}

bool XcbInputOrder::closeInTheChordsPlace(uint64_t alt, QWindow* window, xcb_timestamp_t time)
{
    const auto chord = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const Waiting& w) {
        return w.kind == Waiting::Kind::WindowManager && w.alt == alt;
    });
    if (chord != m_waiting.end()) {
        qCDebug(lcInputOrder) << "close for the chord, before" << (m_waiting.end() - chord - 1) << "waiting";
        *chord = Waiting::closing(window, time);
        pumpSoon();
        return true;
    }
    // No longer waited for (the window manager held up): a close of a
    // window that a box blocks, Alt+F4 typed for the box before the window
    // manager knew it, still closes the box after the keys typed before it
    // and before those after (they may share its millisecond).
    if (!BlockedByModal(window))
        return false;
    auto place = std::find_if(m_waiting.begin(), m_waiting.end(),
                              [&](const Waiting& w) { return w.isInput() && w.event.serial == alt; });
    place = place == m_waiting.end() ? m_waiting.begin() : std::next(place);
    qCDebug(lcInputOrder) << "close typed ahead, before" << (place - m_waiting.begin()) << "of" << m_waiting.size();
    m_waiting.insert(place, Waiting::closing(window, time));
    pumpSoon();
    return true;
}

void XcbInputOrder::close(QWindow* window)
{
    // As a key typed ahead, it finds the screen as the keys before it left
    // it: a modal box up now is what it closes.
    QWindow* target = QGuiApplication::modalWindow();
    if (!target && window && window->isVisible())
        target = window;
    if (!target)
        return;
    // The window under it takes the keyboard first: keys typed while it
    // goes would reach no window until it is given back.
    QWindow* under = target->transientParent();
    if (under && under->isVisible() && under->handle())
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(under->winId()),
                            XCB_CURRENT_TIME);
    QWindowSystemInterface::handleCloseEvent(target);
    QWindowSystemInterface::flushWindowSystemEvents();
}

QWindow* XcbInputOrder::keyboardWindow(const XcbInputEvent& event)
{
    if (QWindow* popup = openPopup())
        return popup;
    QWindow* focus = QGuiApplication::focusWindow();
    if (focus && focus->isVisible() && !BlockedByModal(focus))
        return focus;
    // A modal box takes them once it has the keyboard.
    if (QGuiApplication::modalWindow())
        return nullptr;
    // No window has the keyboard as Qt sees it: the window the key was typed
    // for takes it, as Qt would give it.
    QWindow* own = ProgramWindow(event.raw.event);
    return own && own->isVisible() ? own : nullptr;
}

QWindow* XcbInputOrder::pointerWindow(const XcbInputEvent& event, bool& drop) const
{
    drop = false;
    if (QWindow* popup = openPopup())
        return popup;
    if (event.followsItsPress() && m_pressedIn)
        return m_pressedIn;
    // The window under the place clicked, as the screen is now; a box about
    // to appear there is waited for.
    QWindow* own = ProgramWindow(event.raw.event);
    QScreen* screen = own ? own->screen() : QGuiApplication::primaryScreen();
    QWindow* under = screen ? screen->handle()->topLevelAt(QPoint(event.raw.root_x, event.raw.root_y)) : nullptr;
    if (under && BlockedByModal(under) && !modalBoxReady())
        return nullptr;
    drop = !under;
    return under;
}

void XcbInputOrder::pumpSoon()
{
    if (m_pumpPosted)
        return;
    m_pumpPosted = true;
    QMetaObject::invokeMethod(this, [this] {
        m_pumpPosted = false;
        pump();
    }, Qt::QueuedConnection);
}

void XcbInputOrder::pump()
{
    if (m_waiting.empty()) {
        m_retry.stop();
        return;
    }
    if (m_travelling > 0)
        return;
    switch (m_waiting.front().kind) {
    case Waiting::Kind::WindowManager:
        if (!m_windowManager.answered(m_waiting.front().question) && !m_waiting.front().until.hasExpired())
            return;
        m_waiting.pop_front();
        pumpSoon();
        return;
    case Waiting::Kind::Close: {
        if (m_answers.pending())
            return;
        const QPointer<QWindow> window = m_waiting.front().window;
        m_waiting.pop_front();
        close(window);
        pumpSoon();
        return;
    }
    case Waiting::Kind::Input:
        if (awaitsAnswers(m_waiting.front().event))
            return;
        break;
    }
    if (boxLoopEnding()) {
        m_afterBoxLoop.start();
        return;
    }
    const XcbInputEvent event = m_waiting.front().event;
    bool drop = false;
    QWindow* target = event.isKey() ? keyboardWindow(event) : pointerWindow(event, drop);
    if (drop) {
        qCDebug(lcInputOrder) << "dropped, no window under" << event.type();
        m_waiting.pop_front();
        pumpSoon();
        return;
    }
    if (!target)
        return;
    send(target);
}

void XcbInputOrder::send(QWindow* target)
{
    if (m_waiting.front().event.isButtonPress())
        m_pressedIn = target;
    m_sentTo = target;
    m_sentFor.start();
    m_sentLost.start();
    bool repeat = false;
    // The keys after one that only types into the box that has the keyboard,
    // through the input method, go with it: their answers land where those
    // of the keys before them do, and the input method has them at once.
    // The keyboard repeating a key makes its release and the next press at
    // once; Qt tells the repeat by finding that press behind the release.
    for (auto w = m_waiting.begin(); w != m_waiting.end() && w->isInput(); ++w) {
        const bool repeats = w != m_waiting.begin() && w->event.repeats(std::prev(w)->event);
        if (w != m_waiting.begin() && !repeats && !(w->event.isKey() && keyboardWindow(w->event) == target))
            break;
        repeat = repeat || repeats;
        w->event.addressTo(target);
        w->travelling = true;
        ++m_travelling;
        qCDebug(lcInputOrder) << "goes" << w->event.type() << w->event.raw.detail << "to" << target;
        w->event.sendAgain(m_connection);
        QObject* box = m_textKeys.onlyTypesInto(w->event);
        const bool typesOn = box && m_answers.takesKeysOf(box);
        const auto next = std::next(w);
        if (!typesOn && !(next != m_waiting.end() && next->isInput() && next->event.repeats(w->event)))
            break;
    }
    if (repeat) {
        // Qt looks for the press as it reads the release: both read by the
        // time the server answers, which it does after sending them.
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    } else {
        xcb_flush(m_connection);
    }
}

void XcbInputOrder::seeWindow(QWindow* window, QEvent::Type type)
{
    if (window->modality() != Qt::NonModal) {
        const int level = QThread::currentThread()->loopLevel();
        if (type == QEvent::Show) {
            m_boxShownAt[window] = level;
        } else if (type == QEvent::Hide && m_boxShownAt.contains(window)) {
            const int shownAt = m_boxShownAt.take(window);
            if (level > shownAt) {
                m_boxGoneAt = m_boxGoneAt < 0 ? shownAt : std::min(m_boxGoneAt, shownAt);
                m_boxGoneUntil = QDeadlineTimer(BoxLoopEndMs);
            }
        }
    }
    if ((type == QEvent::WindowBlocked || type == QEvent::WindowUnblocked) && window->handle()) {
        const auto id = static_cast<xcb_window_t>(window->winId());
        if (type == QEvent::WindowBlocked)
            m_blockedTimes.blocked(id, m_lastTaken);
        else
            m_blockedTimes.unblocked(id, m_lastTaken);
    }
    if (!m_waiting.empty() && (type == QEvent::Expose || type == QEvent::Show || type == QEvent::Hide))
        pumpSoon();
}

bool XcbInputOrder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->isWindowType())
        seeWindow(static_cast<QWindow*>(watched), event->type());
    return false;
}
