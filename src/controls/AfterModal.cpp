/*
 * Makes the opener's window active again, unless the opener is hidden, its window is already
 * active, or another visible window holds the activation.
 */
#include "controls/AfterModal.h"

#include <QApplication>
#include <QWidget>

void ActivateAfterModal(QWidget* opener)
{
    if (!opener || !opener->isVisible())
        return;
    QWidget* window = opener->window();
    QWidget* active = QApplication::activeWindow();
    if (active == window || (active && active->isVisible()))
        return;
    window->activateWindow();
    QApplication::setActiveWindow(window);
}
