#pragma once

// Window geometry is written in twips; the screen has 15 twips to a pixel
// both ways. Conversions are whole-number divisions, as the windows expect.
constexpr int TwipsPerPixelX = 15;
constexpr int TwipsPerPixelY = 15;

constexpr int twipsToPixelsX(int twips) { return twips / TwipsPerPixelX; }
constexpr int twipsToPixelsY(int twips) { return twips / TwipsPerPixelY; }
