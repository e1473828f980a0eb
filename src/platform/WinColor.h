#pragma once

#include <QColor>

// Colours as the windows store and compare them: one number,
// R + 256 × G + 65536 × B.
inline int winColorValue(const QColor& c)
{
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

inline QColor winColor(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// RGB(r, g, b) as the windows write it.
constexpr int winRgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}
