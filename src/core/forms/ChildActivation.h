#pragma once

class QMdiArea;
class QMdiSubWindow;

// Which child window comes forward when the active one closes: the window
// that opened (or last called up) the closing one while it is still open,
// else the one under it. When the active one is minimised, the one under it
// that is not minimised comes forward.

// Lets the area hand the activation on by stacking order (under the closing
// window) rather than by creation order.
void SetChildActivationOrder(QMdiArea* area);

// sub was opened or called up from opener: closing sub activates opener.
void RememberOpener(QMdiSubWindow* sub, QMdiSubWindow* opener);

// sub, minimised while it is the active child window, hands the activation
// and the keyboard on to the topmost child window that is not minimised;
// with none left, no child window is active and the main window's area
// takes the keyboard, so that no key reaches a control that cannot be seen.
// Brought back, sub gives the keyboard back to its control that had it last.
void HandOnWhenMinimised(QMdiSubWindow* sub);
