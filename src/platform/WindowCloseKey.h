#pragma once

#include <QObject>

// Alt+F4 closes the window that has the keyboard, as a window manager's
// close does (the main window asks about the backup first, a dialog goes as
// by its close box), and is never F4. Where the window manager does not
// take the chord for itself (none runs, or it binds no such key) the
// program gets it, and under it every window's F4 would delete a record or
// a line. The chord is a shortcut of the window that has the keyboard: Qt
// offers a key press to the shortcuts before any window's key preview,
// grid or control sees it, and a press a shortcut takes goes nowhere else.
// Under a window manager that takes the chord the program never gets the
// press: only the window manager's close acts. Other function keys keep
// their modifiers. While one lives it serves the whole application.
class WindowCloseKey : public QObject {
public:
    WindowCloseKey();
    ~WindowCloseKey() override;

    // Whether a shortcut event's receiver is this chord's shortcut. What
    // the window's close does (an edit ending) is the close's to do, not
    // the shortcut's.
    static bool isCloseKey(const QObject* receiver);

protected:
    // Before the shortcuts are asked: the window that has the keyboard gets
    // the chord's shortcut, and no control takes the chord for itself.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
