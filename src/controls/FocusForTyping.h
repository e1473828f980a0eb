#pragma once

class QWidget;

// Gives a box the focus for typing, as F3 does: the date box, period box or
// text box (the control's innermost focus proxy) takes the focus with its
// text selected, so that the keys typed next replace it. A box that has the
// focus already selects its text again.
void FocusForTyping(QWidget* control);
