#include "platform/x11/KeyboardMappingChange.h"

#include <cstdlib>
#include <cstring>

namespace {
// The keyboard extension's events share one code; the second byte tells
// them apart. A new keymap and a change of the one there, not a change of
// the modifiers held (which comes with every Shift).
constexpr uint8_t NewKeyboardNotify = 0;
constexpr uint8_t MapNotify = 1;
}

KeyboardMappingChange::KeyboardMappingChange(xcb_connection_t* c)
{
    const char name[] = "XKEYBOARD";
    auto* ext = xcb_query_extension_reply(c, xcb_query_extension(c, uint16_t(strlen(name)), name), nullptr);
    if (ext && ext->present)
        m_keyboardEvent = ext->first_event;
    free(ext);
}

bool KeyboardMappingChange::saidBy(const xcb_generic_event_t& event) const
{
    const uint8_t type = event.response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY)
        return true;
    if (m_keyboardEvent == 0 || type != m_keyboardEvent)
        return false;
    const uint8_t kind = reinterpret_cast<const uint8_t*>(&event)[1];
    return kind == NewKeyboardNotify || kind == MapNotify;
}
