#pragma once

#include <functional>

class QWidget;

// An edit still open in a control (a grid cell being typed, a text box the
// caret is in) ends before a command of its window runs: exactly as leaving
// the control would end it, so that the grid's write happens and the box's
// formatting and check run, even when the command came by a key or an
// access key that never moved the focus.
//
// The command path calls end() once for every command: the window's key
// preview (function keys, the Alt combinations it claims), shortcuts and
// access keys, a click on a button that takes no focus, the main menu, and a
// window's close.
namespace OpenEdit {

// How a control's open edit ends. checked: the control runs its own check
// (a close passes false: the window goes whatever was typed). False when the
// edit was refused: the control has said why and keeps the focus.
using Ender = std::function<bool(bool checked)>;
void setEnder(QWidget* control, Ender ender);
void removeEnder(QWidget* control);

// A button that is part of the edited control itself (a date box's
// calendar button): a click on it is no command, and the edit goes on.
void setPartOfEdit(QWidget* button);

// Ends the open edit of the control that has the focus when it lies in the
// window of `form` (its top-level window or MDI child window; any window for
// nullptr). False when the edit was refused: the command must not run.
bool end(const QWidget* form, bool checked = true);

}
