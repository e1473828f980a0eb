#pragma once

class QObject;
class QWindow;

// Whether the modal window open now keeps input from `window`: an
// application-modal box blocks every window but itself and the windows
// opened over it, a window-modal one the windows it was opened over.
bool BlockedByModal(const QWindow* window);

// The same for what an event is delivered to: a widget (its window), a
// shortcut (its widget's) or an action (the windows of all its widgets).
bool BlockedByModal(const QObject* receiver);
