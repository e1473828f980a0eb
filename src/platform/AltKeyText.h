#pragma once

class QEvent;
class QObject;

// A key pressed with Alt is an access key or nothing: it never types into a
// text input (a text box, date box, cell edit or drop-down), although some
// window systems (X11) give it the letter's text. The text of such a key
// press on its way to a text input is taken away; the input still sees the
// key (Alt+Down opens a drop-down). Ctrl+Alt and AltGr, which type
// characters on some keyboards, keep theirs.
void DropAltKeyText(QObject* receiver, QEvent* event);
