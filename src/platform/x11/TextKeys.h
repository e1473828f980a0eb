#pragma once

#include "platform/x11/XcbInputEvent.h"

#include <vector>
#include <xcb/xcb.h>

class QObject;

// Tells the keys that can do nothing but type: a character key or the
// space bar pressed with Shift or Caps Lock at most, Shift itself, and any
// key let go without Ctrl, Alt or the logo key held, typed into a text box
// that can be typed into. Whatever the input method makes of
// such a key (a letter handed back, Hangul composed or committed, its mode
// switched by Shift+Space), it lands in that box: the program's boxes move
// the keyboard or open a box on Enter, Tab, arrows and function keys, on
// chords, and on a letter typed into a locked box or a grid's cell that is
// not being edited, never on a letter typed into a box being edited.
class TextKeys {
public:
    explicit TextKeys(xcb_connection_t* connection);

    // The server's keyboard mapping changed: it is read again when a key
    // next needs it, once for the events that one change makes.
    void mappingChanged() { m_typing.clear(); }

    // The text box the key only types into, as the focus is now; null when
    // the key may do anything else.
    QObject* onlyTypesInto(const XcbInputEvent& key);

private:
    void read();

    xcb_connection_t* m_connection;
    // By key code: the key types a character or is Shift; empty until read.
    std::vector<bool> m_typing;
};
