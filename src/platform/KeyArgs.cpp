/*
 * Converts Qt key events into the Windows-style key numbers, shift bits and character codes the
 * handlers take, and converts a Windows number back to a Qt key. Named keys come from one table
 * and punctuation from a second that tells the keypad from the main keyboard, while function keys,
 * digits and letters map by arithmetic.
 */
#include "platform/KeyArgs.h"

#include <QKeyEvent>

namespace {
struct Pair {
    Qt::Key qt;
    int win;
};
// Tab and Backtab share a number, as do Return and Enter, so the reverse lookup yields the first
// listed: Key_Tab, Key_Return.
const Pair kPairs[] = {
    {Qt::Key_Backspace, WinKey::Back}, {Qt::Key_Tab, WinKey::Tab},
    {Qt::Key_Backtab, WinKey::Tab},    {Qt::Key_Return, WinKey::Return},
    {Qt::Key_Enter, WinKey::Return},   {Qt::Key_Shift, WinKey::Shift},
    {Qt::Key_Control, WinKey::Control}, {Qt::Key_Alt, WinKey::Menu},
    {Qt::Key_Escape, WinKey::Escape},  {Qt::Key_Space, WinKey::Space},
    {Qt::Key_PageUp, WinKey::PageUp},  {Qt::Key_PageDown, WinKey::PageDown},
    {Qt::Key_End, WinKey::End},        {Qt::Key_Home, WinKey::Home},
    {Qt::Key_Left, WinKey::Left},      {Qt::Key_Up, WinKey::Up},
    {Qt::Key_Right, WinKey::Right},    {Qt::Key_Down, WinKey::Down},
    {Qt::Key_Insert, WinKey::Insert},  {Qt::Key_Delete, WinKey::Delete},
};

// Keys whose number depends on whether they sit on the keypad.
struct PunctPair {
    Qt::Key qt;
    int main;
    int keypad;
};
// A main-keyboard asterisk has no number of its own (0), and Equal shares OemPlus with Plus.
const PunctPair kPunct[] = {
    {Qt::Key_Period, WinKey::OemPeriod, WinKey::Decimal},
    {Qt::Key_Minus, WinKey::OemMinus, WinKey::Subtract},
    {Qt::Key_Plus, WinKey::OemPlus, WinKey::Add},
    {Qt::Key_Slash, WinKey::OemSlash, WinKey::Divide},
    {Qt::Key_Asterisk, 0, WinKey::Multiply},
    {Qt::Key_Comma, WinKey::OemComma, WinKey::OemComma},
    {Qt::Key_Semicolon, WinKey::OemSemicolon, WinKey::OemSemicolon},
    {Qt::Key_Equal, WinKey::OemPlus, WinKey::OemPlus},
};
}

int winKeyCode(const QKeyEvent* event)
{
    const int key = event->key();
    for (const Pair& p : kPairs)
        if (p.qt == key)
            return p.win;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return WinKey::F1 + (key - Qt::Key_F1);
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;   // the same numbers: '0'..'9', 'A'..'Z'
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    for (const PunctPair& p : kPunct)
        if (p.qt == key)
            return keypad ? p.keypad : p.main;
    return 0;
}

int winShiftState(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier) s |= WinShift::Shift;
    if (m & Qt::ControlModifier) s |= WinShift::Ctrl;
    if (m & Qt::AltModifier) s |= WinShift::Alt;
    return s;
}

int winShiftState(const QKeyEvent* event)
{
    return winShiftState(event->modifiers());
}

Qt::Key qtKeyOf(int winKey)
{
    for (const Pair& p : kPairs)
        if (p.win == winKey)
            return p.qt;
    if (winKey >= WinKey::F1 && winKey <= WinKey::F12)
        return Qt::Key(Qt::Key_F1 + (winKey - WinKey::F1));
    if ((winKey >= '0' && winKey <= '9') || (winKey >= 'A' && winKey <= 'Z'))
        return Qt::Key(winKey);
    for (const PunctPair& p : kPunct)
        if (winKey != 0 && (p.main == winKey || p.keypad == winKey))
            return p.qt;
    return Qt::Key_unknown;
}

int winKeyAscii(const QKeyEvent* e, bool controlLetters)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const auto mods = e->modifiers();
    // Alt or Meta chords type nothing, though Alt+Enter still gave 13 above.
    if (mods & (Qt::AltModifier | Qt::MetaModifier))
        return 0;
    if (mods & Qt::ControlModifier) {
        // Ctrl+C gives 3 ('C' - 'A' + 1) when asked; otherwise every Ctrl chord gives 0.
        if (controlLetters && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
            return e->key() - Qt::Key_A + 1;
        return 0;
    }
    const QString t = e->text();
    if (t.isEmpty())
        return 0;
    const char32_t c = t.toUcs4().value(0);
    // Only the text's first code point counts, and DEL (127) types nothing.
    return c == 127 ? 0 : int(c);
}
