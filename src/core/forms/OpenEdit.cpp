#include "core/forms/OpenEdit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace {

// The window a widget belongs to: its top-level window or the MDI child
// window that holds it.
const QWidget* windowOf(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->isWindow() || qobject_cast<const QMdiSubWindow*>(p))
            return p;
    return nullptr;
}

// Keeps the enders and watches the application for the commands that do not
// move the focus before they act.
class Watcher : public QObject {
public:
    static Watcher& instance()
    {
        static Watcher* w = [] {
            auto* created = new Watcher;
            qApp->installEventFilter(created);
            return created;
        }();
        return *w;
    }

    void setEnder(QWidget* w, OpenEdit::Ender ender)
    {
        if (!m_enders.contains(w))
            connect(w, &QObject::destroyed, this, [this, w] { m_enders.remove(w); });
        m_enders.insert(w, std::move(ender));
    }
    void removeEnder(QWidget* w) { m_enders.remove(w); }

    bool end(const QWidget* form, bool checked)
    {
        if (m_ending)
            return true;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || (form && windowOf(form) != windowOf(focus)))
            return true;
        // The control that owns the focus widget (a grid owns its cell editor).
        for (QWidget* w = focus; w; w = w->parentWidget()) {
            const auto it = m_enders.constFind(w);
            if (it != m_enders.cend()) {
                const OpenEdit::Ender ender = it.value();
                m_ending = true;
                const bool ok = ender(checked);
                m_ending = false;
                return ok;
            }
            if (w->isWindow())
                break;
        }
        return true;
    }

protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Shortcut:
            return shortcut(obj);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return buttonPress(obj, static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            if (obj == m_swallowRelease) {
                m_swallowRelease = nullptr;
                return true;
            }
            menuCommand(obj);
            return false;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                menuCommand(obj);
            return false;
        }
        case QEvent::Close:
            if (obj->isWidgetType()) {
                auto* w = static_cast<QWidget*>(obj);
                if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w))
                    end(w, false);
            }
            return false;
        default:
            return false;
        }
    }

private:
    // An access key, a window's shortcut or a menu command's key: the edit
    // ends first, and a refused edit keeps the command from acting.
    // (A button's access key and click run the control's own check through
    // the focus validation already, before the focus would move.)
    bool shortcut(QObject* obj)
    {
        if (auto* b = qobject_cast<QAbstractButton*>(obj))
            return !end(b, false);
        if (auto* s = qobject_cast<QShortcut*>(obj))
            return !end(s->parentWidget(), true);
        if (qobject_cast<QAction*>(obj))
            return !end(nullptr, true);
        return false;
    }

    // A command chosen in a menu: the edit ends, unchecked, as the focus
    // never left the control (a menu takes none).
    void menuCommand(QObject* obj)
    {
        auto* menu = qobject_cast<QMenu*>(obj);
        QAction* a = menu ? menu->activeAction() : nullptr;
        if (a && a->isEnabled() && !a->menu() && !a->isSeparator())
            end(nullptr, false);
    }

    // A button that takes no focus acts on a click with the focus still in
    // the control being edited.
    bool buttonPress(QObject* obj, QMouseEvent* e)
    {
        auto* b = qobject_cast<QAbstractButton*>(obj);
        if (!b || e->button() != Qt::LeftButton || !b->isEnabled() || (b->focusPolicy() & Qt::ClickFocus))
            return false;
        if (end(b, false))
            return false;
        m_swallowRelease = b;
        return true;
    }

    QHash<QWidget*, OpenEdit::Ender> m_enders;
    QPointer<QObject> m_swallowRelease;
    bool m_ending = false;
};

}

namespace OpenEdit {

void setEnder(QWidget* control, Ender ender)
{
    Watcher::instance().setEnder(control, std::move(ender));
}

void removeEnder(QWidget* control)
{
    Watcher::instance().removeEnder(control);
}

bool end(const QWidget* form, bool checked)
{
    return Watcher::instance().end(form, checked);
}

}
