#include "platform/x11/KeyboardClose.h"

#include <QByteArray>
#include <cstdlib>

namespace {
xcb_atom_t atom(xcb_connection_t* c, const QByteArray& name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t a = reply ? reply->atom : XCB_NONE;
    free(reply);
    return a;
}
}

KeyboardClose::KeyboardClose(xcb_connection_t* c)
    : m_protocols(atom(c, "WM_PROTOCOLS")), m_deleteWindow(atom(c, "WM_DELETE_WINDOW"))
{
    // The keys that set the Alt modifier (Mod1), as the server maps them.
    xcb_get_modifier_mapping_reply_t* map = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    if (!map)
        return;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map);
    const int perModifier = map->keycodes_per_modifier;
    constexpr int mod1 = 3; // Shift, Lock, Control, Mod1, ...
    for (int i = 0; i < perModifier; ++i)
        if (const xcb_keycode_t k = codes[mod1 * perModifier + i])
            m_altKeys.insert(k);
    free(map);
}

void KeyboardClose::see(const xcb_key_press_event_t& key)
{
    const uint8_t type = key.response_type & 0x7f;
    if (!m_altKeys.contains(key.detail)) {
        // A key typed with Alt let go unseen (in another window) says so.
        if (!(key.state & XCB_MOD_MASK_1) && m_altDown) {
            m_altDown = false;
            m_altReleasedAt = key.time;
        }
        return;
    }
    if (type == XCB_KEY_PRESS && !m_altDown) {
        m_altDown = true;
        m_altPressedAt = key.time;
    } else if (type == XCB_KEY_RELEASE) {
        m_altDown = false;
        m_altReleasedAt = key.time;
    }
}

bool KeyboardClose::isAltPress(const xcb_key_press_event_t& key) const
{
    return (key.response_type & 0x7f) == XCB_KEY_PRESS && m_altKeys.contains(key.detail);
}

bool KeyboardClose::isCloseRequest(const xcb_client_message_event_t& m) const
{
    return m.format == 32 && m.type == m_protocols && m.data.data32[0] == m_deleteWindow;
}

bool KeyboardClose::madeByKeyboard(const xcb_client_message_event_t& m) const
{
    if (!isCloseRequest(m))
        return false;
    if (m_altDown)
        return true;
    // The window manager may answer after Alt was let go; the request
    // carries the time of the key that made it.
    const xcb_timestamp_t at = m.data.data32[1];
    return at != XCB_CURRENT_TIME && m_altPressedAt <= at && at <= m_altReleasedAt;
}
