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
    // The window system's own showing and hiding (a box minimized and
    // restored) opens and closes nothing.
    if (event->spontaneous())
        return false;
    switch (event->type()) {
    case QEvent::Show:
        if (QWidget* modal = modalWindow(watched)) {
            QWidget* before = QApplication::activeWindow();
            if (before && before != modal)
                m_openedFrom.insert(modal, before);
        }
        break;
    case QEvent::Hide:
        if (modalWindow(watched)) {
            const QPointer<QWidget> before = m_openedFrom.take(watched);
            if (before && before->isVisible() && !before->isActiveWindow()
                && (!QApplication::activeWindow() || QApplication::activeWindow() == watched))
                before->activateWindow();
        }
        break;
    default:
        break;
    }
    return false;
}
