#include "platform/ImmediateAccessKeys.h"

#include "platform/AltKeyText.h"
#include "platform/ModalBlocking.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>

namespace {
bool canClick(const QAbstractButton* b)
{
    // A button held down by the mouse finishes as Qt would.
    return b && b->isEnabled() && b->isVisible() && !b->isDown();
}

void clickNow(QAbstractButton* b)
{
    // As Qt's delayed click does, a check box or option takes the focus.
    if (b->isCheckable() && (b->focusPolicy() & Qt::ClickFocus))
        b->setFocus(Qt::ShortcutFocusReason);
    b->click();
}

// The button of the message box whose access key is the letter typed
// without Alt (as the box itself takes it); none for any other key.
QAbstractButton* letterButton(const QMessageBox* box, const QKeyEvent* e)
{
    if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        return nullptr;
    for (QAbstractButton* b : box->buttons()) {
        const QKeySequence key = b->shortcut();
        if (!key.isEmpty() && key[0].key() == e->key())
            return b;
    }
    return nullptr;
}

bool isAccessKey(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Shortcut)
        return qobject_cast<QAbstractButton*>(watched);
    if (event->type() == QEvent::KeyPress)
        return qobject_cast<QMessageBox*>(watched);
    return false;
}
}

ImmediateAccessKeys::ImmediateAccessKeys()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ImmediateAccessKeys::~ImmediateAccessKeys()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool ImmediateAccessKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Qt matches a shortcut against the active window, which the window
    // system may not yet have moved to a modal box just opened: a shortcut
    // of a window the box blocks (its 닫기) would act under the box.
    if (event->type() == QEvent::Shortcut && BlockedByModal(watched))
        return true;
    DropAltKeyText(watched, event);
    // The object's own filters run after the application's, this one's
    // included: the click is left to the clicker on the object.
    if (isAccessKey(watched, event))
        watched->installEventFilter(&m_clicker);
    return false;
}

bool ImmediateAccessKeys::Clicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        auto* b = qobject_cast<QAbstractButton*>(watched);
        const auto* se = static_cast<QShortcutEvent*>(event);
        // Two buttons sharing a letter: Qt moves the focus between them.
        if (!canClick(b) || se->isAmbiguous() || se->key() != b->shortcut())
            return false;
        clickNow(b);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* box = qobject_cast<QMessageBox*>(watched);
        QAbstractButton* b = box ? letterButton(box, static_cast<QKeyEvent*>(event)) : nullptr;
        if (!canClick(b))
            return false;
        clickNow(b);
        event->accept();
        return true;
    }
    return false;
}
