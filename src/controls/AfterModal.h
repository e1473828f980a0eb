#pragma once

class QWidget;

// After a modal pop-up has closed, the window that opened it is active again
// at once, so that the keys typed next reach its focus. The platform does
// this by itself, but not always before those keys: it may leave the hidden
// pop-up (or nothing) active, or hand the activation out only later.
void ActivateAfterModal(QWidget* opener);
