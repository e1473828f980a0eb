#include "platform/x11/XcbTypeAhead.h"

#include "platform/KeyboardFocus.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWidget>

Q_LOGGING_CATEGORY(lcTypeAhead, "tessara.typeahead", QtWarningMsg)

namespace {
// The bit X sets in the type of an event sent by a client.
constexpr uint8_t SentMark = 0x80;

QWindow* windowOf(xcb_window_t id)
{
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && static_cast<xcb_window_t>(w->winId()) == id)
            return w;
    return nullptr;
}

// Whether `modal` keeps the keys from `w`: an application-modal box blocks
// every window but itself and the windows opened over it, a window-modal
// one the windows it was opened over.
bool blockedBy(const QWindow* w, const QWindow* modal)
{
    if (!modal || !w || w == modal)
        return false;
    auto up = [](const QWindow* x) { return x->transientParent() ? x->transientParent() : x->parent(); };
    if (modal->modality() == Qt::WindowModal) {
        for (const QWindow* p = up(modal); p; p = up(p))
            if (p == w)
                return true;
        return false;
    }
    for (const QWindow* p = up(w); p; p = up(p))
        if (p == modal)
            return false;
    return true;
}

// A pop-up (a menu, a drop-down's list) takes the keyboard by a grab, and Qt
// hands it every key whichever window they name.
QWindow* openPopup()
{
    QWidget* popup = QApplication::activePopupWidget();
    return popup ? popup->windowHandle() : nullptr;
}

bool sameKey(const xcb_key_press_event_t& a, const xcb_key_press_event_t& b)
{
    return (a.response_type & ~SentMark) == (b.response_type & ~SentMark) && a.detail == b.detail
        && a.time == b.time && a.state == b.state && a.event == b.event;
}
}

XcbTypeAhead::XcbTypeAhead(xcb_connection_t* connection) : m_connection(connection)
{
    m_retry.setInterval(50);
    connect(&m_retry, &QTimer::timeout, this, &XcbTypeAhead::pump);
    m_sentLost.setSingleShot(true);
    m_sentLost.setInterval(1000);
    connect(&m_sentLost, &QTimer::timeout, this, [this] {
        // Sent to a window that went before the key reached it: the keys
        // after it go on. Should it come back after all, it is still ours.
        m_late = m_sent;
        m_sent.reset();
        pump();
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &XcbTypeAhead::pumpSoon);
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
}

XcbTypeAhead::~XcbTypeAhead()
{
    qApp->removeNativeEventFilter(this);
    qApp->removeEventFilter(this);
}

bool XcbTypeAhead::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & ~SentMark;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    xcb_key_press_event_t key = *static_cast<const xcb_key_press_event_t*>(message);
    const bool sent = event->response_type & SentMark;
    const bool ours = sent && m_sent && sameKey(key, *m_sent);
    const bool late = sent && !ours && m_late && sameKey(key, *m_late);
    key.response_type = type;
    if (late) {
        // Back after its turn: Qt's, as it comes.
        m_late.reset();
        return false;
    }
    if (ours) {
        m_sent.reset();
        m_sentLost.stop();
        if (wouldGoAstray(key)) {
            // The keyboard moved on while it travelled: it waits again, first.
            m_waiting.push_front(key);
            m_retry.start();
            pumpSoon();
            return true;
        }
        handling();
        return false;
    }
    if (m_waiting.empty() && !m_sent && !m_handling && !wouldGoAstray(key)) {
        handling();
        return false;
    }
    qCDebug(lcTypeAhead) << "waits" << type << key.detail << "for" << windowOf(key.event);
    m_waiting.push_back(key);
    if (!m_retry.isActive())
        m_retry.start();
    pumpSoon();
    return true;
}

bool XcbTypeAhead::wouldGoAstray(const xcb_key_press_event_t& key) const
{
    if (openPopup())
        return false;
    QWindow* w = QGuiApplication::focusWindow();
    if (!w)
        w = windowOf(key.event);
    return !w || !w->isVisible() || blockedBy(w, QGuiApplication::modalWindow());
}

void XcbTypeAhead::handling()
{
    m_handling = true;
    // Twice through the queue of posted events: what the key's handling set
    // going at once (a box opened from a zero-delay call) runs before the
    // next key.
    QMetaObject::invokeMethod(this, [this] {
        QMetaObject::invokeMethod(this, [this] {
            m_handling = false;
            pump();
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

QWindow* XcbTypeAhead::takingWindow()
{
    if (QWindow* popup = openPopup())
        return popup;
    QWindow* modal = QGuiApplication::modalWindow();
    QWindow* focus = QGuiApplication::focusWindow();
    if (focus && focus->isVisible() && !blockedBy(focus, modal))
        return focus;
    if (modal) {
        // On screen and the window manager has not given it the keyboard
        // (yet): the program does, once.
        if (modal->isExposed() && m_focusGivenTo != modal) {
            m_focusGivenTo = modal;
            qCDebug(lcTypeAhead) << "keyboard given to" << modal;
            GiveKeyboardTo(modal);
        }
        return nullptr;
    }
    // No window has the keyboard as Qt sees it: the window the key was typed
    // for takes it, as Qt would give it.
    QWindow* own = windowOf(m_waiting.front().event);
    return own && own->isVisible() ? own : nullptr;
}

void XcbTypeAhead::pumpSoon()
{
    if (m_pumpPosted)
        return;
    m_pumpPosted = true;
    QMetaObject::invokeMethod(this, [this] {
        m_pumpPosted = false;
        pump();
    }, Qt::QueuedConnection);
}

void XcbTypeAhead::pump()
{
    if (m_waiting.empty()) {
        m_retry.stop();
        return;
    }
    if (m_handling || m_sent)
        return;
    QWindow* target = takingWindow();
    if (!target)
        return;
    xcb_key_press_event_t key = m_waiting.front();
    m_waiting.pop_front();
    key.event = static_cast<xcb_window_t>(target->winId());
    key.child = XCB_NONE;
    m_sent = key;
    qCDebug(lcTypeAhead) << "goes" << key.response_type << key.detail << "to" << target;
    // To the program's own window, for the program alone (an empty mask);
    // Qt reads a sent key with the modifiers it carries.
    xcb_send_event(m_connection, false, key.event, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&key));
    xcb_flush(m_connection);
    m_sentLost.start();
}

bool XcbTypeAhead::eventFilter(QObject* watched, QEvent* event)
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
