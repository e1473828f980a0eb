#pragma once

#include "vouchers/VoucherLineWrite.h"

#include <QString>
#include <QVariant>
#include <vector>

// The statements of the trip voucher (sale_m and its lines sale_d) on the
// main connection, with every value bound. A line's write and its header's
// sums are one transaction; amounts and sums are worked out by the
// statements from what is stored, never added up by the program.
namespace TripVoucherData {

// The fields of a line that an edit writes. A stop is written with its time.
enum class LineField { Stop, Time, Price, Qnt, Cash };
// The fields of a header that an edit writes.
enum class HeaderField { DealDate, Route, Distance, Car, Driver };

// The values of one line. Amount and total are the database's: written
// lines get them from fare, tickets and cash.
struct LineValues {
    QString stcode;
    QString stime;
    qint64 price = 0;
    qint64 qnt = 0;
    qint64 subtot = 0;
    qint64 cash = 0;
    qint64 total = 0;
    QString stname;   // read only: the stop's name, "" when unknown
    long seq = 0;     // read only: the line number
};

struct Header {
    QString writer;
    QString dealdate;
    long csno = 0;
    QString cacode;
    QString dvcode;
    double totkm = 0;
    QString regdate;
};

// The route's distance (0 when there is no such route). Throws AppError.
double RouteDistance(long routeSn);
// Inserts the header; its new sno, or 0 when no row was inserted. Throws
// AppError.
long InsertHeader(const Header& h);
// The stored header of voucher sno; false when there is none. Throws AppError.
bool ReadHeader(long sno, Header& h);

// Inserts the voucher's next line (its number in seq) and sets the header
// sums from the lines, in one transaction; NotOnRoute, keeping nothing, for
// a stop the stored route does not serve. Throws AppError, keeping nothing.
LineWrite InsertLine(long sno, const LineValues& line, long& seq);
// Writes one field of a stored line with the amount and total that follow
// from the row as stored, then the header sums, in one transaction (a stop
// as InsertLine checks it). Throws AppError, keeping nothing.
LineWrite UpdateLine(long sno, long seq, LineField field, const LineValues& line);
// Deletes a line and sets the header sums, in one transaction. Throws AppError.
LineWrite DeleteLine(long sno, long seq);
// The voucher's lines as stored, in line-number order. Throws AppError.
std::vector<LineValues> ReadLines(long sno);
// Sets the header sums to the sums over the voucher's lines (0 without lines).
// Throws AppError.
void RecalcMasterSum(long sno);

// The departure time of the stop on the route: the first of the route's
// rows for that stop by line order. False when the route has no such stop.
bool GetCourseStopTime(long routeSn, const QString& stcode, QString& time);

// One header field of a saved voucher; a route is written with its
// distance. VoucherGone when there is no such voucher. Throws AppError.
LineWrite UpdateMaster(long sno, HeaderField field, const QVariant& value);

// Deletes the voucher with its lines (the database's cascade): the rows
// deleted, 0 when it was not there. Throws AppError.
long DeleteVoucher(long sno);

// The vehicle's usual driver ("" when none). Throws AppError.
QString CarDriver(const QString& carCode);
}
