#include "reports/frame/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    // A key goes first to the focus widget and then, unhandled, up to its
    // parents: take it once, on its first delivery. (A handler may open a
    // modal window while the key is still on its way; the focus is back on
    // the control when it goes on.)
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && watched == QApplication::focusWidget()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w == m_window || m_window->isAncestorOf(w))
            m_handler(static_cast<QKeyEvent*>(event));
    }
    return false;
}
