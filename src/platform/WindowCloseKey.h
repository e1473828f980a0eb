#pragma once

#include <QObject>

// F4 with Alt closes the window that has the keyboard, as a window
// manager's close does (the main window asks about the backup first, a
// dialog goes as by its close box). F4 with Ctrl (and no Alt) closes the
// active child window of the main window, as its close box does; in a
// window without child windows (a dialog, a message box, a drop-down) it
// closes that window, as Alt+F4 does, and in the main window with no child
// window open it does nothing. Neither is ever F4, whose command in every
// window deletes a record or a line; Shift+F4 is F4 as the windows define
// it. Where the window manager does not take Alt+F4 for itself (none runs,
// or it binds no such key) the program gets it; no window manager takes
// Ctrl+F4. The chords are shortcuts of the window that has the keyboard:
// Qt offers a key press to the shortcuts before any window's key preview,
// grid or control sees it, and a press a shortcut takes goes nowhere else.
// Under a window manager that takes Alt+F4 the program never gets the
// press: only the window manager's close acts. Other function keys keep
// their modifiers. While one lives it serves the whole application.
class WindowCloseKey : public QObject {
public:
    WindowCloseKey();
    ~WindowCloseKey() override;

    // Whether a shortcut event's receiver is one of these chords'
    // shortcuts. What the window's close does (an edit ending) is the
    // close's to do, not the shortcut's.
    static bool isCloseKey(const QObject* receiver);

protected:
    // Before the shortcuts are asked: the window that has the keyboard gets
    // the chords' shortcuts, and no control takes a chord for itself.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
