#pragma once

#include "vouchers/VoucherLineWrite.h"

#include <QString>
#include <QVariant>
#include <vector>

// The statements of the expense voucher (expense_m and its lines
// expense_d) on the main connection, with every value bound. A line's
// write is one transaction, as the trip voucher's.
namespace ExpenseVoucherData {

// The fields of a line that an edit writes.
enum class LineField { Car, Driver, Route, Time, Remark, Amount };
// The fields of a header that an edit writes.
enum class HeaderField { DealDate };

struct LineValues {
    QString cacode;
    QString dvcode;
    qint64 csno = 0;
    QString stime;
    QString remarks;
    qint64 total = 0;
    QString code3;   // read only: the route's code3, "" when the route is gone
    long seq = 0;    // read only: the line number
};

// The header's date: true, or false when there is no such voucher. Throws
// AppError.
bool ReadHeader(long sno, QString& dealdate);
// Inserts the header; its new sno, or 0 when no row was inserted. Throws
// AppError.
long InsertHeader(const QString& writer, const QString& dealdate, const QString& regdate);
// One header field of a saved voucher; VoucherGone when there is no such
// voucher. Throws AppError.
LineWrite UpdateMaster(long sno, HeaderField field, const QVariant& value);
// Deletes the voucher with its lines (the database's cascade): the rows
// deleted, 0 when it was not there. Throws AppError.
long DeleteVoucher(long sno);

// The voucher's lines as stored, in line-number order. Throws AppError.
std::vector<LineValues> ReadLines(long sno);
// Inserts the voucher's next line (its number in seq), in one transaction.
// Throws AppError, keeping nothing.
LineWrite InsertLine(long sno, const LineValues& line, long& seq);
// Writes one field of a stored line. Throws AppError, keeping nothing.
LineWrite UpdateLine(long sno, long seq, LineField field, const LineValues& line);
// Deletes a line. Throws AppError.
LineWrite DeleteLine(long sno, long seq);
}
