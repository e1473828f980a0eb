#include "platform/x11/XcbInputOrder.h"

#include "platform/ModalBlocking.h"
#include "platform/x11/XcbConnection.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QInputMethod>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

namespace {
constexpr uint8_t SentMark = 0x80;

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

// How long input waits for a window to take it once every window of the
// program's shown is on screen: a window manager that gives a new window
// the keyboard does so as it puts the window there. One that gives none
// (focus under the mouse, the pointer elsewhere), or none at all, would
// hold input for ever.
constexpr int WindowTakesInputMs = 1000;
// How long it waits at most, from its start, while a window shown is not on
// screen yet: a window manager held up has still to put it there and give
// it the keyboard, and the keys typed for it meanwhile are kept for it; a
// hung one would hold them for ever.
constexpr int WindowOnScreenMs = 10000;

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

XcbInputOrder::XcbInputOrder(xcb_connection_t* connection)
    : m_connection(connection), m_keyboardClose(connection), m_windowManager(connection, XcbRootWindow()),
      m_textKeys(connection), m_mappingChange(connection), m_staleDeactivation(connection), m_queue(connection),
      m_noWindowManager(connection, XcbRootWindow())
{
    connect(&m_queue, &XcbInputQueue::tryAgain, this, &XcbInputOrder::pump);
    m_boxLoopBound.setSingleShot(true);
    connect(&m_boxLoopBound, &QTimer::timeout, this, &XcbInputOrder::seeLoopsTurn);
    connect(&m_answers, &InputMethodAnswers::answered, this, &XcbInputOrder::pumpSoon);
    connect(qApp, &QGuiApplication::focusObjectChanged, this, &XcbInputOrder::inputMethodFlagFor);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        windowWaitEnds();
        pumpSoon();
    });
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
}

XcbInputOrder::~XcbInputOrder()
{
    qApp->removeNativeEventFilter(this);
    qApp->removeEventFilter(this);
}

void XcbInputOrder::inputMethodFlagFor(QObject* said)
{
    // Qt keeps in one flag whether the object with the keyboard takes text
    // from the input method, and sets it from the object a window says has
    // the keyboard. A box closed by Enter says "none" as its widgets go,
    // through the window under it, which has the keyboard by then and whose
    // object never changed: the flag stays off, and the keys typed on go by
    // the input method (Latin letters in Hangul mode) until the object
    // changes. The flag is set again from the object that has the keyboard.
    QObject* focus = QGuiApplication::focusObject();
    if (focus && said != focus)
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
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
    case XCB_DESTROY_NOTIFY:
        m_noWindowManager.see(*event);
        return false;
    case XCB_PROPERTY_NOTIFY:
        m_noWindowManager.see(*event);
        if (!m_windowManager.see(*static_cast<const xcb_property_notify_event_t*>(message)))
            return false;
        pumpSoon();
        return true;
    default:
        break;
    }
    if (m_mappingChange.saidBy(*event)) {
        m_textKeys.mappingChanged();
        m_keyboardClose.mappingChanged();
        return false;
    }
    const xcb_key_press_event_t* input = XcbInputEvent::from(event);
    return input && takeInput(*input);
}

bool XcbInputOrder::takeInput(const xcb_key_press_event_t& input)
{
    XcbInputEvent sent;
    switch (m_queue.take(input, sent)) {
    case XcbInputQueue::Came::Behind:
        // One sent before it waits again: it waits behind it.
        pumpSoon();
        return true;
    case XcbInputQueue::Came::First:
        if (m_dropped.drops(sent)) {
            pumpSoon();
            return true;
        }
        return !toQtNow(sent);
    case XcbInputQueue::Came::Late:
        if (m_dropped.drops(sent))
            return true;
        // Should it come back after all, it is Qt's.
        if (sent.isKey())
            m_answers.keyRead(sent.raw.time, sent.raw.detail, sent.type() == XCB_KEY_PRESS, nullptr);
        return false;
    case XcbInputQueue::Came::New:
        break;
    }
    const XcbInputEvent event{input, ++m_serial};
    if (m_queue.empty())
        m_dropped.seeNew(event);
    if (m_dropped.drops(event))
        return true;
    m_lastSeen = event.raw.time;
    if (event.isKey())
        m_keyboardClose.see(event);
    if (!m_queue.empty()) {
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
        m_queue.putFirst(event);
        QWindowSystemInterface::flushWindowSystemEvents();
        if (!m_queue.waitsFirst(event)) {
            // It went on from the box's loop.
            pumpSoon();
            return false;
        }
        m_queue.dropFirst();
    }
    if (!event.asItCame && (awaitsAnswers(event) || wouldGoAstray(event))) {
        qCDebug(lcInputOrder) << "waits" << event.type() << event.raw.detail << "for" << ProgramWindow(event.raw.event);
        m_queue.putFirst(event);
        pumpSoon();
        return false;
    }
    if (!event.asItCame)
        windowWaitEnds();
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

void XcbInputOrder::waitForBoxLoop()
{
    // The box's loop has returned once a loop below it takes up events
    // again: looked at as each loop turns, asleep in between.
    m_boxLoopBound.start(int(m_boxGoneUntil.remainingTime()));
    if (m_loopsWatched)
        return;
    QAbstractEventDispatcher* loops = QThread::currentThread()->eventDispatcher();
    m_loopsWatched = loops
                     && connect(loops, &QAbstractEventDispatcher::awake, this, &XcbInputOrder::seeLoopsTurn)
                     && connect(loops, &QAbstractEventDispatcher::aboutToBlock, this, &XcbInputOrder::seeLoopsTurn);
}

void XcbInputOrder::seeLoopsTurn()
{
    if (!boxLoopEnding())
        boxLoopEnded();
}

void XcbInputOrder::boxLoopEnded()
{
    m_boxGoneAt = -1;
    m_boxLoopBound.stop();
    if (m_loopsWatched) {
        QThread::currentThread()->eventDispatcher()->disconnect(this);
        m_loopsWatched = false;
    }
    pumpSoon();
}

bool XcbInputOrder::wouldGoAstray(const XcbInputEvent& event)
{
    if (boxLoopEnding())
        return true;
    // Qt drops a key the X server sent to a window that has gone since,
    // even once another window has the keyboard (the main window, the
    // login that took the Enter closed): it waits to be sent on to that one.
    if (event.isKey() && !ProgramWindow(event.raw.event))
        return true;
    if (openPopup())
        return false;
    if (event.isKey()) {
        QWindow* w = QGuiApplication::focusWindow();
        if (!w)
            w = ProgramWindow(event.raw.event);
        // While no window of the program's has the server's keyboard (the
        // window manager gone, the active one not told yet), Qt hands a key
        // to the window the server sent it to, under the pointer: a key for
        // a window that a box blocks would be dropped.
        return !w || !w->isVisible() || BlockedByModal(w) || BlockedByModal(ProgramWindow(event.raw.event));
    }
    if (event.followsItsPress())
        return false;
    return BlockedByModal(ProgramWindow(event.raw.event)) && !modalBoxReady();
}

void XcbInputOrder::windowWaitEnds()
{
    m_windowWait.invalidate();
    m_allOnScreen.invalidate();
}

bool XcbInputOrder::waitedForAWindow()
{
    if (!m_windowWait.isValid())
        m_windowWait.start();
    if (m_toCome.any())
        m_allOnScreen.invalidate();
    else if (!m_allOnScreen.isValid())
        m_allOnScreen.start();
    return m_windowWait.hasExpired(WindowOnScreenMs)
           || (m_allOnScreen.isValid() && m_allOnScreen.hasExpired(WindowTakesInputMs));
}

void XcbInputOrder::wait(const XcbInputEvent& event)
{
    qCDebug(lcInputOrder) << "waits behind" << event.type() << event.raw.detail;
    m_queue.add(event);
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
    if (m_dropped.dropsClose(at))
        return true;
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
    m_queue.append(chord);
    pumpSoon();
}

bool XcbInputOrder::closeInTheChordsPlace(uint64_t alt, QWindow* window, xcb_timestamp_t time)
{
    if (Waiting* chord = m_queue.find([&](const Waiting& w) {
            return w.kind == Waiting::Kind::WindowManager && w.alt == alt;
        })) {
        qCDebug(lcInputOrder) << "close for the chord";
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
    const size_t before = m_queue.insertAfter(alt, Waiting::closing(window, time));
    qCDebug(lcInputOrder) << "close typed ahead, after" << before << "of" << m_queue.size();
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
    // The window under it takes the keyboard once it goes, before it is
    // unmapped; not before it agrees to go (a box may refuse its close).
    const QMetaObject::Connection going
        = connect(target, &QWindow::visibleChanged, this, [this, target](bool visible) {
              if (!visible)
                  keyboardUnder(target);
          });
    QWindowSystemInterface::handleCloseEvent(target);
    QWindowSystemInterface::flushWindowSystemEvents();
    disconnect(going);
}

void XcbInputOrder::keyboardUnder(QWindow* box)
{
    // The window under it takes the keyboard first: the server hands the
    // keys typed once the box is unmapped and before the keyboard is given
    // back to no window.
    QWindow* under = box->transientParent();
    if (under && under->isVisible() && under->handle())
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(under->winId()),
                            XCB_CURRENT_TIME);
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
    m_queue.trySoon();
}

void XcbInputOrder::inputGoesOn()
{
    // The time held was the program's: waits for a window or for events
    // sent start anew.
    windowWaitEnds();
    m_queue.heldUp();
    m_answers.inputGoesOn();
    pumpSoon();
}

void XcbInputOrder::dropInputSoFar()
{
    const xcb_timestamp_t now = XcbServerTimeNow();
    if (now == XCB_CURRENT_TIME)
        return;
    m_dropped.dropUpTo(now);
    if (m_answers.dropKeptKeys() > 0)
        m_dropped.pressDropped();
    // Those sent again are dropped as they come back.
    m_queue.dropWaiting([this](const Waiting& w) {
        return w.isInput() ? m_dropped.drops(w.event)
                           : w.kind == Waiting::Kind::Close && m_dropped.dropsClose(w.time());
    });
    pumpSoon();
}

void XcbInputOrder::pump()
{
    if (m_queue.empty() || m_queue.travelling())
        return;
    Waiting& first = m_queue.first();
    switch (first.kind) {
    case Waiting::Kind::WindowManager:
        if (!m_windowManager.answered(first.question) && !first.until.hasExpired())
            return;
        m_queue.dropFirst();
        pumpSoon();
        return;
    case Waiting::Kind::Close: {
        if (m_answers.pending())
            return;
        const QPointer<QWindow> window = first.window;
        m_queue.dropFirst();
        close(window);
        pumpSoon();
        return;
    }
    case Waiting::Kind::Input:
        if (awaitsAnswers(first.event))
            return;
        break;
    }
    if (boxLoopEnding()) {
        waitForBoxLoop();
        return;
    }
    const XcbInputEvent event = first.event;
    bool drop = false;
    QWindow* target = event.isKey() ? keyboardWindow(event) : pointerWindow(event, drop);
    if (drop) {
        qCDebug(lcInputOrder) << "dropped, no window under" << event.type();
        m_queue.dropFirst();
        pumpSoon();
        return;
    }
    if (target) {
        windowWaitEnds();
    } else {
        if (!waitedForAWindow())
            return;
        // As with Qt alone: to the window the X server sent it to, or to
        // none when that one has gone.
        target = ProgramWindow(event.raw.event);
        qCDebug(lcInputOrder) << "no window took" << event.type() << event.raw.detail << "in time; as it came to"
                              << target;
        if (!target) {
            m_queue.dropFirst();
            pumpSoon();
            return;
        }
        first.event.asItCame = true;
    }
    if (event.isButtonPress())
        m_pressedIn = target;
    // The keys after one that only types into the box that has the keyboard
    // go with it, and come back to be read in one pass, as a burst typed
    // comes: Qt hands each on before it reads the next (a key that does more
    // than type is read once the one before it was handled), and the input
    // method has them at once, its answers landing where those of the keys
    // before them do.
    m_queue.send(target, [this, target](const XcbInputEvent& sent, const XcbInputEvent& next) {
        return !sent.asItCame && m_textKeys.onlyTypesInto(sent) && next.isKey() && keyboardWindow(next) == target;
    });
}

void XcbInputOrder::seeWindow(QWindow* window, QEvent::Type type)
{
    m_toCome.see(window, type);
    if (window->modality() != Qt::NonModal) {
        const int level = QThread::currentThread()->loopLevel();
        if (type == QEvent::Show) {
            m_boxShownAt[window] = level;
            // The opener opens the next box as the one gone returns, before
            // any loop turns: what comes after is the new box's once it is
            // up and active.
            if (m_boxGoneAt >= 0)
                boxLoopEnded();
        } else if (type == QEvent::Hide && m_boxShownAt.contains(window)) {
            const int shownAt = m_boxShownAt.take(window);
            if (level > shownAt) {
                m_boxGoneAt = m_boxGoneAt < 0 ? shownAt : std::min(m_boxGoneAt, shownAt);
                m_boxGoneUntil = QDeadlineTimer(BoxLoopEndMs);
            }
        }
    }
    if (type == QEvent::WindowUnblocked) {
        // The modal box that has the keyboard goes: it blocks the window
        // under it no longer and is not unmapped yet.
        QWindow* box = QGuiApplication::focusWindow();
        if (box && box->modality() != Qt::NonModal && box != QGuiApplication::modalWindow()
            && box->transientParent() == window)
            keyboardUnder(box);
    }
    if ((type == QEvent::WindowBlocked || type == QEvent::WindowUnblocked) && window->handle()) {
        const auto id = static_cast<xcb_window_t>(window->winId());
        if (type == QEvent::WindowBlocked)
            m_blockedTimes.blocked(id, m_lastTaken);
        else
            m_blockedTimes.unblocked(id, m_lastTaken);
    }
    // A window that may take the keyboard comes up: the window manager has
    // its time to give it.
    if (type == QEvent::Show && window->isTopLevel()
        && (window->type() == Qt::Window || window->type() == Qt::Dialog))
        windowWaitEnds();
    if (!m_queue.empty() && (type == QEvent::Expose || type == QEvent::Show || type == QEvent::Hide))
        pumpSoon();
}

bool XcbInputOrder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->isWindowType())
        seeWindow(static_cast<QWindow*>(watched), event->type());
    else if (event->type() == QEvent::ShowToParent && watched->isWidgetType())
        m_noWindowManager.shown(static_cast<QWidget*>(watched));
    return false;
}
