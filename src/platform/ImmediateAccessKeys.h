#pragma once

#include "platform/WindowCloseKey.h"

#include <QObject>

// A button's access key clicks the button at the key press: Alt and the
// underlined letter, and in a message box the letter alone. Qt only presses
// such a button and clicks it 100 ms later from a timer; the keys typed
// meanwhile would reach the old focus and be lost with whatever the command
// clears or moves. A key pressed with Alt that no access key takes types
// nothing (AltKeyText.h). Alt+F4 closes the window that has the keyboard,
// Ctrl+F4 the active child window, and neither is ever F4
// (WindowCloseKey.h). No shortcut acts in a window that a
// modal box blocks. While one lives it serves the whole application:
// the program keeps one from its start, and so does every test.
class ImmediateAccessKeys : public QObject {
public:
    ImmediateAccessKeys();
    ~ImmediateAccessKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Acts on the button or message box itself, so that every filter of
    // the application (an open edit ending first, a box's own check) has had
    // its say before the click.
    class Clicker : public QObject {
    protected:
        bool eventFilter(QObject* watched, QEvent* event) override;
    };
    Clicker m_clicker;
    WindowCloseKey m_closeKey;
};
