/*
 * Runs the trip voucher's statements against sale_m and its lines in sale_d, binding every value.
 * Each line write goes through RunLineWrite keyed on the header table and sno. Its lambda checks
 * the stop against the stored route where one is written, writes the line, then calls setSums.
 * setSums recomputes the header sums from the lines and throws AmountOutOfRange when the line or
 * the sums exceed AmountLimit. Amounts are computed by the SQL from the stored or bound fare,
 * tickets and cash.
 */
#include "vouchers/trip/TripVoucherData.h"

#include "core/db/DataAccess.h"

#include <cstdlib>

namespace TripVoucherData {

namespace {
const QString kHeaderTable = QStringLiteral("sale_m");

// Compares the magnitude of the value read as a 64-bit integer against AmountLimit; a variant that
// is not a number reads as 0 and fits.
bool fits(const QVariant& v)
{
    return std::llabs(v.toLongLong()) <= AmountLimit;
}

// Inside a line write: a stop that the voucher's route, as stored now, does
// not serve rolls the write back (another computer may have changed the
// route since the stop was checked).
void checkStopOnRoute(long sno, const QString& stcode)
{
    // Joins the voucher's stored route (sale_m.csno) to that route's stop rows, so the check uses
    // the route in the database rather than the one on screen; it throws inside the caller's
    // RunLineWrite lambda.
    if (QueryRows(QStringLiteral("SELECT 1 FROM sale_m AS m JOIN course_d AS d ON d.mno = m.csno"
                                 " WHERE m.sno = ? AND d.stcode = ? LIMIT 1"),
                  SqlParams{qint64(sno), stcode})
            .isEmpty())
        throw StopNotOnRoute{};
}

// The header sums from the lines, then the check that the line and the sums
// fit their columns.
void setSums(long sno, long seq)
{
    // Sums go first so that the sums row read below already includes this line's amounts.
    RecalcMasterSum(sno);
    const QueryResult line = QueryRows(QStringLiteral("SELECT subtot, total FROM sale_d WHERE mno = ? AND seq = ?"),
                                       SqlParams{qint64(sno), qint64(seq)});
    const QueryResult sums = QueryRows(QStringLiteral("SELECT sumsubtot, sumtotal FROM sale_m WHERE sno = ?"),
                                       SqlParams{qint64(sno)});
    // Both the line's subtot/total and the header's sumsubtot/sumtotal are checked. An empty
    // result, such as a seq whose row has gone, is skipped rather than thrown on.
    for (const QueryResult* r : {&line, &sums})
        if (!r->isEmpty() && (!fits(r->value(0, 0)) || !fits(r->value(0, 1))))
            throw AmountOutOfRange{};
}
}

double RouteDistance(long routeSn)
{
    return GetSQLValue(QStringLiteral("SELECT totkm FROM course_m WHERE sn = ?"),
                       SqlParams{qint64(routeSn)})
        .toDouble();
}

long InsertHeader(const Header& h)
{
    const long n = ExecSQL(QStringLiteral("INSERT INTO sale_m"
                                          " ( writer, dealdate, bigo, csno, cacode, dvcode, totkm, regdate)"
                                          " VALUES (?, ?, '', ?, ?, ?, ?, ?)"),
                           SqlParams{h.writer, h.dealdate, qint64(h.csno), h.cacode, h.dvcode, h.totkm,
                            h.regdate}, true, true);
    // The identity is read only when a row was inserted; otherwise 0.
    return n > 0 ? GetIdentity() : 0;
}

bool ReadHeader(long sno, Header& h)
{
    const QueryResult r = QueryRows(
        QStringLiteral("SELECT writer, dealdate, csno, cacode, dvcode, totkm, regdate FROM sale_m WHERE sno = ?"),
        SqlParams{qint64(sno)});
    // With no row, h is left as the caller passed it.
    if (r.isEmpty())
        return false;
    h.writer = r.value(0, 0).toString();
    h.dealdate = r.value(0, 1).toString();
    h.csno = long(r.value(0, 2).toLongLong());
    h.cacode = r.value(0, 3).toString();
    h.dvcode = r.value(0, 4).toString();
    h.totkm = r.value(0, 5).toDouble();
    h.regdate = r.value(0, 6).toString();
    return true;
}

LineWrite InsertLine(long sno, const LineValues& l, long& seq)
{
    // Cleared first so that the caller sees 0 on every outcome but Done.
    seq = 0;
    long next = 0;
    const LineWrite result = RunLineWrite(kHeaderTable, sno, [&] {
        // The number is taken inside the transaction: no other computer can
        // take the same one meanwhile.
        checkStopOnRoute(sno, l.stcode);
        next = GetNextNo(QStringLiteral("sale_d"), QStringLiteral("seq"), QStringLiteral("mno = ?"),
                         SqlParams{qint64(sno)});
        // The numbered parameters are reused. For example, fare 1500, tickets 3 and cash 200 store
        // subtot 4500 and total 4700.
        ExecSQL(QStringLiteral("INSERT INTO sale_d"
                               " (mno, seq, stcode, stime, price, qnt, subtot, cash, total, bigo)"
                               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?5 * ?6, ?7, ?5 * ?6 + ?7, '')"),
                SqlParams{qint64(sno), qint64(next), l.stcode, l.stime, l.price, l.qnt, l.cash}, true, true);
        setSums(sno, next);
        return true;
    });
    if (result == LineWrite::Done)
        seq = next;
    return result;
}

LineWrite UpdateLine(long sno, long seq, LineField field, const LineValues& l)
{
    // The SET fragments use ?1 and ?2 and the WHERE uses ?3 and ?4, so four values are always
    // bound. second stays an empty QVariant for every field but Stop and fills ?2 unused.
    QString set;
    QVariant first, second;
    switch (field) {
    case LineField::Stop:
        set = QStringLiteral("stcode = ?1, stime = ?2");
        first = l.stcode;
        second = l.stime;
        break;
    case LineField::Time:
        set = QStringLiteral("stime = ?1");
        first = l.stime;
        break;
    case LineField::Price:
    case LineField::Qnt:
    case LineField::Cash: {
        // The amounts follow from the row as stored, with only this field
        // new: a screen that shows another computer's old fare cannot put
        // an amount into the row that is not fare x tickets.
        const QString price = field == LineField::Price ? QStringLiteral("?1") : QStringLiteral("price");
        const QString qnt = field == LineField::Qnt ? QStringLiteral("?1") : QStringLiteral("qnt");
        const QString cash = field == LineField::Cash ? QStringLiteral("?1") : QStringLiteral("cash");
        // For example, with field Qnt, a new value of 4 and a stored row of price 1500 and cash
        // 200, this gives qnt = ?1, subtot = price * ?1 = 6000 and total = price * ?1 + cash =
        // 6200.
        set = QStringLiteral("price = %1, qnt = %2, cash = %3, subtot = %1 * %2, total = %1 * %2 + %3")
                  .arg(price, qnt, cash);
        first = field == LineField::Price ? l.price : field == LineField::Qnt ? l.qnt : l.cash;
        break;
    }
    }
    return RunLineWrite(kHeaderTable, sno, [&] {
        // Only a stop change is checked against the route; a time or amount edit keeps the stored
        // stop.
        if (field == LineField::Stop)
            checkStopOnRoute(sno, l.stcode);
        const long changed = ExecSQL(QStringLiteral("UPDATE sale_d SET ") + set
                                         + QStringLiteral(" WHERE mno = ?3 AND seq = ?4"),
                                     SqlParams{first, second, qint64(sno), qint64(seq)}, true, true);
        // Sums are set from the lines also when the line has gone: the
        // header agrees with whatever lines there are.
        setSums(sno, seq);
        // False when no row had that mno and seq.
        return changed > 0;
    });
}

LineWrite DeleteLine(long sno, long seq)
{
    return RunLineWrite(kHeaderTable, sno, [&] {
        // Only the sums are recomputed here; setSums' range check is not run after a delete.
        const long deleted = ExecSQL(QStringLiteral("DELETE FROM sale_d where mno = ? AND seq = ?"),
                                     SqlParams{qint64(sno), qint64(seq)}, true, true);
        RecalcMasterSum(sno);
        return deleted > 0;
    });
}

std::vector<LineValues> ReadLines(long sno)
{
    // The LEFT JOIN keeps lines whose stop has no station row; ifnull gives those lines an empty
    // name.
    const QueryResult r = QueryRows(
        QStringLiteral("SELECT d.stcode, d.stime, d.price, d.qnt, d.subtot, d.cash, d.total,"
                       " ifnull(st.stname, ''), d.seq"
                       " FROM sale_d AS d LEFT JOIN station AS st ON d.stcode = st.code"
                       " WHERE d.mno = ? ORDER BY d.seq"),
        SqlParams{qint64(sno)});
    // Sized to the row count, then filled in place row by row.
    std::vector<LineValues> lines(size_t(r.rowCount()));
    for (int i = 0; i < r.rowCount(); ++i) {
        LineValues& l = lines[size_t(i)];
        l.stcode = r.value(i, 0).toString();
        l.stime = r.value(i, 1).toString();
        l.price = r.value(i, 2).toLongLong();
        l.qnt = r.value(i, 3).toLongLong();
        l.subtot = r.value(i, 4).toLongLong();
        l.cash = r.value(i, 5).toLongLong();
        l.total = r.value(i, 6).toLongLong();
        l.stname = r.value(i, 7).toString();
        l.seq = long(r.value(i, 8).toLongLong());
    }
    return lines;
}

void RecalcMasterSum(long sno)
{
    // Each sum is a correlated subquery over the voucher's lines. SUM over no rows is NULL, which
    // ifnull turns into 0.
    ExecSQL(QStringLiteral("UPDATE sale_m SET"
                           " sumqnt = (SELECT ifnull(SUM(qnt), 0) FROM sale_d WHERE mno = sale_m.sno),"
                           " sumsubtot = (SELECT ifnull(SUM(subtot), 0) FROM sale_d WHERE mno = sale_m.sno),"
                           " sumcash = (SELECT ifnull(SUM(cash), 0) FROM sale_d WHERE mno = sale_m.sno),"
                           " sumtotal = (SELECT ifnull(SUM(total), 0) FROM sale_d WHERE mno = sale_m.sno)"
                           " WHERE sno = ?"),
            SqlParams{qint64(sno)}, true, true);
}

bool GetCourseStopTime(long routeSn, const QString& stcode, QString& time)
{
    Recordset rs;
    // Ordered by seq, with only the first record read, so a stop that appears twice on the route
    // gives its first time.
    const long n = OpenRecordset(rs,
                                 QStringLiteral("SELECT stime FROM course_d AS d"
                                                " WHERE mno = ? AND stcode = ? ORDER BY seq"),
                                 SqlParams{qint64(routeSn), stcode});
    const bool found = n > 0;
    if (found)
        time = rs.field(0).toString();
    // The recordset is closed whether or not a row was found.
    CloseAdoObject(rs);
    return found;
}

LineWrite UpdateMaster(long sno, HeaderField field, const QVariant& value)
{
    QString set;
    switch (field) {
    case HeaderField::DealDate: set = QStringLiteral("dealdate = ?1"); break;
    case HeaderField::Route:
        // The route and its distance change together.
        set = QStringLiteral("csno = ?1, totkm = ifnull((SELECT totkm FROM course_m WHERE sn = ?1), 0)");
        break;
    case HeaderField::Distance: set = QStringLiteral("totkm = ?1"); break;
    case HeaderField::Car: set = QStringLiteral("cacode = ?1"); break;
    case HeaderField::Driver: set = QStringLiteral("dvcode = ?1"); break;
    }
    // Every field binds the value as ?1 and sno as ?2; HeaderWritten turns the changed-row count
    // into a LineWrite.
    return HeaderWritten(ExecSQL(QStringLiteral("UPDATE sale_m SET ") + set + QStringLiteral(" WHERE sno = ?2"),
                                 SqlParams{value, qint64(sno)}, true, true));
}

long DeleteVoucher(long sno)
{
    // Returns ExecSQL's count of deleted header rows.
    return ExecSQL(QStringLiteral("DELETE FROM sale_m WHERE sno = ?"), SqlParams{qint64(sno)}, true, true);
}

QString CarDriver(const QString& carCode)
{
    // The car's dvcode, read as text.
    return GetSQLValue(QStringLiteral("SELECT dvcode FROM car WHERE code = ?"), SqlParams{carCode}).toString();
}
}
