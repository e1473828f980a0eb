#include "controls/FocusForTyping.h"

#include <QLineEdit>
#include <QWidget>

void FocusForTyping(QWidget* control)
{
    if (!control)
        return;
    QWidget* box = control;
    while (box->focusProxy())
        box = box->focusProxy();
    if (!box->hasFocus()) {
        // A shortcut's arrival: line edits and date boxes select their text.
        box->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->selectAll();
}
