/*
 * Loads and saves one course route with its stops. DispRec reads the course_m row by sn into a
 * RouteHeader and fills the stop grid from course_d joined to station. SaveRec checks for an open
 * duplicate of the course and route numbers, writes the header, then deletes the stops noted as
 * removed and inserts or updates each stop row by its state. m_nCode and m_sCode2 hold the route
 * shown across these calls: DispRec and the first header insert set them, and isDuplicate and
 * writeRows key on m_nCode, so the stop rows can only be written after the header has its sn.
 */
#include "masterdata/routes/RouteRecord.h"

#include "core/AppContext.h"
#include "core/AppError.h"
#include "core/Messages.h"
#include "core/db/DataAccess.h"
#include "masterdata/routes/RouteStopRows.h"
#include "platform/Clock.h"
#include "platform/grid/GridStore.h"

namespace {
const QString kSaveFailed = QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다.");
}

QString RouteDisplayCode(long course, long route)
{
    // Only the course is padded to two digits with '0'; the route is printed as it is: course 12,
    // route 10 gives "12-10", and course 123 gives "123-10".
    return QStringLiteral("%1-%2").arg(course, 2, 10, QLatin1Char('0')).arg(route);
}

long ProposeRouteNo(long course)
{
    // Only open routes (hidden = 0) of this course are counted, so the number of a closed route
    // can be proposed again.
    return GetNextNo(QStringLiteral("course_m"), QStringLiteral("code2"),
                     QStringLiteral("hidden = 0 AND code1 = ?"), SqlParams{qlonglong(course)});
}

long RouteNumber(const QString& text)
{
    // Dropping commas makes "1,024" read as 1024; any other non-digit makes toLong fail, which
    // gives 0.
    QString digits = text.trimmed();
    digits.remove(QLatin1Char(','));
    return digits.toLong();
}

bool RouteRecord::DispRec(long sn, RouteHeader& header, RouteStopRows& rows)
{
    try {
        Recordset rs;
        if (OpenRecordset(rs,
                          QStringLiteral("SELECT sn, code1, code2, code3, csname, totkm, bigo, hidden"
                                         " FROM course_m WHERE sn = ?"),
                          SqlParams{qlonglong(sn)})
            <= 0)
            return false;
        // Keeping the sn and the stored display code makes a later SaveRec update this row instead
        // of inserting a new one.
        m_nCode = long(rs[QStringLiteral("sn")].toLongLong());
        m_sCode2 = rs[QStringLiteral("code3")].toString();
        header.course = rs[QStringLiteral("code1")].toString();
        header.route = rs[QStringLiteral("code2")].toString();
        header.name = rs[QStringLiteral("csname")].toString();
        header.distance = rs[QStringLiteral("totkm")].toDouble();
        header.memo = rs[QStringLiteral("bigo")].toString();
        header.hidden = rs[QStringLiteral("hidden")].toInt() == 1;
        CloseAdoObject(rs);

        // The grid and the pending deletes are emptied first, so rows or deletes left from a route
        // shown earlier cannot be written into this one.
        rows.grid().setMaxRows(0);
        rows.forgetDeleted();
        OpenRecordset(rs,
                      QStringLiteral("SELECT d.seq, d.stcode, d.stime, d.bigo, s.stname"
                                     " FROM course_d AS d, station AS s"
                                     " WHERE d.stcode = s.code AND d.mno = ? ORDER BY d.seq"),
                      SqlParams{qlonglong(sn)});
        for (; !rs.eof(); rs.moveNext())
            rows.addStoredStop(rs[QStringLiteral("stcode")].toString(),
                               rs[QStringLiteral("stname")].toString(),
                               rs[QStringLiteral("stime")].toString(),
                               rs[QStringLiteral("bigo")].toString(),
                               long(rs[QStringLiteral("seq")].toLongLong()));
        CloseAdoObject(rs);
        // The blank row goes last, so stopCount, which leaves out the final row, counts exactly
        // the stops loaded.
        rows.appendBlankRow();
        return true;
    } catch (const std::exception& e) {
        // A failure while reading is reported and answered like a missing route; header and rows
        // may then hold part of the data.
        ShowUnexpectedError(e, QStringLiteral("DispRec"), OwnerKind::Form,
                            QStringLiteral("FBRute_save"));
        return false;
    }
}

bool RouteRecord::SaveRec(const RouteHeader& header, RouteStopRows& rows)
{
    // Boxes that hold no number become 0, so an empty course box is checked and stored as course
    // 0.
    const long course = RouteNumber(header.course);
    const long route = RouteNumber(header.route);
    if (isDuplicate(course, route)
        && MsgYesNo(QStringLiteral("『") + header.course + QStringLiteral(" - ") + header.route
                    + QStringLiteral("』는 이미 존재하는 코스노선입니다.\r\n그래도, 저장 하시겠습니까?"))
               != MsgYes)
        return false;
    // Stop rows are keyed by m_nCode, which a new route only gets from the header insert, so the
    // header must be written first.
    if (!writeHeader(header, course, route)) {
        MsgInfo(kSaveFailed);
        return false;
    }
    if (!writeRows(rows)) {
        MsgInfo(kSaveFailed);
        return false;
    }
    return true;
}

bool RouteRecord::isDuplicate(long course, long route) const
{
    // Excluding the route's own sn keeps an edited route from counting as its own duplicate; the
    // course is the value ExistsNumValue compares.
    QString where = QStringLiteral("code2 = %1 AND hidden = 0").arg(route);
    if (m_nCode != 0)
        where += QStringLiteral(" AND sn <> %1").arg(m_nCode);
    return ExistsNumValue(QStringLiteral("course_m"), QStringLiteral("code1"), course, where);
}

bool RouteRecord::writeHeader(const RouteHeader& header, long course, long route)
{
    const int hidden = header.hidden ? 1 : 0;
    // A new route whose header was stored by an earlier save that then failed
    // on a stop row is updated, not stored a second time.
    if (mode == 1 && m_nCode == 0) {
        // The update below sets only the name, distance, memo and hidden flag, so code1, code2 and
        // code3 are written only by this insert.
        m_sCode2 = RouteDisplayCode(course, route);
        const long n = ExecSQL(
            QStringLiteral("INSERT INTO course_m (writer, code1, code2, code3, csname, totkm, bigo,"
                           " regdate, hidden) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            SqlParams{app().gUserCode, qlonglong(course), qlonglong(route), m_sCode2, header.name,
                      header.distance, header.memo,
                      app().clock().today().toString(QStringLiteral("yyyy-MM-dd")), hidden});
        if (n <= 0)
            return false;
        // The new row's sn becomes the key of the stop rows and of every later header update in
        // this dialog.
        m_nCode = GetIdentity();
        return true;
    }
    return ExecSQL(QStringLiteral("UPDATE course_m SET csname = ?, totkm = ?, bigo = ?, hidden = ?"
                                  " WHERE sn = ?"),
                   SqlParams{header.name, header.distance, header.memo, hidden, qlonglong(m_nCode)})
           > 0;
}

bool RouteRecord::writeRows(RouteStopRows& rows)
{
    GridStore& grid = rows.grid();
    // Stops taken out in the dialog go now; one already gone is no failure,
    // one the database refused waits for the next save.
    std::vector<long> notDeleted;
    for (long seq : rows.deletedSeqs()) {
        try {
            ExecSQL(QStringLiteral("DELETE FROM course_d WHERE mno = ? AND seq = ?"),
                    SqlParams{qlonglong(m_nCode), qlonglong(seq)}, false, true);
        } catch (const AppError&) {
            notDeleted.push_back(seq);
        }
    }
    rows.forgetDeleted(notDeleted);
    bool allStored = notDeleted.empty();
    // This is taken after the deletes, so it is the largest seq still stored plus one: with seqs
    // 1, 2 and 5 stored and 5 deleted, the first new stop gets 3.
    long next = GetNextNo(QStringLiteral("course_d"), QStringLiteral("seq"),
                          QStringLiteral("mno = ?"), SqlParams{qlonglong(m_nCode)});
    // Only rows 1 to stopCount are visited, so the trailing blank row, itself in state "I", is
    // never inserted.
    for (int row = 1; row <= rows.stopCount(); ++row) {
        const QString state = rows.state(row);
        const QString code = rows.text(RouteStopRows::Code, row);
        const QString time = rows.text(RouteStopRows::Time, row);
        const QString memo = rows.text(RouteStopRows::Memo, row);
        long n = 0;
        if (state == QLatin1String("I")) {
            // next advances even when the insert fails; that row stays "I" and gets a new seq at
            // the next save.
            const long seq = next++;
            n = ExecSQL(QStringLiteral("INSERT INTO course_d (mno, seq, stcode, stime, bigo)"
                                       " VALUES (?, ?, ?, ?, ?)"),
                        SqlParams{qlonglong(m_nCode), qlonglong(seq), code, time, memo});
            // The stored row keeps its seq, so that a later edit or delete
            // in the still open dialog finds it.
            if (n > 0)
                grid.setText(RouteStopRows::Seq, row, QString::number(seq));
        } else if (state == QLatin1String("E")) {
            // An edited row is found by its stored seq; when no row matches, n stays 0 and the row
            // keeps "E".
            n = ExecSQL(QStringLiteral("UPDATE course_d SET stcode = ?, stime = ?, bigo = ?"
                                       " WHERE mno = ? AND seq = ?"),
                        SqlParams{code, time, memo, qlonglong(m_nCode), qlonglong(rows.seq(row))});
        } else {
            // Rows in state "" are unchanged and are not written.
            continue;
        }
        // Clearing the state marks the row as stored, so a further save skips it.
        if (n > 0)
            grid.setText(RouteStopRows::State, row, QString());
        else
            allStored = false;
    }
    return allStored;
}
