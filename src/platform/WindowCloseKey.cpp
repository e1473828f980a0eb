#include "platform/WindowCloseKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

namespace {
const QKeyCombination CloseChord(Qt::AltModifier, Qt::Key_F4);
const QLatin1String ShortcutName("WindowCloseKey");

// The window that has the keyboard, as Qt's shortcuts take it: an open
// pop-up (a drop-down, a menu), else the active window, else the widget
// window of the window system's focus.
QWidget* keyboardWindow()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const QWindow* focus = QGuiApplication::focusWindow();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (focus && top->windowHandle() == focus)
            return top;
    return nullptr;
}

void giveTheChord(QWidget* window)
{
    if (!window || window->findChild<QShortcut*>(ShortcutName, Qt::FindDirectChildrenOnly))
        return;
    auto* shortcut = new QShortcut(QKeySequence(CloseChord), window);
    shortcut->setObjectName(ShortcutName);
    // A held chord closes one window, as one press of the close box does.
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
}
}

WindowCloseKey::WindowCloseKey()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QCoreApplication::instance()->installEventFilter(this);
}

WindowCloseKey::~WindowCloseKey()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool WindowCloseKey::isCloseKey(const QObject* receiver)
{
    return qobject_cast<const QShortcut*>(receiver) && receiver->objectName() == ShortcutName;
}

bool WindowCloseKey::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride
        || static_cast<QKeyEvent*>(event)->keyCombination() != CloseChord)
        return false;
    giveTheChord(keyboardWindow());
    event->ignore();
    return true;
}
