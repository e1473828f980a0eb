/*
 * Decides whether the open modal window keeps input from a window, or from the widget, shortcut or
 * action an event goes to, by walking each window's chain of transient parents and parents.
 */
#include "platform/ModalBlocking.h"

#include <QAction>
#include <QGuiApplication>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

namespace {
const QWindow* up(const QWindow* w)
{
    // A transient parent, the window a dialog was opened over, wins over the plain parent.
    return w->transientParent() ? w->transientParent() : w->parent();
}

bool blockedBy(const QWindow* w, const QWindow* modal)
{
    if (!modal || !w || w == modal)
        return false;
    // Window-modal: w is blocked only when it lies on the modal window's own chain upward.
    if (modal->modality() == Qt::WindowModal) {
        for (const QWindow* p = up(modal); p; p = up(p))
            if (p == w)
                return true;
        return false;
    }
    // Application-modal: w stays free only when the modal window lies on w's chain upward.
    for (const QWindow* p = up(w); p; p = up(p))
        if (p == modal)
            return false;
    return true;
}

bool widgetBlocked(const QWidget* widget)
{
    const QWidget* window = widget ? widget->window() : nullptr;
    return window && BlockedByModal(window->windowHandle());
}
}

bool BlockedByModal(const QWindow* window)
{
    return blockedBy(window, QGuiApplication::modalWindow());
}

bool BlockedByModal(const QObject* receiver)
{
    if (!receiver || !QGuiApplication::modalWindow())
        return false;
    if (receiver->isWidgetType())
        return widgetBlocked(static_cast<const QWidget*>(receiver));
    if (const auto* shortcut = qobject_cast<const QShortcut*>(receiver))
        return shortcut->parent() && shortcut->parent()->isWidgetType()
               && widgetBlocked(static_cast<const QWidget*>(shortcut->parent()));
    if (const auto* action = qobject_cast<const QAction*>(receiver)) {
        // An action is blocked only when it has at least one widget and every one of them is
        // blocked; an action with no widgets is not.
        bool any = false;
        for (const QObject* o : action->associatedObjects()) {
            if (!o->isWidgetType())
                continue;
            if (!widgetBlocked(static_cast<const QWidget*>(o)))
                return false;
            any = true;
        }
        return any;
    }
    return false;
}
