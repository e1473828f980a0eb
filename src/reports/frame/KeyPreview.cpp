#include "reports/frame/KeyPreview.h"

#include "app/forms/OpenEdit.h"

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
        auto* e = static_cast<QKeyEvent*>(event);
        if (w != m_window && !m_window->isAncestorOf(w))
            return false;
        // A function key runs a command: the edit under way ends first.
        if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12 && !OpenEdit::end(m_window))
            return true;
        m_handler(e);
    }
    return false;
}
