#pragma once

class QLineEdit;

// The box's text is selected however the box is reached, so that the keys
// typed next replace it: at once when the focus arrives by the keyboard or
// a command, and, for a click, when the button comes up (after the line
// edit has placed its caret), before any key typed after it. Nothing waits
// for the event loop, so no key typed at once is selected over.
void SelectOnFocus(QLineEdit* box);
