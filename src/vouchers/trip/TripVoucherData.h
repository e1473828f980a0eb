#pragma once

#include <QString>
#include <QVariant>

// The statements of the trip voucher (sale_m and its lines sale_d), one
// statement each on the main connection, with every value bound. Failures
// are reported by the data layer; callers test the results.
namespace TripVoucherData {

// The values of one line as the grid holds them.
struct LineValues {
    QString stcode;
    QString stime;
    qint64 price = 0;
    qint64 qnt = 0;
    qint64 subtot = 0;
    qint64 cash = 0;
    qint64 total = 0;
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
// Inserts the header; its new sno, or 0 when the database refused it.
// Throws AppError when the number cannot be read back.
long InsertHeader(const Header& h);
// The voucher's next line number (largest + 1, 1 for the first). Throws AppError.
long NextSeq(long sno);
// Inserts one line; false when the database refused it.
bool InsertLine(long sno, long seq, const LineValues& line);
// Adds a new line's values to the header sums; false when refused. Issued
// only when one of them is not 0 (true without a statement otherwise).
bool AddToSums(long sno, const LineValues& line);
// Sets the header sums to the sums over the voucher's lines (0 without lines).
void RecalcMasterSum(long sno);

// The columns of sale_d that an edited grid column writes: 1 stop (with its
// time), 3 time, 4 fare, 5 tickets, 7 cash (each number with the amounts
// that follow from it). The rows the update changed; 0 when refused or for
// another column.
long UpdateLine(long sno, long seq, int col, const LineValues& line);

// The departure time of the stop on the route: the first of the route's
// rows for that stop by line order. False when the route has no such stop.
bool GetCourseStopTime(long routeSn, const QString& stcode, QString& time);

// One header column of a saved voucher: dealdate, cacode, dvcode (text),
// csno, totkm (numbers). False, writing nothing, for any other column.
bool UpdateMaster(long sno, const QString& column, const QVariant& value);
bool IsMasterColumn(const QString& column);

long DeleteLine(long sno, long seq);
long DeleteVoucher(long sno);

// The vehicle's usual driver ("" when none). Throws AppError.
QString CarDriver(const QString& carCode);
// A user's name ("" when none). Throws AppError.
QString UserName(const QString& userCode);
}
