/*
 * Runs the expense voucher's statements through DataAccess. The header row lives in expense_m and
 * its lines in expense_d, tied by expense_d.mno to expense_m.sno and numbered by seq within it.
 * Every line write goes through RunLineWrite with the header table's name and the voucher number,
 * so a line's insert, update or delete is one transaction. Header reads, inserts, date writes and
 * deletes call QueryRows or ExecSQL directly.
 */
#include "vouchers/expense/ExpenseVoucherData.h"

#include "core/db/DataAccess.h"

namespace ExpenseVoucherData {

namespace {
// Passed to RunLineWrite as the header table of each line write.
const QString kHeaderTable = QStringLiteral("expense_m");
}

bool ReadHeader(long sno, QString& dealdate)
{
    const QueryResult r = QueryRows(QStringLiteral("SELECT dealdate FROM expense_m WHERE sno = ?"),
                                    SqlParams{qint64(sno)});
    // An empty result means no header row has that sno; dealdate is then left as it was.
    if (r.isEmpty())
        return false;
    dealdate = r.value(0, 0).toString();
    return true;
}

long InsertHeader(const QString& writer, const QString& dealdate, const QString& regdate)
{
    // The bigo column starts empty; only writer, dealdate and regdate are bound.
    const long added = ExecSQL(
        QStringLiteral("INSERT INTO expense_m (writer, dealdate, bigo, regdate) VALUES (?, ?, '', ?)"),
        SqlParams{writer, dealdate, regdate}, true, true);
    // GetIdentity is read only when the insert reported a row, so a failed insert yields 0 rather
    // than a number.
    return added > 0 ? GetIdentity() : 0;
}

LineWrite UpdateMaster(long sno, HeaderField field, const QVariant& value)
{
    switch (field) {
    case HeaderField::DealDate:
        break;
    }
    // HeaderWritten turns the count of rows updated into a LineWrite; the header declares
    // VoucherGone for a voucher that is not there.
    return HeaderWritten(ExecSQL(QStringLiteral("UPDATE expense_m SET dealdate = ? WHERE sno = ?"),
                                 SqlParams{value, qint64(sno)}, true, true));
}

long DeleteVoucher(long sno)
{
    return ExecSQL(QStringLiteral("DELETE FROM expense_m WHERE sno = ?"), SqlParams{qint64(sno)}, true, true);
}

std::vector<LineValues> ReadLines(long sno)
{
    // A line whose route row is missing comes with an empty route code, so
    // that it can still be corrected or deleted.
    const QueryResult r = QueryRows(
        QStringLiteral("SELECT d.cacode, d.dvcode, ifnull(c.code3, ''), d.csno, d.stime, d.remarks, d.total, d.seq"
                       " FROM expense_d AS d LEFT JOIN course_m AS c ON d.csno = c.sn"
                       " WHERE d.mno = ? ORDER BY d.seq"),
        SqlParams{qint64(sno)});
    // The vector is sized to the row count and filled in place; each field is read by its position
    // in the SELECT, so the two lists must change together.
    std::vector<LineValues> lines(size_t(r.rowCount()));
    for (int i = 0; i < r.rowCount(); ++i) {
        LineValues& l = lines[size_t(i)];
        l.cacode = r.value(i, 0).toString();
        l.dvcode = r.value(i, 1).toString();
        l.code3 = r.value(i, 2).toString();
        l.csno = r.value(i, 3).toLongLong();
        l.stime = r.value(i, 4).toString();
        l.remarks = r.value(i, 5).toString();
        l.total = r.value(i, 6).toLongLong();
        // The ORDER BY on seq gives the line-number order that the grid rows follow.
        l.seq = long(r.value(i, 7).toLongLong());
    }
    return lines;
}

LineWrite InsertLine(long sno, const LineValues& l, long& seq)
{
    // seq stays 0 unless the write ends Done, so a caller never gets a number that was not stored.
    seq = 0;
    long next = 0;
    const LineWrite result = RunLineWrite(kHeaderTable, sno, [&] {
        // The next number is taken inside the same write as the insert, among this voucher's lines
        // only (mno = sno), so each voucher numbers its lines on its own.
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
    // Only one of these six literal column names is spliced into the statement; the value itself
    // is bound.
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
    // The update counts as done only when a row with this mno and seq existed.
    return RunLineWrite(kHeaderTable, sno, [&] {
        return ExecSQL(QStringLiteral("UPDATE expense_d SET %1 = ? WHERE mno = ? AND seq = ?")
                           .arg(QLatin1String(column)),
                       SqlParams{value, qint64(sno), qint64(seq)}, true, true)
               > 0;
    });
}

LineWrite DeleteLine(long sno, long seq)
{
    return RunLineWrite(kHeaderTable, sno, [&] {
        // Deleting a line that is no longer there returns false to RunLineWrite.
        return ExecSQL(QStringLiteral("DELETE FROM expense_d WHERE mno = ? AND seq = ?"),
                       SqlParams{qint64(sno), qint64(seq)}, true, true)
               > 0;
    });
}
}
