#include "vouchers/trip/TripVoucherData.h"

#include "app/db/DataAccess.h"

#include <QStringList>

namespace TripVoucherData {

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
                            h.regdate});
    return n > 0 ? GetIdentity() : 0;
}

long NextSeq(long sno)
{
    return GetNextNo(QStringLiteral("sale_d"), QStringLiteral("seq"), QStringLiteral("mno = ?"),
                     SqlParams{qint64(sno)});
}

bool InsertLine(long sno, long seq, const LineValues& l)
{
    return ExecSQL(QStringLiteral("INSERT INTO sale_d"
                                  " (mno, seq, stcode, stime, price, qnt, subtot, cash, total, bigo)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
                   SqlParams{qint64(sno), qint64(seq), l.stcode, l.stime, l.price, l.qnt, l.subtot, l.cash,
                    l.total})
           > 0;
}

bool AddToSums(long sno, const LineValues& l)
{
    if (l.qnt == 0 && l.subtot == 0 && l.cash == 0 && l.total == 0)
        return true;
    return ExecSQL(QStringLiteral("UPDATE sale_m SET "
                                  " sumqnt = sumqnt + ?,sumsubtot = sumsubtot + ?"
                                  ",sumcash = sumcash + ?,sumtotal = sumtotal + ?"
                                  " WHERE sno = ?"),
                   SqlParams{l.qnt, l.subtot, l.cash, l.total, qint64(sno)})
           > 0;
}

void RecalcMasterSum(long sno)
{
    Recordset rs;
    if (OpenRecordset(rs,
                      QStringLiteral("SELECT SUM(qnt) AS sumqnt, SUM(subtot) AS sumsubtot,"
                                     " SUM(cash) AS sumcash, SUM(total) AS sumtotal"
                                     " FROM sale_d WHERE mno = ?"),
                      SqlParams{qint64(sno)})
        > 0) {
        auto sum = [&](const char* name) { return rs.field(QLatin1String(name)).toLongLong(); };
        ExecSQL(QStringLiteral("UPDATE sale_m SET "
                               " sumqnt = ?,sumsubtot = ?,sumcash = ?,sumtotal = ?"
                               " WHERE sno = ?"),
                SqlParams{sum("sumqnt"), sum("sumsubtot"), sum("sumcash"), sum("sumtotal"), qint64(sno)});
    }
    CloseAdoObject(rs);
}

long UpdateLine(long sno, long seq, int col, const LineValues& l)
{
    QString set;
    SqlParams params;
    switch (col) {
    case 1:
        set = QStringLiteral("stcode = ?, stime = ?");
        params = {l.stcode, l.stime};
        break;
    case 3:
        set = QStringLiteral("stime = ?");
        params = {l.stime};
        break;
    case 4:
        set = QStringLiteral("price = ?, subtot = ?, total = ?");
        params = {l.price, l.subtot, l.total};
        break;
    case 5:
        set = QStringLiteral("qnt = ?, subtot = ?, total = ?");
        params = {l.qnt, l.subtot, l.total};
        break;
    case 7:
        set = QStringLiteral("cash = ?, total = ?");
        params = {l.cash, l.total};
        break;
    default:
        return 0;
    }
    params << qint64(sno) << qint64(seq);
    return ExecSQL(QStringLiteral("UPDATE sale_d SET ") + set
                       + QStringLiteral(" WHERE mno = ? AND seq = ?"),
                   params);
}

bool GetCourseStopTime(long routeSn, const QString& stcode, QString& time)
{
    Recordset rs;
    const long n = OpenRecordset(rs,
                                 QStringLiteral("SELECT stime FROM course_d AS d"
                                                " WHERE mno = ? AND stcode = ? ORDER BY seq"),
                                 SqlParams{qint64(routeSn), stcode});
    const bool found = n > 0;
    if (found)
        time = rs.field(0).toString();
    CloseAdoObject(rs);
    return found;
}

bool IsMasterColumn(const QString& column)
{
    static const QStringList columns{QStringLiteral("dealdate"), QStringLiteral("csno"),
                                     QStringLiteral("cacode"), QStringLiteral("dvcode"),
                                     QStringLiteral("totkm")};
    return columns.contains(column);
}

bool UpdateMaster(long sno, const QString& column, const QVariant& value)
{
    // The column name is part of the statement: only the header's own.
    if (!IsMasterColumn(column))
        return false;
    ExecSQL(QStringLiteral("UPDATE sale_m SET ") + column + QStringLiteral(" = ? WHERE sno = ?"),
            SqlParams{value, qint64(sno)});
    return true;
}

long DeleteLine(long sno, long seq)
{
    return ExecSQL(QStringLiteral("DELETE FROM sale_d where mno = ? AND seq = ?"),
                   SqlParams{qint64(sno), qint64(seq)});
}

long DeleteVoucher(long sno)
{
    return ExecSQL(QStringLiteral("DELETE FROM sale_m WHERE sno = ?"), SqlParams{qint64(sno)});
}

QString CarDriver(const QString& carCode)
{
    return GetSQLValue(QStringLiteral("SELECT dvcode FROM car WHERE code = ?"), SqlParams{carCode}).toString();
}

QString UserName(const QString& userCode)
{
    return GetSQLValue(QStringLiteral("SELECT name FROM local_user WHERE code = ?"), SqlParams{userCode})
        .toString();
}
}
