#pragma once

#include "vouchers/VoucherLineWrite.h"

#include <QString>
#include <QVariant>

class Recordset;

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
};

// The header's date: 1, or 0 when there is no such voucher, -1 after the
// data layer's message.
long ReadHeader(long sno, QString& dealdate);
// Inserts the header; its new sno, or 0 after the data layer's message.
long InsertHeader(const QString& writer, const QString& dealdate, const QString& regdate);
// One header field of a saved voucher; false when nothing was written.
bool UpdateMaster(long sno, HeaderField field, const QVariant& value);
// Deletes the voucher with its lines (the database's cascade); the rows
// deleted, or -1 after the data layer's message.
long DeleteVoucher(long sno);

// The lines in line-number order into rs: cacode, dvcode, code3, csno,
// stime, remarks, total, seq. Their count, or -1 after the data layer's message.
long Lines(long sno, Recordset& rs);
// Inserts the voucher's next line (its number in seq), in one transaction.
// Throws AppError, keeping nothing.
LineWrite InsertLine(long sno, const LineValues& line, long& seq);
// Writes one field of a stored line. Throws AppError, keeping nothing.
LineWrite UpdateLine(long sno, long seq, LineField field, const LineValues& line);
// Deletes a line. Throws AppError.
LineWrite DeleteLine(long sno, long seq);
// The line as stored; false when there is none. Throws AppError.
bool ReadLine(long sno, long seq, LineValues& line);
}
