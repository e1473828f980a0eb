#pragma once

#include <Qt>

class QKeyEvent;

// Key numbers as the windows write them (the Windows virtual-key codes).
namespace WinKey {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18,
              Escape = 27, Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36,
              Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
              F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118,
              F8 = 119, F9 = 120, F10 = 121, F11 = 122, F12 = 123;
// Punctuation keys: the keypad's own and those of the main keyboard.
constexpr int Multiply = 106, Add = 107, Subtract = 109, Decimal = 110, Divide = 111,
              OemSemicolon = 186, OemPlus = 187, OemComma = 188, OemMinus = 189,
              OemPeriod = 190, OemSlash = 191;
}

// Shift state bits as the windows test them.
namespace WinShift {
constexpr int Shift = 1, Ctrl = 2, Alt = 4;
}

// The arguments of KeyDown / KeyUp (keyCode, shift) and KeyPress (keyAscii).
// A handler that sets the key to 0 cancels it: the control then does not act
// on it.
struct KeyArgs {
    int keyCode = 0;
    int shift = 0;
    bool cancelled() const { return keyCode == 0; }
};

struct KeyPressArgs {
    int keyAscii = 0;   // the character's code (Unicode), 13 for Enter, 8 for Backspace
    bool cancelled() const { return keyAscii == 0; }
};

// The Windows key number of a Qt key event (0 when it has none), and the
// shift bits of its modifiers.
int winKeyCode(const QKeyEvent* event);
int winShiftState(const QKeyEvent* event);
int winShiftState(Qt::KeyboardModifiers modifiers);
// The character code a KeyPress handler sees for a key event: 13 Enter,
// 8 Backspace, 27 Esc, the typed character, or 0 when the key types nothing.
// Ctrl+letter gives its control code (1 to 26) only where asked.
int winKeyAscii(const QKeyEvent* event, bool controlLetters = false);
// The Qt key of a Windows key number, for sending keys in tests and for
// letting a window's changed key go on.
Qt::Key qtKeyOf(int winKey);
