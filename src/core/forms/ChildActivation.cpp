#include "core/forms/ChildActivation.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace {

// Watches one child window: when it closes while active, the opener comes
// forward once the area has handed the activation on.
class OpenerLink : public QObject {
public:
    OpenerLink(QMdiSubWindow* sub, QMdiSubWindow* opener) : QObject(sub), m_sub(sub), m_opener(opener)
    {
        sub->installEventFilter(this);
    }
    void setOpener(QMdiSubWindow* opener) { m_opener = opener; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_sub)
            return false;
        if (event->type() == QEvent::Close) {
            m_wasActive = m_sub->mdiArea() && m_sub->mdiArea()->currentSubWindow() == m_sub;
        } else if (event->type() == QEvent::HideToParent) {
            // Sent after the hide itself, when the area has made its choice.
            QMdiArea* area = m_sub->mdiArea();
            if (m_wasActive && area && m_opener && m_opener != m_sub && m_opener->isVisible()
                && area->subWindowList().contains(m_opener.data()))
                area->setActiveSubWindow(m_opener);
            m_wasActive = false;
        }
        return false;
    }

private:
    QMdiSubWindow* m_sub;
    QPointer<QMdiSubWindow> m_opener;
    bool m_wasActive = false;
};

// The child window that holds the widget (or is it), in that area.
QMdiSubWindow* childWindowOf(const QMdiArea* area, QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub->mdiArea() == area ? sub : nullptr;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

// The keyboard of the area's child windows. Qt's child windows take the
// activation from whichever control takes the keyboard, and the window
// being left ends its edit as it loses the keyboard, with no control having
// it at that moment: a grid's edit ending then gives its grid the keyboard
// back (after a picker or a box, that is where it belongs), and the window
// left becomes the active one again, under the one the clerk chose. Here a
// control of a child window takes the keyboard only while its window is
// becoming or is the active one, or the clerk clicked into it; any other is
// turned to the active one's control, and so is the frame itself (pressed
// on its title bar, Qt leaves the keyboard there, where no key does
// anything). Each child window keeps the control that had its keyboard
// last; Qt's own choice as the window is brought back (the control it
// noted as the window was minimised) gives way to it.
class ChildKeyboard : public QObject {
public:
    explicit ChildKeyboard(QMdiArea* area) : QObject(area), m_area(area) { qApp->installEventFilter(this); }

    static ChildKeyboard* of(const QMdiArea* area)
    {
        if (area)
            for (QObject* child : area->children())
                if (auto* keyboard = dynamic_cast<ChildKeyboard*>(child))
                    return keyboard;
        return nullptr;
    }

    void watch(QMdiSubWindow* sub)
    {
        // After the area's own handling of the change.
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this, sub](Qt::WindowStates oldState, Qt::WindowStates newState) { stateChanged(sub, oldState, newState); });
        connect(sub, &QObject::destroyed, this, [this, sub] {
            m_keyboard.remove(sub);
            m_bringingBack.remove(sub);
        });
    }

    bool give(QMdiSubWindow* sub)
    {
        QWidget* form = sub ? sub->widget() : nullptr;
        if (!form || !sub->isVisible() || sub->isMinimized() || !form->isVisible())
            return false;
        QWidget* control = keyboardControl(sub);
        QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == control || control->isAncestorOf(focus)))
            return true;
        control->setFocus(Qt::OtherFocusReason);
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            // Sent before the window handles it: until it is back, the
            // focus moves inside it are Qt's.
            auto* sub = qobject_cast<QMdiSubWindow*>(watched);
            if (sub && sub->mdiArea() == m_area && !sub->isMinimized()
                && (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized))
                m_bringingBack.insert(sub);
        } else if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            return focusIn(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
        }
        return false;
    }

private:
    // True when the control may not have the keyboard: it has been turned
    // to the active child window's control (or to the area), and the
    // control never hears of it.
    bool focusIn(QWidget* w, Qt::FocusReason reason)
    {
        QMdiSubWindow* sub = childWindowOf(m_area, w);
        if (!sub)
            return false;
        // The clerk's click chooses the window (and the control clicked).
        if (reason == Qt::MouseFocusReason)
            m_pressed = sub;
        QMdiSubWindow* target = targetWindow();
        // The frame (pressed on its title bar, or Qt's last resort when it
        // finds no control) takes no keys: its control that had them does.
        if (w == sub && !sub->isMinimized())
            return turnTo(sub == target ? sub : target);
        if (sub != target)
            return turnTo(target);
        // Qt's own choice as the window is brought back is not the clerk's.
        if (w != sub && !m_bringingBack.contains(sub) && !sub->isMinimized())
            remember(sub, w);
        return false;
    }

    // Gives the window (none: the area) the keyboard in place of the
    // control that was taking it. Bounded: a control turned away that takes
    // the keyboard again as it loses it is let be after a few turns.
    bool turnTo(QMdiSubWindow* sub)
    {
        if (m_turning > 2)
            return false;
        ++m_turning;
        if (!give(sub))
            m_area->setFocus(Qt::OtherFocusReason);
        --m_turning;
        return true;
    }

    // The child window whose controls may have the keyboard: the one
    // becoming the active one (its state says so before the area has made
    // it its active one), else the one the clerk pressed, else the active
    // one; none while the active one is being left (closing).
    QMdiSubWindow* targetWindow() const
    {
        QMdiSubWindow* active = m_area->activeSubWindow();
        for (QMdiSubWindow* sub : m_area->subWindowList())
            if (sub != active && sub->isVisible() && (sub->windowState() & Qt::WindowActive))
                return sub;
        if (m_pressed && m_pressed != active && m_pressed->isVisible())
            return m_pressed;
        return active && (active->windowState() & Qt::WindowActive) ? active : nullptr;
    }

    void stateChanged(QMdiSubWindow* sub, Qt::WindowStates oldState, Qt::WindowStates newState)
    {
        if (!(oldState & Qt::WindowMinimized) && (newState & Qt::WindowMinimized)) {
            handOn(sub);
            return;
        }
        const bool activated = !(oldState & Qt::WindowActive) && (newState & Qt::WindowActive);
        const bool broughtBack = (oldState & Qt::WindowMinimized) && !(newState & Qt::WindowMinimized);
        // Brought back, the window is activated before Qt gives its noted
        // control the keyboard; this tells the end.
        if (broughtBack)
            m_bringingBack.remove(sub);
        if (activated)
            m_pressed = nullptr;
        if ((activated || broughtBack) && (newState & Qt::WindowActive))
            give(sub);
    }

    // Minimised, the area keeps the window active with its controls hidden,
    // and the keys would go nowhere: the activation goes on to the topmost
    // child window that is not minimised, which takes the keyboard as it
    // becomes the active one; with none, to the area.
    void handOn(QMdiSubWindow* sub)
    {
        if (m_area->currentSubWindow() != sub)
            return;
        const QList<QMdiSubWindow*> stack = m_area->subWindowList(QMdiArea::StackingOrder);
        for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
            if (*it != sub && (*it)->isVisible() && !(*it)->isMinimized()) {
                m_area->setActiveSubWindow(*it);
                return;
            }
        }
        m_area->setActiveSubWindow(nullptr);
        m_area->setFocus(Qt::OtherFocusReason);
    }

    // The control and those holding it: an edit that ends as the window
    // goes (a grid cell's, its editor deleted) leaves its grid.
    void remember(QMdiSubWindow* sub, QWidget* control)
    {
        QList<QPointer<QWidget>>& chain = m_keyboard[sub];
        chain.clear();
        for (QWidget* w = control; w && w != sub; w = w->parentWidget())
            chain.append(w);
    }

    QWidget* keyboardControl(QMdiSubWindow* sub) const
    {
        const auto takes = [sub](QWidget* w, bool hadIt) {
            return w && w->isVisible() && w->isEnabled() && sub->isAncestorOf(w)
                   && (hadIt || w->focusPolicy() != Qt::NoFocus);
        };
        const QList<QPointer<QWidget>> chain = m_keyboard.value(sub);
        for (qsizetype i = 0; i < chain.size(); ++i)
            if (takes(chain.at(i), i == 0))
                return chain.at(i);
        // Never had it: the control its own code chose, else the first.
        QWidget* form = sub->widget();
        if (takes(form->focusWidget(), true))
            return form->focusWidget();
        for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
            if (form->isAncestorOf(w) && takes(w, false) && (w->focusPolicy() & Qt::TabFocus))
                return w;
        return form;
    }

    QMdiArea* m_area;
    QHash<QMdiSubWindow*, QList<QPointer<QWidget>>> m_keyboard;
    QSet<QMdiSubWindow*> m_bringingBack;
    QPointer<QMdiSubWindow> m_pressed;
    int m_turning = 0;
};

}

void ManageChildActivation(QMdiArea* area)
{
    if (!area || ChildKeyboard::of(area))
        return;
    area->setActivationOrder(QMdiArea::StackingOrder);
    new ChildKeyboard(area);
}

void WatchChildWindow(QMdiSubWindow* sub)
{
    if (ChildKeyboard* keyboard = sub ? ChildKeyboard::of(sub->mdiArea()) : nullptr)
        keyboard->watch(sub);
}

bool GiveChildKeyboard(QMdiSubWindow* sub)
{
    ChildKeyboard* keyboard = sub ? ChildKeyboard::of(sub->mdiArea()) : nullptr;
    return keyboard && keyboard->give(sub);
}

void RememberOpener(QMdiSubWindow* sub, QMdiSubWindow* opener)
{
    if (!sub || !opener || sub == opener)
        return;
    for (QObject* child : sub->children()) {
        if (auto* link = dynamic_cast<OpenerLink*>(child)) {
            link->setOpener(opener);
            return;
        }
    }
    new OpenerLink(sub, opener);
}
