#pragma once

class QScreen;
class QWidget;

// Moves the window so that its frame stands in the middle of the screen's
// free area (the primary screen when none is given). Nothing moves without
// a screen.
void centerOnScreen(QWidget& window, QScreen* screen = nullptr);
