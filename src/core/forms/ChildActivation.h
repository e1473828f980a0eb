#pragma once

class QMdiArea;
class QMdiSubWindow;

// Which child window comes forward when the active one closes: the window
// that opened (or last called up) the closing one while it is still open,
// else the one under it.

// Lets the area hand the activation on by stacking order (under the closing
// window) rather than by creation order.
void SetChildActivationOrder(QMdiArea* area);

// sub was opened or called up from opener: closing sub activates opener.
void RememberOpener(QMdiSubWindow* sub, QMdiSubWindow* opener);
