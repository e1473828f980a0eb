#include "platform/x11/XcbInputOrder.h"

#include "platform/ModalBlocking.h"

#include <QApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

Q_LOGGING_CATEGORY(lcInputOrder, "tessara.inputorder", QtWarningMsg)

namespace {
constexpr uint8_t SentMark = 0x80;
// Enough for the keys of one burst.
constexpr size_t KeptLate = 64;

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
    : m_connection(connection), m_keyboardClose(connection), m_textKeys(connection)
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
        m_keyboardClose.seeFocusOut(*static_cast<const xcb_focus_out_event_t*>(message));
        return false;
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
        m_waiting.push_front(Waiting{event});
        QWindowSystemInterface::flushWindowSystemEvents();
        const bool stillFirst = !m_waiting.empty() && !m_waiting.front().close && !m_waiting.front().travelling
                                && m_waiting.front().event.serial == event.serial;
        if (!stillFirst) {
            // It went on from the box's loop.
            pumpSoon();
            return false;
        }
        m_waiting.pop_front();
    }
    if (awaitsAnswers(event) || wouldGoAstray(event)) {
        qCDebug(lcInputOrder) << "waits" << event.type() << event.raw.detail << "for" << ProgramWindow(event.raw.event);
        m_waiting.push_front(Waiting{event});
        m_retry.start();
        pumpSoon();
        return false;
    }
    if (event.isButtonPress())
        m_pressedIn = ProgramWindow(event.raw.event);
    if (event.isKey())
        m_answers.keyRead(event.raw.time, event.raw.detail, event.type() == XCB_KEY_PRESS,
                          m_textKeys.onlyTypesInto(event));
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

bool XcbInputOrder::wouldGoAstray(const XcbInputEvent& event) const
{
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
    if (event.isMotion() && place == m_waiting.end() && !m_waiting.empty() && !m_waiting.back().close
        && !m_waiting.back().travelling && m_waiting.back().event.isMotion())
        m_waiting.back().event = event;
    else
        m_waiting.insert(place, Waiting{event});
    if (!m_retry.isActive())
        m_retry.start();
    pumpSoon();
}

bool XcbInputOrder::takeClose(const xcb_client_message_event_t& message)
{
    if (!m_keyboardClose.isCloseRequest(message))
        return false;
    QWindow* window = ProgramWindow(message.window);
    // Anything else is Qt's: a close of a window that a box blocks (its
    // close button clicked) does nothing.
    if (!window || !BlockedByModal(window))
        return false;
    const std::optional<uint64_t> alt = m_keyboardClose.chordOf(message);
    if (!alt)
        return false;
    // Alt+F4 typed for the box before the window manager knew it: the box
    // closes in the chord's place, after the keys typed before it and before
    // those after (they may share its millisecond).
    auto place = std::find_if(m_waiting.begin(), m_waiting.end(),
                              [&](const Waiting& w) { return !w.close && w.event.serial == *alt; });
    place = place == m_waiting.end() ? m_waiting.begin() : std::next(place);
    qCDebug(lcInputOrder) << "close typed ahead, before" << (place - m_waiting.begin()) << "of" << m_waiting.size();
    Waiting close{XcbInputEvent{}, true};
    close.event.raw.time = message.data.data32[1];
    m_waiting.insert(place, close);
    pumpSoon();
    return true;
}

void XcbInputOrder::closeModalBox()
{
    if (QWindow* modal = QGuiApplication::modalWindow()) {
        QWindowSystemInterface::handleCloseEvent(modal);
        QWindowSystemInterface::flushWindowSystemEvents();
    }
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
    if (m_travelling > 0
        || (m_waiting.front().close ? m_answers.pending() : awaitsAnswers(m_waiting.front().event)))
        return;
    if (m_waiting.front().close) {
        m_waiting.pop_front();
        closeModalBox();
        pumpSoon();
        return;
    }
    XcbInputEvent event = m_waiting.front().event;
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
    if (event.isButtonPress())
        m_pressedIn = target;
    m_sentTo = target;
    m_sentFor.start();
    m_sentLost.start();
    // The keys after one that only types into the box that has the keyboard,
    // through the input method, go with it: their answers land where those
    // of the keys before them do, and the input method has them at once.
    for (auto w = m_waiting.begin(); w != m_waiting.end() && !w->close; ++w) {
        if (w != m_waiting.begin() && !(w->event.isKey() && keyboardWindow(w->event) == target))
            break;
        w->event.addressTo(target);
        w->travelling = true;
        ++m_travelling;
        qCDebug(lcInputOrder) << "goes" << w->event.type() << w->event.raw.detail << "to" << target;
        w->event.sendAgain(m_connection);
        QObject* box = m_textKeys.onlyTypesInto(w->event);
        if (!box || !m_answers.takesKeysOf(box))
            break;
    }
}

bool XcbInputOrder::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_waiting.empty() && watched->isWindowType()) {
        switch (event->type()) {
        case QEvent::Expose:
        case QEvent::Show:
        case QEvent::Hide:
            pumpSoon();
            break;
        default:
            break;
        }
    }
    return false;
}
