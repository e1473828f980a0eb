#pragma once

class QPoint;
class QWidget;
class QWindow;

// The program's widget at that place of one of its windows (a place in the
// window's own coordinates, as a mouse event on the window gives it): the
// deepest child there, else the window's own widget; null for a window of
// no widget. What a press on the window reaches before any widget has it.
QWidget* WidgetAt(const QWindow* window, const QPoint& pos);
