#pragma once

#include <QtGlobal>

#include <cmath>

// Rounding shared by the sheet's number formatting and its cell writes; kept
// inline, as a report's fill calls it for every number cell.
namespace GridNumbers {

// v rounded to decimals places (0..10; any other count leaves v as it is).
inline double roundTo(double v, int decimals)
{
    static constexpr double kPow[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    if (decimals < 0 || decimals > 10)
        return v;
    // Whole numbers (most amounts) need no rounding.
    if (std::fabs(v) < 9e15 && double(qint64(v)) == v)
        return v == 0 ? 0.0 : v;
    const double p = kPow[decimals];
    const double r = std::round(v * p) / p;
    return r == 0 ? 0.0 : r;   // no "-0"
}

}
