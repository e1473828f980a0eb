#include "app/forms/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {
// Watches the application's key presses for one window. A key press that
// the control leaves alone travels on to its parents (or is handed on by the
// control) as the same event; the preview acts on it once, until the key's
// release.
class KeyPreviewFilter : public QObject {
public:
    KeyPreviewFilter(QWidget* form, KeyPreviewHandler handler)
        : QObject(form), m_form(form), m_handler(std::move(handler))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            m_last = nullptr;   // the next press is a new one
            return false;
        }
        if (event->type() != QEvent::KeyPress || !m_form || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w != m_form && !m_form->isAncestorOf(w))
            return false;
        auto* e = static_cast<QKeyEvent*>(event);
        if (e == m_last && e->timestamp() == m_lastTime && e->key() == m_lastKey)
            return false;   // the same press again, on its way through the window
        m_last = e;
        m_lastTime = e->timestamp();
        m_lastKey = e->key();
        KeyArgs args{winKeyCode(e), winShiftState(e)};
        if (args.keyCode == 0)
            return false;
        m_handler(args);
        return args.keyCode == 0;
    }

private:
    QPointer<QWidget> m_form;
    KeyPreviewHandler m_handler;
    const QKeyEvent* m_last = nullptr;
    quint64 m_lastTime = 0;
    int m_lastKey = 0;
};
}

void SetKeyPreview(QWidget* form, KeyPreviewHandler handler)
{
    if (form && handler)
        new KeyPreviewFilter(form, std::move(handler));
}
