#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <optional>
#include <xcb/xcb.h>

// The X11 side of TypeAhead: a filter on the X connection that sees every
// key before Qt does.
//
// A key passes to Qt when it can land, and the keys after it wait until Qt
// has handled it (it may open a box, and Qt would drop the keys it had
// already read for the window under it). A key waits when keys wait before
// it, while the one before it is being handled, or when it would land in a
// window that a modal box blocks or that is hidden. Waiting keys go on, one
// at a time and in order, once a window that can take them has the
// keyboard: a modal box once it is active (when it is on screen and the
// window manager has not given it the keyboard, the program does), else
// the active window. They are sent again through the X server to that
// window, marked as sent, carrying their own modifiers; the filter lets
// through the one it sent.
class XcbTypeAhead : public QObject, public QAbstractNativeEventFilter {
public:
    explicit XcbTypeAhead(xcb_connection_t* connection);
    ~XcbTypeAhead() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether Qt would drop the key or hand it to a window that cannot take it.
    bool wouldGoAstray(const xcb_key_press_event_t& key) const;
    // The key just let through is being handled until the next pass of the
    // event loop (or of the loop of a box it opened).
    void handling();
    // Sends the next waiting key when a window can take it.
    void pump();
    void pumpSoon();
    QWindow* takingWindow();

    xcb_connection_t* m_connection;
    std::deque<xcb_key_press_event_t> m_waiting;
    // The key sent again and not yet back; one given up as lost.
    std::optional<xcb_key_press_event_t> m_sent;
    std::optional<xcb_key_press_event_t> m_late;
    bool m_handling = false;
    bool m_pumpPosted = false;
    // The modal box given the keyboard by the program, once each.
    QPointer<QWindow> m_focusGivenTo;
    // While keys wait: another try now and then, so that none waits on an
    // event that never comes; a key sent and not back within a while (its
    // window went) is given up.
    QTimer m_retry;
    QTimer m_sentLost;
};
