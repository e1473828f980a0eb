#include "core/forms/OpenEdit.h"

#include "platform/MenuKeyboard.h"
#include "platform/WidgetAt.h"
#include "platform/WindowCloseKey.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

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
            connect(qApp, &QApplication::focusChanged, created, &Watcher::focusChanged);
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
    void setPartOfEdit(QWidget* button)
    {
        if (!m_parts.contains(button))
            connect(button, &QObject::destroyed, this, [this, button] { m_parts.remove(button); });
        m_parts.insert(button);
    }

    bool end(const QWidget* form, bool checked)
    {
        if (m_ending)
            return true;
        QWidget* focus = editedFocus(form);
        if (!focus)
            return true;
        const OpenEdit::Ender ender = enderOf(focus);
        if (!ender)
            return true;
        m_ending = true;
        const bool ok = ender(checked);
        m_ending = false;
        return ok;
    }

private:
    // A menu taking the keyboard only borrows it from the control the clerk
    // is in (the control's edit stays open, a grid's too): the menu gives it
    // back as it closes.
    void focusChanged(QWidget* old, QWidget* now)
    {
        if (MenuHasKeyboard(now)) {
            if (old && !MenuHasKeyboard(old))
                m_lentToMenu = old;
        } else if (now) {
            m_lentToMenu = nullptr;
        }
    }

    // The control that has the keyboard, looking through a menu that
    // borrowed it.
    QWidget* keyboardControl() const
    {
        QWidget* focus = QApplication::focusWidget();
        return MenuHasKeyboard(focus) ? m_lentToMenu.data() : focus;
    }

    // Whether a command of form's window concerns the focus: the focus lies
    // in that window, or in a child window inside it (the main window's
    // toolbar and menu act on the child window being edited).
    static bool commands(const QWidget* form, const QWidget* focus)
    {
        if (!form)
            return true;
        const QWidget* w = windowOf(form);
        return w == windowOf(focus) || (w && w->isAncestorOf(focus));
    }

    // The focus in the window of `form`: the application's, or, while
    // another window is the active one (another program's, say), the widget
    // that gets the focus back when the window is active again. Its edit is
    // still open: the window losing the activation ended nothing.
    QWidget* editedFocus(const QWidget* form) const
    {
        QWidget* focus = keyboardControl();
        if (focus && commands(form, focus))
            return focus;
        if (!form || form->window()->isActiveWindow())
            return nullptr;
        QWidget* kept = form->window()->focusWidget();
        return kept && commands(form, kept) ? kept : nullptr;
    }

    // The ender of the control that owns the focus widget (a grid owns its
    // cell editor); none when the focus is in no such control.
    OpenEdit::Ender enderOf(QWidget* focus) const
    {
        for (QWidget* w = focus; w; w = w->parentWidget()) {
            const auto it = m_enders.constFind(w);
            if (it != m_enders.cend())
                return it.value();
            if (w->isWindow())
                break;
        }
        return {};
    }

protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Shortcut:
            return shortcut(obj, static_cast<QShortcutEvent*>(event));
        case QEvent::MouseButtonPress:
            if (obj->isWindowType())
                return childWindowPress(static_cast<QWindow*>(obj), static_cast<QMouseEvent*>(event));
            return buttonPress(obj, static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonDblClick:
            return buttonPress(obj, static_cast<QMouseEvent*>(event));
        case QEvent::Show:
            if (obj->isWidgetType() && static_cast<QWidget*>(obj)->isModal())
                ++m_modalsShown;
            return false;
        case QEvent::MouseButtonRelease:
            if (obj == m_swallowRelease) {
                m_swallowRelease = nullptr;
                return true;
            }
            return menuCommand(obj, menuActionAt(obj, static_cast<QMouseEvent*>(event)));
        case QEvent::KeyPress:
            return menuCommand(obj, menuActionFor(obj, static_cast<QKeyEvent*>(event)));
        case QEvent::Close:
            // Closing ends a grid's edit (its write happens) but skips a
            // box's check, so that a typed value never traps the clerk; a
            // value the grid cell itself refuses keeps the window open.
            if (obj->isWidgetType()) {
                auto* w = static_cast<QWidget*>(obj);
                if ((w->isWindow() || qobject_cast<QMdiSubWindow*>(w)) && !end(w, false)) {
                    event->ignore();
                    return true;
                }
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
    // the focus validation already, before the focus would move.) A menu
    // bar's access key that opens a menu is no command yet; one that names a
    // command of the bar itself is.
    bool shortcut(QObject* obj, QShortcutEvent* e)
    {
        // Alt+F4 and Ctrl+F4 end the edit as the window's close does, box
        // checks skipped, as the close box's.
        if (WindowCloseKey::isCloseKey(obj))
            return false;
        if (auto* b = qobject_cast<QAbstractButton*>(obj))
            return !end(b, false);
        if (auto* s = qobject_cast<QShortcut*>(obj))
            return !end(qobject_cast<QWidget*>(s->parent()), true);
        if (qobject_cast<QAction*>(obj))
            return !end(nullptr, true);
        if (auto* bar = qobject_cast<QMenuBar*>(obj)) {
            for (QAction* a : bar->actions())
                if (isCommand(a) && QKeySequence::mnemonic(a->text()) == e->key())
                    return menuCommand(bar, a);
        }
        return false;
    }

    static bool isCommand(const QAction* a)
    {
        return a && a->isEnabled() && a->isVisible() && !a->menu() && !a->isSeparator();
    }

    // The command a click in a menu or on the menu bar chooses.
    static QAction* menuActionAt(QObject* obj, QMouseEvent* e)
    {
        QAction* a = nullptr;
        if (auto* menu = qobject_cast<QMenu*>(obj))
            a = menu->actionAt(e->position().toPoint());
        else if (auto* bar = qobject_cast<QMenuBar*>(obj))
            a = bar->actionAt(e->position().toPoint());
        return e->button() == Qt::LeftButton && isCommand(a) ? a : nullptr;
    }

    // The command a key in an open menu chooses: Enter the highlighted one,
    // a letter the one command it is the access key of.
    static QAction* menuActionFor(QObject* obj, QKeyEvent* e)
    {
        auto* menu = qobject_cast<QMenu*>(obj);
        if (!menu || (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return nullptr;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            return isCommand(menu->activeAction()) ? menu->activeAction() : nullptr;
        if (e->text().isEmpty() || !e->text().at(0).isLetterOrNumber())
            return nullptr;
        const QKeySequence key(QKeyCombination(Qt::AltModifier, Qt::Key(e->text().at(0).toUpper().unicode())));
        QAction* found = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->isVisible() && QKeySequence::mnemonic(a->text()) == key) {
                if (found)
                    return nullptr;   // several: the key only moves the highlight
                found = a;
            }
        }
        return isCommand(found) ? found : nullptr;
    }

    // A command chosen in the menu while a control is being edited (by a
    // click, Enter or its access key, with the keyboard in the menu or not):
    // the menus close as for any command, the keyboard is back in the
    // control, the edit ends (unchecked, as the focus never left the control)
    // and the command runs only when the edit was taken. The edit's own menu
    // (its paste, say) acts within the edit. True: the event that chose it
    // has been dealt with.
    bool menuCommand(QObject* source, QAction* a)
    {
        const QPointer<QWidget> focus = keyboardControl();
        if (!a || m_ending || !focus || !enderOf(focus))
            return false;
        const QWidget* owner = qobject_cast<QMenu*>(source) ? static_cast<QWidget*>(source)->parentWidget() : nullptr;
        if (owner && (owner == focus || focus->isAncestorOf(owner)))
            return false;
        const QPointer<QAction> command(a);
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        // The menu bar opened by its access key keeps the keyboard once its
        // menu has closed.
        if (focus && qobject_cast<QMenuBar*>(QApplication::focusWidget()))
            focus->setFocus(Qt::MenuBarFocusReason);
        if (end(nullptr, false) && command)
            command->trigger();
        return true;
    }

    // A button that takes no focus acts on a click with the focus still in
    // the control being edited.
    bool buttonPress(QObject* obj, QMouseEvent* e)
    {
        auto* b = qobject_cast<QAbstractButton*>(obj);
        if (!b || e->button() != Qt::LeftButton || !b->isEnabled() || (b->focusPolicy() & Qt::ClickFocus)
            || m_parts.contains(b))
            return false;
        if (end(b, false))
            return false;
        m_swallowRelease = b;
        return true;
    }

    // A press into another child window than the one whose control is being
    // edited: a command of the child-window area. The edit ends first, as
    // before any command, before the press moves the focus and while its
    // own window is still the active one, so that where its end takes the
    // keyboard (a stop on to its fare) stays within that window and the
    // click then brings its own window forward as it would have. Refused,
    // or answered in a box or a picker that its end opened, the click does
    // nothing: the clerk is where the refusal or the answer left him.
    bool childWindowPress(QWindow* window, QMouseEvent* e)
    {
        if (m_ending || QApplication::activePopupWidget())
            return false;
        // Most presses come with no edit open in a child window: looked at
        // first, before the widget pressed is looked for.
        QWidget* focus = keyboardControl();
        const auto* edited = focus ? qobject_cast<const QMdiSubWindow*>(windowOf(focus)) : nullptr;
        if (!edited || !enderOf(focus))
            return false;
        const auto* pressed = qobject_cast<const QMdiSubWindow*>(windowOf(WidgetAt(window, e->position().toPoint())));
        if (!pressed || pressed == edited || pressed->mdiArea() != edited->mdiArea())
            return false;
        const int modals = m_modalsShown;
        if (end(edited, true) && m_modalsShown == modals)
            return false;
        // A button let go within the box's loop has been let go already.
        if (QGuiApplication::mouseButtons() & e->button())
            m_swallowRelease = window;
        return true;
    }

    QHash<QWidget*, OpenEdit::Ender> m_enders;
    QSet<QObject*> m_parts;
    QPointer<QObject> m_swallowRelease;
    QPointer<QWidget> m_lentToMenu;   // the control a menu has the keyboard from
    bool m_ending = false;
    int m_modalsShown = 0;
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

void setPartOfEdit(QWidget* button)
{
    Watcher::instance().setPartOfEdit(button);
}

bool end(const QWidget* form, bool checked)
{
    return Watcher::instance().end(form, checked);
}

}
