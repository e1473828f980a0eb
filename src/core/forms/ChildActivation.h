#pragma once

class QMdiArea;
class QMdiSubWindow;

// Which child window comes forward, and where its keyboard goes.
//
// When the active one closes, the window that opened (or last called up)
// the closing one comes forward while it is still open, else the one under
// it. When the active one is minimised, the one under it that is not
// minimised comes forward.
//
// Whichever way a child window becomes the active one (chosen from the
// window menu or the toolbar, clicked, the one above it closed or
// minimised, brought back, opened), it gets the keyboard in its control that
// had it last, or its first control. While it is the active one, no control
// of another child window takes the keyboard: an edit that ends as its
// window is left, say, does not take it back into a window behind the one
// the clerk chose. The window on top is the active one.

// Sets the rules up on the main window's area.
void ManageChildActivation(QMdiArea* area);

// Watches a child window of that area: minimised while active, it hands
// the activation on to the topmost child window that is not minimised (with
// none left, no child window is active and the area takes the keyboard, so
// that no key reaches a control that cannot be seen); active or brought
// back, it takes the keyboard.
void WatchChildWindow(QMdiSubWindow* sub);

// Gives the child window the keyboard in its control that had it last (or
// its first control) unless it has it there already; false when it cannot
// take it (minimised, not shown).
bool GiveChildKeyboard(QMdiSubWindow* sub);

// sub was opened or called up from opener: closing sub activates opener.
void RememberOpener(QMdiSubWindow* sub, QMdiSubWindow* opener);
