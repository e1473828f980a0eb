#pragma once

// The queued calls of the program's thread (queued signals, calls made
// with Qt::QueuedConnection, zero-time single shots, D-Bus replies: Qt's
// posted QEvent::MetaCall events) kept out of Qt's posted events while a
// step holds the program (InputHold), and put back where they were, ahead
// of everything posted later, once the hold ends. Serving the windows runs
// Qt's posted events, which a repaint needs; a queued call run then would
// act in the middle of the step (a statement run inside a write that waits
// for a lock). Qt keeps its posted events in a list of its own, reached
// through its private interface: built, like the rest of x11/, for the Qt
// it was written for only.
class HeldCalls {
public:
    // Before the windows are served: the queued calls posted until now are
    // kept back, and so are those posted until Qt hands out its posted
    // events next.
    static void holdBack();
    // The hold ended: what was kept back goes on, in order, as if it had
    // never left. A call whose receiver was destroyed meanwhile is dropped.
    static void letGo();
};
