#include "platform/WindowCloseKey.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

namespace {
enum class Closes { Nothing, Window, ChildWindow };

const QLatin1String WindowShortcutName("WindowCloseKey");
const QLatin1String ChildShortcutName("ChildWindowCloseKey");

// What F4 pressed with these modifiers closes: with Alt the window, whatever
// else is held, so that no chord with Alt is ever F4.
Closes closesOf(QKeyCombination chord)
{
    if (chord.key() != Qt::Key_F4)
        return Closes::Nothing;
    const Qt::KeyboardModifiers held = chord.keyboardModifiers();
    if (held & Qt::AltModifier)
        return Closes::Window;
    if (held & Qt::ControlModifier)
        return Closes::ChildWindow;
    return Closes::Nothing;
}

// Every chord of F4 that closes `what`.
QList<QKeySequence> chordsThatClose(Closes what)
{
    QList<QKeySequence> chords;
    for (int bits = 0; bits < 16; ++bits) {
        Qt::KeyboardModifiers held;
        held.setFlag(Qt::ShiftModifier, bits & 1);
        held.setFlag(Qt::ControlModifier, bits & 2);
        held.setFlag(Qt::AltModifier, bits & 4);
        held.setFlag(Qt::MetaModifier, bits & 8);
        const QKeyCombination chord(held, Qt::Key_F4);
        if (closesOf(chord) == what)
            chords << QKeySequence(chord);
    }
    return chords;
}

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

// Ctrl+F4: the active child window of a window that holds child windows,
// by the same close as its close box; a window without any closes itself.
void closeChildWindow(QWidget* window)
{
    if (const auto* area = window->findChild<QMdiArea*>()) {
        if (QMdiSubWindow* child = area->activeSubWindow())
            child->close();
        return;
    }
    window->close();
}

void addShortcut(QWidget* window, const QLatin1String& name, Closes what, void (*close)(QWidget*))
{
    auto* shortcut = new QShortcut(window);
    shortcut->setObjectName(name);
    shortcut->setKeys(chordsThatClose(what));
    // A held chord closes one window, as one press of the close box does.
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, window, [window, close] { close(window); });
}

// Any other action of the window lets go of the chords: a child window's
// menu binds Ctrl+F4 to its close under some keyboard schemes, and a chord
// bound twice is ambiguous, so that neither acts.
void takeTheChordsFromActions(QWidget* window)
{
    const auto isChord = [](const QKeySequence& k) { return k.count() == 1 && closesOf(k[0]) != Closes::Nothing; };
    for (QAction* action : window->findChildren<QAction*>()) {
        QList<QKeySequence> keys = action->shortcuts();
        if (keys.removeIf(isChord))
            action->setShortcuts(keys);
    }
}

void giveTheChords(QWidget* window)
{
    if (!window)
        return;
    // Child windows come and go: their actions are looked at every time.
    takeTheChordsFromActions(window);
    if (window->findChild<QShortcut*>(WindowShortcutName, Qt::FindDirectChildrenOnly))
        return;
    addShortcut(window, WindowShortcutName, Closes::Window, [](QWidget* w) { w->close(); });
    addShortcut(window, ChildShortcutName, Closes::ChildWindow, closeChildWindow);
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
    return qobject_cast<const QShortcut*>(receiver)
           && (receiver->objectName() == WindowShortcutName || receiver->objectName() == ChildShortcutName);
}

bool WindowCloseKey::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride
        || closesOf(static_cast<QKeyEvent*>(event)->keyCombination()) == Closes::Nothing)
        return false;
    giveTheChords(keyboardWindow());
    event->ignore();
    return true;
}
