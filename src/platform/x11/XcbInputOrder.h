#pragma once

#include "platform/x11/BlockedTimes.h"
#include "platform/x11/CompositionEnd.h"
#include "platform/x11/DroppedInput.h"
#include "platform/x11/InputMethodAnswers.h"
#include "platform/x11/KeyboardClose.h"
#include "platform/x11/KeyboardMappingChange.h"
#include "platform/x11/NoWindowManager.h"
#include "platform/x11/StaleDeactivation.h"
#include "platform/x11/TextKeys.h"
#include "platform/x11/WindowManagerAnswer.h"
#include "platform/x11/WindowsToCome.h"
#include "platform/x11/XcbInputEvent.h"
#include "platform/x11/XcbInputQueue.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

// The X11 side of InputOrder: a filter on the X connection that sees every
// event of the keyboard and the mouse before Qt does, and decides when an
// event may go and to which window. What waits, and its way back to Qt, is
// its queue's (XcbInputQueue).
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
// made it active), a click to the window under it then. A window that
// never comes to take them (no window manager gives it the keyboard) is
// waited for a while once every window of the program's shown is on screen,
// longer while one it showed has not come there yet (a window manager held
// up has still to put it there: WindowsToCome); then they go on as with Qt
// alone, to the window the X server sent them to. With no window manager
// the program gives its new windows the keyboard itself (NoWindowManager),
// and, when one ends, the window that had it. They are sent
// again through the X server to that window, marked as sent and carrying
// their own modifiers and buttons (XcbInputQueue); the filter lets through
// those it sent. The first goes alone, or with the keys after it while
// each key before only types into the box that has the keyboard: those
// come back together and are read in one pass, as a burst is. Waiting events keep the order of the server's clock: a click
// a window manager held for itself comes late, with its own time.
//
// What the window manager does takes its place in the order too. Once it
// has taken a chord with Alt (Alt+F4, Alt+Tab), what comes after waits until
// it has acted on the chord, which its answer to a question asked then
// tells (WindowManagerAnswer), or for a while when it does not answer. Its
// close for the chord is done in the chord's place: the modal box up at
// that turn closes, as the keys typed ahead would find it. A close that it
// made for a click while a box blocked the window does nothing, whenever
// it arrives (BlockedTimes).
//
// A modal box that has the keyboard gives it to the window under it just
// before it goes, so that no key typed meanwhile falls between the two.
// Once it has gone, input waits until the box's own loop has returned: what
// its opener does next (where it leaves the focus, or the next box it
// opens) comes first, as it came before the keys typed after.
//
// While the program holds its input (InputHold), Qt keeps the X server's
// input events back and the order acts on nothing: it acts from timers and
// queued calls only, which the hold keeps back too, so no waiting event
// goes and no close is done. Once the hold ends, what Qt kept comes here in
// order and goes on as any input does. When the held step failed, the
// input made until then is dropped (DroppedInput), what waits here, what
// the input method's answers kept and what Qt kept alike; what comes after
// goes on to the message that says so.
class XcbInputOrder : public QObject, public QAbstractNativeEventFilter {
public:
    explicit XcbInputOrder(xcb_connection_t* connection);
    ~XcbInputOrder() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // The program's hold on input ended: what waits goes on.
    void inputGoesOn();
    // The input made up to now is dropped.
    void dropInputSoFar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Waiting = XcbInputQueue::Waiting;

    // Qt said `said` has the keyboard now: its input method flag made true
    // to the object that has it.
    static void inputMethodFlagFor(QObject* said);
    // True when the filter keeps the event from Qt.
    bool takeInput(const xcb_key_press_event_t& event);
    bool takeClose(const xcb_client_message_event_t& message);
    // The window manager took a chord: what comes after waits for it.
    void waitForWindowManager(uint64_t alt);
    // A close of `window` made by the chord of that Alt: in its place.
    bool closeInTheChordsPlace(uint64_t alt, QWindow* window, xcb_timestamp_t time);
    // `event` is the first in order (those sent after it may travel):
    // whether Qt reads it now. If not, it waits, first.
    bool toQtNow(const XcbInputEvent& event);
    bool wouldGoAstray(const XcbInputEvent& event);
    // Whether the input method's answers to keys before it are awaited.
    bool awaitsAnswers(const XcbInputEvent& event);
    // A modal box has gone and its own loop has not returned yet.
    bool boxLoopEnding();
    // Input goes on once it has, or its time is up.
    void waitForBoxLoop();
    void seeLoopsTurn();
    // The gone box's loop has returned, or another modal box came.
    void boxLoopEnded();
    void wait(const XcbInputEvent& event);
    // No window takes the first waiting event: whether it has waited its
    // time.
    bool waitedForAWindow();
    // An event found its window, or a window may take it now (one came up,
    // or the keyboard moved): a wait that comes next starts anew.
    void windowWaitEnds();

    // Sends the first waiting events once a window can take them.
    void pump();
    // Once what Qt is given now was handled.
    void pumpSoon();
    QWindow* keyboardWindow(const XcbInputEvent& event);
    // Null: later; `drop`: the place clicked is no window of the program's.
    QWindow* pointerWindow(const XcbInputEvent& event, bool& drop) const;
    void close(QWindow* window);
    // Before a modal box that has the keyboard goes.
    void keyboardUnder(QWindow* box);
    // A window's event: a box comes or goes, a window is blocked or free.
    void seeWindow(QWindow* window, QEvent::Type type);

    xcb_connection_t* m_connection;
    InputMethodAnswers m_answers;
    KeyboardClose m_keyboardClose;
    WindowManagerAnswer m_windowManager;
    BlockedTimes m_blockedTimes;
    TextKeys m_textKeys;
    KeyboardMappingChange m_mappingChange;
    CompositionEnd m_compositionEnd;
    StaleDeactivation m_staleDeactivation;
    XcbInputQueue m_queue;
    NoWindowManager m_noWindowManager;
    WindowsToCome m_toCome;
    DroppedInput m_dropped;
    uint64_t m_serial = 0;
    // The times of the last input event seen, and of the last one Qt took.
    xcb_timestamp_t m_lastSeen = XCB_CURRENT_TIME;
    xcb_timestamp_t m_lastTaken = XCB_CURRENT_TIME;
    // Where the last waiting button press went: what the button does until
    // it is let go goes there too, as X does.
    QPointer<QWindow> m_pressedIn;
    // The loop level at which each modal box came up; the level that a box
    // gone returns to, -1 when none is going, and until when; while input
    // waits for it, the event loops' turns are watched, and its time.
    QHash<const QObject*, int> m_boxShownAt;
    int m_boxGoneAt = -1;
    QDeadlineTimer m_boxGoneUntil;
    bool m_loopsWatched = false;
    QTimer m_boxLoopBound;
    // Since when input has waited for a window to take it, and since when
    // every window shown has been on screen while it waits.
    QElapsedTimer m_windowWait;
    QElapsedTimer m_allOnScreen;
};
