#include "controls/FocusValidation.h"

#include "platform/WidgetAt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

const char* const kCausesProperty = "causesValidation";

// The window a widget belongs to for validation: its top-level window or the
// MDI child window that holds it. Moves between windows are never checked.
QWidget* formOf(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p->isWindow() || qobject_cast<QMdiSubWindow*>(p))
            return p;
    }
    return nullptr;
}

QWidget* proxied(QWidget* w)
{
    while (w && w->focusProxy())
        w = w->focusProxy();
    return w;
}

class Validator : public QObject {
public:
    static Validator& instance()
    {
        static Validator* v = [] {
            auto* created = new Validator;
            qApp->installEventFilter(created);
            return created;
        }();
        return *v;
    }

    void setCheck(QWidget* w, std::function<bool()> check)
    {
        if (!m_checks.contains(w))
            connect(w, &QObject::destroyed, this, [this, w] { m_checks.remove(w); });
        m_checks.insert(w, std::move(check));
    }
    void removeCheck(QWidget* w) { m_checks.remove(w); }

    bool restoring() const { return m_restoring; }

    void moveFocus(QWidget* from, bool forward)
    {
        QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                      forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::sendEvent(from, &tab);
    }

protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return mousePress(obj, static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            if (obj->isWindowType() && m_swallowWindowRelease) {
                m_swallowWindowRelease = false;
                return true;
            }
            if (obj->isWidgetType() && obj == m_swallowRelease) {
                m_swallowRelease = nullptr;
                return true;
            }
            return false;
        case QEvent::KeyPress:
            return keyPress(obj, static_cast<QKeyEvent*>(event));
        case QEvent::Shortcut:
            if (obj->isWidgetType())
                return !allowMove(static_cast<QWidget*>(obj), /*exact=*/true);
            return false;
        case QEvent::FocusOut:
            return focusOut(obj, static_cast<QFocusEvent*>(event));
        default:
            return false;
        }
    }

private:
    // The registered widget that has the focus, if any.
    QWidget* checkedFocus() const
    {
        QWidget* f = QApplication::focusWidget();
        return (f && m_checks.contains(f)) ? f : nullptr;
    }

    // Whether the focus leaving `from` for `to` calls for the check.
    static bool leaves(QWidget* from, QWidget* to)
    {
        if (!to || to == from || from->isAncestorOf(to))
            return false;
        if (formOf(from) != formOf(to))
            return false;
        return FocusValidation::causesValidation(to);
    }

    // What a click on w acts on: the first widget from w up to its window
    // that takes the focus by click, or a button (which acts on a click even
    // when it takes no focus).
    static QWidget* clickTarget(QWidget* w)
    {
        for (QWidget* p = w; p; p = p->parentWidget()) {
            if (!p->isEnabled())
                return nullptr;
            if (qobject_cast<QAbstractButton*>(p))
                return p;
            if (p->focusPolicy() & Qt::ClickFocus) {
                QWidget* t = proxied(p);
                return (t->focusPolicy() & Qt::ClickFocus) ? t : nullptr;
            }
            if (p->isWindow())
                break;
        }
        return nullptr;
    }

    // The widget Tab or Shift+Tab would move to from `from`.
    static QWidget* tabTarget(QWidget* from, bool forward)
    {
        QWidget* form = formOf(from);
        QWidget* win = from->window();
        QWidget* w = from;
        for (int guard = 0; guard < 100000; ++guard) {
            w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
            if (!w || w == from)
                return nullptr;
            if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled()
                && w->isVisibleTo(win) && formOf(w) == form)
                return w;
        }
        return nullptr;
    }

    // Runs the check of the focused control when the focus would go to
    // `target`. exact: target is where the focus goes (or what acts);
    // otherwise it is the widget clicked. False when the move is refused.
    bool allowMove(QWidget* target, bool exact)
    {
        QWidget* from = checkedFocus();
        if (!from || m_checking)
            return true;
        if (from == m_passed)
            return true;
        QWidget* to = exact ? target : clickTarget(target);
        if (!leaves(from, to) || !FocusValidation::causesValidation(target))
            return true;
        return runCheck(from);
    }

    bool runCheck(QWidget* from)
    {
        const auto check = m_checks.value(from);
        if (!check)
            return true;
        QPointer<QWidget> guard(from);
        m_checking = true;
        const bool ok = check();
        m_checking = false;
        if (ok) {
            markPassed(from);
        } else if (guard && !guard->hasFocus()) {
            putBack(guard);
        }
        return ok;
    }

    // A move that passed its check is not checked again while the same
    // event is delivered (the focus-out that follows it).
    void markPassed(QWidget* from)
    {
        m_passed = from;
        QTimer::singleShot(0, this, [this] { m_passed = nullptr; });
    }

    void putBack(QWidget* w)
    {
        m_restoring = true;
        w->setFocus(Qt::OtherFocusReason);
        m_restoring = false;
    }

    bool mousePress(QObject* obj, QMouseEvent* e)
    {
        if (obj->isWindowType()) {
            // The press reaches the window before any widget moves the focus:
            // check here and swallow it when the move is refused.
            if (QApplication::activePopupWidget())
                return false;
            QWidget* w = WidgetAt(static_cast<QWindow*>(obj), e->position().toPoint());
            m_passed = nullptr;
            if (w && !allowMove(w, false)) {
                m_swallowWindowRelease = true;
                return true;
            }
            return false;
        }
        if (!obj->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(obj);
        if (m_swallowPress) {
            m_swallowPress = false;
            m_swallowRelease = w;
            return true;
        }
        // A press that moves no focus (a button that takes none) is checked
        // here; one that moved the focus was checked as the focus left.
        if (!allowMove(w, false)) {
            m_swallowRelease = w;
            return true;
        }
        return false;
    }

    bool keyPress(QObject* obj, QKeyEvent* e)
    {
        if (!obj->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(obj);
        if (w != QApplication::focusWidget())
            return false;
        m_passed = nullptr;
        const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
        if (!tab || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        if (!m_checks.contains(w))
            return false;
        const bool forward = e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier);
        QWidget* to = tabTarget(w, forward);
        if (!to)
            return false;
        return !allowMove(to, true);
    }

    bool focusOut(QObject* obj, QFocusEvent* e)
    {
        if (m_restoring || m_checking || !obj->isWidgetType())
            return false;
        auto* from = static_cast<QWidget*>(obj);
        if (!m_checks.contains(from))
            return false;
        switch (e->reason()) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            break;
        default:
            return false;   // another window, a pop-up or a menu took it
        }
        if (m_passed == from) {
            m_passed = nullptr;
            return false;
        }
        QWidget* to = QApplication::focusWidget();
        if (!from->isVisible() || !from->isEnabled() || !leaves(from, to))
            return false;
        m_checking = true;
        const bool ok = m_checks.value(from)();
        m_checking = false;
        if (ok)
            return false;
        // Put the focus back; a click that moved it must not act either (its
        // press follows at once, in the same delivery).
        if (e->reason() == Qt::MouseFocusReason) {
            m_swallowPress = true;
            QTimer::singleShot(0, this, [this] { m_swallowPress = false; });
        }
        putBack(from);
        return true;
    }

    QHash<QWidget*, std::function<bool()>> m_checks;
    QPointer<QWidget> m_passed;
    bool m_swallowPress = false;
    QPointer<QWidget> m_swallowRelease;
    bool m_swallowWindowRelease = false;
    bool m_checking = false;
    bool m_restoring = false;
};

}

namespace FocusValidation {

void setCausesValidation(QWidget* widget, bool causes)
{
    widget->setProperty(kCausesProperty, causes);
}

bool causesValidation(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kCausesProperty);
        if (v.isValid() && !v.toBool())
            return false;
        if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w))
            break;
    }
    return true;
}

void setCheck(QWidget* widget, std::function<bool()> check)
{
    Validator::instance().setCheck(widget, std::move(check));
}

void removeCheck(QWidget* widget)
{
    Validator::instance().removeCheck(widget);
}

void moveFocus(QWidget* from, bool forward)
{
    Validator::instance().moveFocus(from, forward);
}

bool restoring()
{
    return Validator::instance().restoring();
}

namespace {
bool windowReason(Qt::FocusReason r)
{
    return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason
           || r == Qt::MenuBarFocusReason;
}
}

bool FocusMoves::arrived(const QFocusEvent* e)
{
    if (restoring())
        return false;
    if (m_away) {
        m_away = false;
        return false;
    }
    return true;
}

bool FocusMoves::left(const QFocusEvent* e)
{
    if (restoring())
        return false;
    if (windowReason(e->reason())) {
        m_away = true;
        return false;
    }
    m_away = false;
    return true;
}

}
