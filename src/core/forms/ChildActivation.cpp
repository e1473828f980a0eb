#include "core/forms/ChildActivation.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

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

}

void SetChildActivationOrder(QMdiArea* area)
{
    if (area)
        area->setActivationOrder(QMdiArea::StackingOrder);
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
