/*
 * Tells whether a menu bar or a pop-up window holds the keyboard.
 */
#include "platform/MenuKeyboard.h"

#include <QMenuBar>
#include <QWidget>

bool MenuHasKeyboard(const QWidget* focus)
{
    return focus && (qobject_cast<const QMenuBar*>(focus) || focus->window()->windowType() == Qt::Popup);
}
