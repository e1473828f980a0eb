#pragma once

#include <QtGlobal>

// How a line write of either voucher ended when the database took part in
// it without an error (errors are thrown as AppError, with nothing kept).
enum class LineWrite {
    Done,
    LineGone,     // the line is no longer there (deleted on another computer)
    OutOfRange,   // an amount worked out from the stored values does not fit its column
};

// The widest amount a number cell or an amount column holds, either sign.
constexpr qint64 AmountLimit = 999999999999LL;
