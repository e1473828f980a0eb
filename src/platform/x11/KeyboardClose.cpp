#include "platform/x11/KeyboardClose.h"

#include "platform/x11/ServerTime.h"
#include "platform/x11/XcbConnection.h"

#include <cstdlib>

namespace {
// Enough for the chords typed while a window manager is held up.
constexpr size_t KeptChords = 16;
}

KeyboardClose::KeyboardClose(xcb_connection_t* c)
    : m_connection(c), m_protocols(XcbAtom(c, "WM_PROTOCOLS")), m_deleteWindow(XcbAtom(c, "WM_DELETE_WINDOW"))
{
}

KeyboardClose::KeyboardClose(xcb_atom_t protocols, xcb_atom_t deleteWindow, QSet<xcb_keycode_t> altKeys)
    : m_connection(nullptr), m_altKeys(std::move(altKeys)), m_altKeysRead(true), m_protocols(protocols),
      m_deleteWindow(deleteWindow)
{
}

void KeyboardClose::readAltKeys()
{
    m_altKeysRead = true;
    if (!m_connection)
        return;
    // The keys that set the Alt modifier (Mod1), as the server maps them.
    xcb_connection_t* c = m_connection;
    xcb_get_modifier_mapping_reply_t* map = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    m_altKeys.clear();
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

void KeyboardClose::see(const XcbInputEvent& key)
{
    if (!m_altKeysRead)
        readAltKeys();
    const bool alt = m_altKeys.contains(key.raw.detail);
    // A key typed without Alt says that Alt was let go, also unseen.
    const bool released = alt ? key.type() == XCB_KEY_RELEASE : !(key.raw.state & XCB_MOD_MASK_1);
    if (m_alt && released) {
        if (m_altTaken) {
            m_alt->to = key.raw.time;
            m_chords.push_back(*m_alt);
            if (m_chords.size() > KeptChords)
                m_chords.pop_front();
        }
        m_alt.reset();
    }
    if (alt && key.type() == XCB_KEY_PRESS && !m_alt) {
        m_alt = Chord{key.serial, key.raw.time, std::nullopt};
        m_altTaken = false;
    }
}

std::optional<uint64_t> KeyboardClose::seeFocusOut(const xcb_focus_out_event_t& focus)
{
    if (focus.mode != XCB_NOTIFY_MODE_GRAB || !m_alt || m_altTaken)
        return std::nullopt;
    m_altTaken = true;
    return m_alt->altSerial;
}

bool KeyboardClose::isCloseRequest(const xcb_client_message_event_t& m) const
{
    return m.format == 32 && m.type == m_protocols && m.data.data32[0] == m_deleteWindow;
}

std::optional<uint64_t> KeyboardClose::chordOf(const xcb_client_message_event_t& m)
{
    if (!isCloseRequest(m))
        return std::nullopt;
    // The request carries the time of the key that made it. One with none
    // (a task bar's) cannot be placed: it is no chord's.
    const xcb_timestamp_t at = m.data.data32[1];
    if (at == XCB_CURRENT_TIME)
        return std::nullopt;
    const auto inside = [at](const Chord& c) {
        return !ServerTimeBefore(at, c.from) && (!c.to || !ServerTimeBefore(*c.to, at));
    };
    if (m_alt && m_altTaken && inside(*m_alt)) {
        // Still held: the chord answers this request only.
        const uint64_t serial = m_alt->altSerial;
        m_altTaken = false;
        return serial;
    }
    for (auto c = m_chords.begin(); c != m_chords.end(); ++c) {
        if (inside(*c)) {
            const uint64_t serial = c->altSerial;
            m_chords.erase(c);
            return serial;
        }
    }
    return std::nullopt;
}
