#include "vouchers/expense/ExpenseVoucherData.h"

#include "core/db/DataAccess.h"
#include "core/text/TextHelpers.h"

namespace ExpenseVoucherData {

namespace {
const QString kLineColumns = QStringLiteral(
    "SELECT d.cacode, d.dvcode, c.code3, d.csno, d.stime, d.remarks, d.total, d.seq"
    " FROM expense_d AS d LEFT JOIN course_m AS c ON d.csno = c.sn");

LineWrite runLineWrite(const std::function<bool()>& body)
{
    bool present = true;
    RunInTransaction([&] { present = body(); });
    return present ? LineWrite::Done : LineWrite::LineGone;
}
}

long ReadHeader(long sno, QString& dealdate)
{
    Recordset rs;
    const long n = OpenRecordset(rs, QStringLiteral("SELECT dealdate FROM expense_m WHERE sno = ?"),
                                 SqlParams{qint64(sno)});
    if (n > 0)
        dealdate = NullToStr(rs.field(0));
    CloseAdoObject(rs);
    return n > 0 ? 1 : n;
}

long InsertHeader(const QString& writer, const QString& dealdate, const QString& regdate)
{
    const long added = ExecSQL(
        QStringLiteral("INSERT INTO expense_m (writer, dealdate, bigo, regdate) VALUES (?, ?, '', ?)"),
        SqlParams{writer, dealdate, regdate});
    return added > 0 ? GetIdentity() : 0;
}

bool UpdateMaster(long sno, HeaderField field, const QVariant& value)
{
    switch (field) {
    case HeaderField::DealDate:
        break;
    }
    return ExecSQL(QStringLiteral("UPDATE expense_m SET dealdate = ? WHERE sno = ?"),
                   SqlParams{value, qint64(sno)})
           > 0;
}

long DeleteVoucher(long sno)
{
    try {
        return ExecSQL(QStringLiteral("DELETE FROM expense_m WHERE sno = ?"), SqlParams{qint64(sno)}, false,
                       true);
    } catch (const AppError&) {
        return -1;
    }
}

long Lines(long sno, Recordset& rs)
{
    // A line whose route row is missing comes with an empty route code, so
    // that it can still be corrected or deleted.
    return OpenRecordset(rs, kLineColumns + QStringLiteral(" WHERE d.mno = ? ORDER BY d.seq"),
                         SqlParams{qint64(sno)});
}

LineWrite InsertLine(long sno, const LineValues& l, long& seq)
{
    seq = 0;
    long next = 0;
    const LineWrite result = runLineWrite([&] {
        next = GetNextNo(QStringLiteral("expense_d"), QStringLiteral("seq"), QStringLiteral("mno = ?"),
                         SqlParams{qint64(sno)});
        ExecSQL(QStringLiteral("INSERT INTO expense_d (mno, seq, cacode, dvcode, csno, stime, remarks, total)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                SqlParams{qint64(sno), qint64(next), l.cacode, l.dvcode, l.csno, l.stime, l.remarks, l.total},
                true, true);
        return true;
    });
    if (result == LineWrite::Done)
        seq = next;
    return result;
}

LineWrite UpdateLine(long sno, long seq, LineField field, const LineValues& l)
{
    const char* column = "";
    QVariant value;
    switch (field) {
    case LineField::Car: column = "cacode"; value = l.cacode; break;
    case LineField::Driver: column = "dvcode"; value = l.dvcode; break;
    case LineField::Route: column = "csno"; value = l.csno; break;
    case LineField::Time: column = "stime"; value = l.stime; break;
    case LineField::Remark: column = "remarks"; value = l.remarks; break;
    case LineField::Amount: column = "total"; value = l.total; break;
    }
    return runLineWrite([&] {
        return ExecSQL(QStringLiteral("UPDATE expense_d SET %1 = ? WHERE mno = ? AND seq = ?")
                           .arg(QLatin1String(column)),
                       SqlParams{value, qint64(sno), qint64(seq)}, true, true)
               > 0;
    });
}

LineWrite DeleteLine(long sno, long seq)
{
    return runLineWrite([&] {
        return ExecSQL(QStringLiteral("DELETE FROM expense_d WHERE mno = ? AND seq = ?"),
                       SqlParams{qint64(sno), qint64(seq)}, true, true)
               > 0;
    });
}

bool ReadLine(long sno, long seq, LineValues& l)
{
    const QueryResult r = QueryRows(kLineColumns + QStringLiteral(" WHERE d.mno = ? AND d.seq = ?"),
                                    SqlParams{qint64(sno), qint64(seq)});
    if (r.isEmpty())
        return false;
    l.cacode = r.value(0, 0).toString();
    l.dvcode = r.value(0, 1).toString();
    l.code3 = r.value(0, 2).toString();
    l.csno = r.value(0, 3).toLongLong();
    l.stime = r.value(0, 4).toString();
    l.remarks = r.value(0, 5).toString();
    l.total = r.value(0, 6).toLongLong();
    return true;
}
}
