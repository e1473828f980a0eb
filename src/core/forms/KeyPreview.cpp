#include "core/forms/KeyPreview.h"

#include "core/forms/OpenEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {
// The keys that run a window's commands rather than edit: the function keys
// and the Alt combinations the window claims. (An access key ends the edit
// as its shortcut acts; an Alt combination nothing takes does nothing.)
bool isCommandKey(const QKeyEvent* e, const QList<int>& claimed)
{
    return (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12)
           || ((e->modifiers() & Qt::AltModifier) && claimed.contains(e->key() | int(e->modifiers())));
}

// Watches the application's key presses for one window. A key press goes
// first to the control that has the focus and then, while no one takes it,
// on to its parents as the same event; the preview acts on it once. A press
// counts as seen until its key is released outside the handler (a handler
// may wait on a message box while the key goes up).
class KeyPreviewFilter : public QObject {
public:
    KeyPreviewFilter(QWidget* form, KeyPreviewHandler handler, QList<int> claimed, QList<int> focusing)
        : QObject(form), m_form(form), m_handler(std::move(handler)), m_claimed(std::move(claimed)),
          m_focusing(std::move(focusing))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            if (m_depth == 0)
                m_seen = nullptr;
            return false;
        }
        const bool override = event->type() == QEvent::ShortcutOverride;
        if ((event->type() != QEvent::KeyPress && !override) || !m_form || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w != m_form && !m_form->isAncestorOf(w))
            return false;
        auto* e = static_cast<QKeyEvent*>(event);
        const int combination = e->key() | int(e->modifiers());
        if (override) {
            if (m_claimed.contains(combination))
                e->accept();   // no shortcut: the key comes as a key press
            return false;
        }
        if (e == m_seen && e->key() == m_seenKey && e->timestamp() == m_seenTime)
            return false;   // the same press on its way up
        m_seen = e;
        m_seenKey = e->key();
        m_seenTime = e->timestamp();
        KeyArgs args{winKeyCode(e), winShiftState(e)};
        if (args.keyCode == 0)
            return false;
        // A command key ends the edit under way first; a refused edit keeps
        // the key from the window and the control.
        if (isCommandKey(e, m_claimed) && !m_focusing.contains(combination) && !OpenEdit::end(m_form))
            return true;
        // The handler may open a box in whose loop the window goes, and this
        // preview with it.
        const QPointer<QObject> receiver(watched);
        const QPointer<KeyPreviewFilter> self(this);
        const KeyPreviewHandler handler = m_handler;
        ++m_depth;
        handler(args);
        if (!self) {
            // The window went with the key: it is spent.
            e->accept();
            return true;
        }
        --m_depth;
        if (!receiver) {
            // The control that had the key went, the window stays: the key
            // is spent, nothing may look at its receiver now, and no press
            // goes on up for the next one to be taken for.
            m_seen = nullptr;
            e->accept();
            return true;
        }
        // Keys handled meanwhile (in the loop of a box the handler opened,
        // the box gone) leave this press the one seen on its way up.
        m_seen = e;
        m_seenKey = e->key();
        m_seenTime = e->timestamp();
        return args.keyCode == 0;
    }

private:
    QPointer<QWidget> m_form;
    KeyPreviewHandler m_handler;
    QList<int> m_claimed;
    QList<int> m_focusing;
    const QKeyEvent* m_seen = nullptr;
    int m_seenKey = 0;
    quint64 m_seenTime = 0;
    int m_depth = 0;
};
}

void SetKeyPreview(QWidget* form, KeyPreviewHandler handler, QList<int> claimed, QList<int> focusing)
{
    if (form && handler)
        new KeyPreviewFilter(form, std::move(handler), std::move(claimed), std::move(focusing));
}
