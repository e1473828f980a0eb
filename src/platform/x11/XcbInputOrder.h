#pragma once

#include "platform/x11/InputMethodAnswers.h"
#include "platform/x11/KeyboardClose.h"
#include "platform/x11/TextKeys.h"
#include "platform/x11/XcbInputEvent.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <deque>

// The X11 side of InputOrder: a filter on the X connection that sees every
// event of the keyboard and the mouse before Qt does.
//
// An event goes to Qt as it comes when it can land. Before Qt reads it,
// Qt hands on what it has read before (a key that opens a box has its box
// up), so Qt reads a burst as it comes. An event waits, and every input
// event after it waits behind it, when:
// - the input method has not answered a key before it (for a key: a key
//   that may do more than type into the box that has the keyboard, so that
//   a burst of letters goes to the input method as it comes, as with Qt
//   alone), unless it has answered nothing for its time-out;
// - a key would land in a window that a modal box blocks, or a hidden one;
// - a click would land in a window that a modal box blocks while the box
//   has not got the keyboard yet (it is about to appear where the clerk
//   clicked).
// Waiting events go on in order once a window can take them: a key to the
// window that has the keyboard (a modal box once the window manager has
// made it active), a click to the window under it then. They are sent
// again through the X server to that window, marked as sent and carrying
// their own modifiers and buttons; the filter lets through those it sent.
// The first goes alone, or with the keys after it while each key before
// only types, through the input method, into the box that has the
// keyboard: those come back together and are read in one pass, as a burst
// is. Waiting events keep the order
// of the server's clock: a click a window manager held for itself comes
// late, with its own time. A window manager's close of a window that a
// modal box blocks, made with Alt+F4 typed before the box was up, closes
// the box in its turn.
class XcbInputOrder : public QObject, public QAbstractNativeEventFilter {
public:
    explicit XcbInputOrder(xcb_connection_t* connection);
    ~XcbInputOrder() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A place in the order: an input event, or a close typed ahead.
    struct Waiting {
        XcbInputEvent event;
        bool close = false;
        // Sent again and not yet back.
        bool travelling = false;
        // When it was made, by the server's clock.
        xcb_timestamp_t time() const { return event.raw.time; }
    };

    // True when the filter keeps the event from Qt.
    bool takeInput(const xcb_key_press_event_t& event);
    bool takeClose(const xcb_client_message_event_t& message);
    // `event` is the first in order (those sent after it may travel):
    // whether Qt reads it now. If not, it waits, first.
    bool toQtNow(const XcbInputEvent& event);
    bool wouldGoAstray(const XcbInputEvent& event) const;
    // Whether the input method's answers to keys before it are awaited.
    bool awaitsAnswers(const XcbInputEvent& event);
    void wait(const XcbInputEvent& event);

    // Sends the first waiting events once a window can take them.
    void pump();
    void pumpSoon();
    QWindow* keyboardWindow(const XcbInputEvent& event);
    // Null: later; `drop`: the place clicked is no window of the program's.
    QWindow* pointerWindow(const XcbInputEvent& event, bool& drop) const;
    void closeModalBox();

    xcb_connection_t* m_connection;
    InputMethodAnswers m_answers;
    KeyboardClose m_keyboardClose;
    TextKeys m_textKeys;
    // In order, those sent again among them.
    std::deque<Waiting> m_waiting;
    int m_travelling = 0;
    uint64_t m_serial = 0;
    // Where those travelling were sent, and since when; those given up as
    // lost.
    QPointer<QWindow> m_sentTo;
    QElapsedTimer m_sentFor;
    std::deque<XcbInputEvent> m_late;
    bool m_pumpPosted = false;
    // Where the last waiting button press went: what the button does until
    // it is let go goes there too, as X does.
    QPointer<QWindow> m_pressedIn;
    // While events wait: another try now and then, so that none waits on an
    // event that never comes; an event sent and not back (its window went)
    // is given up.
    QTimer m_retry;
    QTimer m_sentLost;
};
