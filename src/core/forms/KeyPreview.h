#pragma once

#include "platform/KeyArgs.h"

#include <QList>

#include <functional>

class QWidget;

// A window that sees every key before its controls: the handler gets the
// key-down of whichever control of the window has the focus (dialogs opened
// from the window are windows of their own and are not seen). A handler that
// sets the key to 0 keeps it from the control; otherwise the control gets it
// as well. The preview ends with the window.
//
// claimed: key combinations (Qt key | modifiers) that the window takes for
// itself while one of its controls has the focus, before any shortcut of
// another window (the main window's menu) sees them; they reach the handler
// as key presses.
//
// focusing: keys that only give a box of the window the focus for typing
// (F3 to the period box). They end no edit first: the focus moving ends it,
// check included, as any move does, and a box that has the focus already
// keeps its edit.
using KeyPreviewHandler = std::function<void(KeyArgs& args)>;
void SetKeyPreview(QWidget* form, KeyPreviewHandler handler, QList<int> claimed = {},
                   QList<int> focusing = {});
