#include "platform/ActivationAfterModal.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {
QWidget* modalWindow(QObject* o)
{
    if (!o->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(o);
    return w->isWindow() && w->isModal() ? w : nullptr;
}

// The window of `opener` becomes the active one at once, unless another
// visible window is active already.
void ActivateAfterModal(QWidget* opener)
{
    if (!opener || !opener->isVisible())
        return;
    QWidget* window = opener->window();
    QWidget* active = QApplication::activeWindow();
    if (active == window || (active && active->isVisible()))
        return;
    window->activateWindow();
    // Some platforms (the headless one among them) hand out no activation
    // after a modal window closes: the application takes it at once.
    QApplication::setActiveWindow(window);
}
}

ActivationAfterModal::ActivationAfterModal()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ActivationAfterModal::~ActivationAfterModal()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool ActivationAfterModal::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (watched == m_closed && m_closed && !m_closed->isVisible())
            ActivateAfterModal(m_closedFrom);
        break;
    case QEvent::Show:
        // The window system's own showing and hiding (a box minimized and
        // restored) opens and closes nothing.
        if (event->spontaneous())
            break;
        if (QWidget* modal = modalWindow(watched)) {
            QWidget* before = QApplication::activeWindow();
            if (before && before != modal)
                m_openedFrom.insert(modal, before);
        }
        break;
    case QEvent::Hide:
        if (event->spontaneous())
            break;
        if (QWidget* modal = modalWindow(watched)) {
            const QPointer<QWidget> before = m_openedFrom.take(watched);
            if (before) {
                m_closed = modal;
                m_closedFrom = before;
                ActivateAfterModal(before);
            }
        }
        break;
    default:
        break;
    }
    return false;
}
