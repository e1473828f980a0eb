#pragma once

class QWindow;

// The window system's keyboard goes to the window at once. Under X11 the
// program sets the input focus on it itself, as Qt does where no window
// manager runs, instead of waiting for the window manager, which may do it
// late, give it to a window that has gone, or not do it at all. Elsewhere
// nothing: there the keyboard follows the activation, which Qt asks for. A
// window not on screen (hidden or minimized) is left alone.
void GiveKeyboardTo(QWindow* window);
