#pragma once

class QWidget;

// Whether the widget that has the keyboard is a menu that only borrows it
// from the control the clerk is in: a pop-up menu (or another pop-up window)
// the keys moved into, or the menu bar opened by its access key. Closing,
// the menu gives the keyboard back to that control, whose edit is still
// open.
bool MenuHasKeyboard(const QWidget* focus);
