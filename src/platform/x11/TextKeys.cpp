#include "platform/x11/TextKeys.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <cstdlib>

namespace {
bool printable(xcb_keysym_t sym)
{
    return (sym >= 0x20 && sym <= 0x7e) || (sym >= 0xa0 && sym <= 0xff);
}

bool shift(xcb_keysym_t sym)
{
    return sym == 0xffe1 || sym == 0xffe2;   // Shift_L, Shift_R
}

// Shift, Caps Lock and Num Lock; any other modifier (Ctrl, Alt, the logo
// key, AltGr) makes a chord.
constexpr uint16_t TypingModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;
constexpr uint16_t Modifiers = 0xff;
}

TextKeys::TextKeys(xcb_connection_t* connection) : m_connection(connection) {}

void TextKeys::read()
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* map = xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, uint8_t(count)), nullptr);
    m_typing.assign(256, false);
    if (!map)
        return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    const int perCode = map->keysyms_per_keycode;
    for (int i = 0; perCode > 0 && i < count; ++i) {
        const xcb_keysym_t plain = syms[i * perCode];
        const xcb_keysym_t shifted = perCode > 1 ? syms[i * perCode + 1] : 0;
        m_typing[setup->min_keycode + i]
            = shift(plain) || (printable(plain) && (shifted == 0 || printable(shifted)));
    }
    free(map);
}

QObject* TextKeys::onlyTypesInto(const XcbInputEvent& key)
{
    if (m_typing.empty())
        read();
    // A key let go ends its press and nothing more, but for a modifier (Alt
    // alone opens the menu as it is let go), which is held as it goes.
    const bool press = key.type() == XCB_KEY_PRESS;
    if (!key.isKey() || (key.raw.state & Modifiers & ~TypingModifiers) || (press && !m_typing[key.raw.detail]))
        return nullptr;
    auto* box = qobject_cast<QLineEdit*>(QGuiApplication::focusObject());
    return box && !box->isReadOnly() ? box : nullptr;
}
