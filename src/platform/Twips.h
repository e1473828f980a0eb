#pragma once

class QRect;

// Window geometry is kept in twips (1440 to the inch). The screen's twips per
// pixel come from its logical dpi (15 at 96 dpi); conversions divide in whole
// numbers, horizontally and vertically apart.
int twipsPerPixelX();
int twipsPerPixelY();
int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);
int pixelsToTwipsX(int pixels);
int pixelsToTwipsY(int pixels);
// A rectangle given in twips (left, top, width, height), in pixels.
QRect twipsRect(int left, int top, int width, int height);
