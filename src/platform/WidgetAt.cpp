/*
 * Finds the top-level widget whose native window is the given one, then asks it for the child
 * under the point.
 */
#include "platform/WidgetAt.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

QWidget* WidgetAt(const QWindow* window, const QPoint& pos)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == window) {
            QWidget* child = top->childAt(pos);
            return child ? child : top;
        }
    }
    return nullptr;
}
