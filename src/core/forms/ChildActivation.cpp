#include "core/forms/ChildActivation.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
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

// Watches one child window as it is minimised and brought back. Minimised,
// the area keeps it active with its controls hidden, and the keys would go
// nowhere: the keyboard goes on to another child window. The control of its
// own that had the keyboard last gets it back once the window is active
// again, in place of whatever the hiding left it with.
class MinimiseLink : public QObject {
public:
    explicit MinimiseLink(QMdiSubWindow* sub) : QObject(sub), m_sub(sub)
    {
        sub->installEventFilter(this);
        // Emitted once the area has handled the change.
        connect(sub, &QMdiSubWindow::windowStateChanged, this, &MinimiseLink::stateChanged);
        connect(qApp, &QApplication::focusChanged, this, &MinimiseLink::focusChanged);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Sent before the area hides the window's controls: from here until
        // the window is back, the focus moves inside it are the area's, not
        // the clerk's.
        if (watched == m_sub && event->type() == QEvent::WindowStateChange && m_sub->isMinimized()
            && !(static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized))
            m_givingBack = true;
        return false;
    }

private:
    // The control and those holding it: an edit that ends as the window
    // goes (a grid cell's, its editor deleted) leaves its grid.
    void focusChanged(QWidget*, QWidget* now)
    {
        QWidget* form = m_sub->widget();
        if (m_givingBack || !now || !form || !(now == form || form->isAncestorOf(now)))
            return;
        m_keyboard.clear();
        for (QWidget* w = now; w && w != m_sub; w = w->parentWidget())
            m_keyboard.append(w);
    }

    void stateChanged(Qt::WindowStates oldState, Qt::WindowStates newState)
    {
        if (!(oldState & Qt::WindowMinimized) && (newState & Qt::WindowMinimized)) {
            handOn();
            return;
        }
        if ((newState & Qt::WindowMinimized) || !m_givingBack)
            return;
        // Brought back, the area activates it before it shows its controls:
        // the control takes the keyboard once it can, within the restore.
        if (newState & Qt::WindowActive) {
            for (qsizetype i = 0; i < m_keyboard.size(); ++i) {
                QWidget* w = m_keyboard.at(i);
                if (w && w->isVisible() && w->isEnabled() && (i == 0 || w->focusPolicy() != Qt::NoFocus)) {
                    m_givingBack = false;
                    w->setFocus(Qt::OtherFocusReason);
                    return;
                }
            }
        }
        if (oldState & Qt::WindowMinimized)
            m_givingBack = false;
    }

    void handOn()
    {
        QMdiArea* area = m_sub->mdiArea();
        if (!area || area->currentSubWindow() != m_sub)
            return;
        const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
        for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
            if (*it != m_sub && (*it)->isVisible() && !(*it)->isMinimized()) {
                area->setActiveSubWindow(*it);
                return;
            }
        }
        area->setActiveSubWindow(nullptr);
        area->setFocus(Qt::OtherFocusReason);
    }

    QMdiSubWindow* m_sub;
    QList<QPointer<QWidget>> m_keyboard;
    bool m_givingBack = false;
};

}

void SetChildActivationOrder(QMdiArea* area)
{
    if (area)
        area->setActivationOrder(QMdiArea::StackingOrder);
}

void HandOnWhenMinimised(QMdiSubWindow* sub)
{
    if (sub)
        new MinimiseLink(sub);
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
