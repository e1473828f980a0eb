#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// How a write of either voucher ended when the database took part in it
// without an error (errors are thrown as AppError, with nothing kept).
enum class LineWrite {
    Done,
    LineGone,      // the line is no longer there (deleted on another computer)
    VoucherGone,   // the whole voucher is no longer there
    OutOfRange,    // an amount worked out from the stored values does not fit its column
    NotOnRoute,    // the line's stop is one the voucher's route, as stored, does not serve
};

// The widest amount a number cell or an amount column holds, either sign.
constexpr qint64 AmountLimit = 999999999999LL;

// Thrown inside a line write whose amounts do not fit: the write rolls back.
struct AmountOutOfRange {};
// Thrown inside a line write whose stop the stored route does not serve:
// the write rolls back.
struct StopNotOnRoute {};

// Runs a line write of voucher sno (its header a row of headerTable) in one
// transaction. The header is looked at first: a voucher deleted on another
// computer gives VoucherGone and nothing is written. body returns false when
// its line is not there (LineGone; what it wrote stays). AmountOutOfRange
// or StopNotOnRoute from body rolls everything back. Throws AppError,
// keeping nothing.
LineWrite RunLineWrite(const QString& headerTable, long sno, const std::function<bool()>& body);

// A header write that changed `changed` rows: Done, or VoucherGone for none.
inline LineWrite HeaderWritten(long changed)
{
    return changed > 0 ? LineWrite::Done : LineWrite::VoucherGone;
}
