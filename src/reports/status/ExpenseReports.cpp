/*
 * Defines the three travel-expense reports over the expense_m and expense_d lines. All of them
 * share kExpenseLinesFrom, which ends its WHERE with the period placeholder, so each statement
 * appends its own range and ORDER BY. Each ORDER BY starts with the grouping key (voucher, day or
 * vehicle), so the lines of one group stand together. Each definition starts from statusReport and
 * is returned through madeOnce.
 */
#include "reports/status/ExpenseReports.h"

#include "reports/status/StatusReportParts.h"

using namespace report;

namespace {
// Expense lines with their voucher. Writer, route and driver are looked up,
// so a line whose master row is missing is listed with the name empty.
const QString kExpenseLinesFrom = QStringLiteral(
    " FROM expense_m AS m, expense_d AS d"
    " LEFT JOIN local_user AS u ON u.code = m.writer"
    " LEFT JOIN course_m AS cs ON cs.sn = d.csno"
    " LEFT JOIN driver AS dv ON dv.code = d.dvcode"
    " WHERE m.sno = d.mno{period m.dealdate}");

ReportDefinition makeFR22100()
{
    ReportDefinition d = statusReport("FR22100", "여비전표 현황", ReportWidth::Wide);
    d.filters = {vehicleRange(5040, 5895, 8325, 9180)};   // not printed
    // Only FR22100 and FR22110 add the vehicle range after the shared FROM. Sorting by seq keeps
    // each voucher's lines in their entry order.
    d.statement = QStringLiteral(
        "SELECT m.dealdate, m.sno, u.name AS uname, cs.code3, cs.csname, d.cacode, dv.name AS dvname"
        ", d.stime, d.remarks, d.total")
        + kExpenseLinesFrom
        + QStringLiteral("{range ufCar d.cacode} ORDER BY m.dealdate, m.sno, d.seq");
    // Columns are numbered from 1 in total and subtotals. 금액 is column 10, the only summed one,
    // and it gives one "[전표계]" row per voucher.
    d.columns = {textColumn("일자", 9.5, "dealdate").merged(1),
                 numberColumn("번호", 4, "sno", CellKind::Count).merged(2),
                 textColumn("입력자", 6.62, "uname").merged(2),
                 textColumn("차호", kDefaultWidth, "cacode").merged(2),
                 textColumn("기사명", kDefaultWidth, "dvname").merged(2),
                 textColumn("시간", kDefaultWidth, "stime"),
                 textColumn("코스노선", 7.5, "code3"),
                 textColumn("노선명", 17, "csname"),
                 textColumn("적요", 31.37, "remarks"),
                 numberColumn("금액", 11, "total", CellKind::Amount)};
    d.total = {1, {10}};
    d.subtotals = {{2, {10}, 3, "[전표계]", 1, 1}};
    return d;
}

ReportDefinition makeFR22105()
{
    ReportDefinition d = statusReport("FR22105", "기간 여비지출", ReportWidth::Narrow);
    // This report has no range filter, so the appended text goes straight to a space-led ORDER BY
    // after the period placeholder.
    d.statement = QStringLiteral(
        "SELECT m.dealdate, d.cacode, dv.name AS dvname, cs.code3, cs.csname"
        ", d.remarks, d.total")
        + kExpenseLinesFrom + QStringLiteral(" ORDER BY m.dealdate, d.cacode, m.sno, d.seq");
    // 노선명 reads code3 and, through CodeAndName, csname as well. 금액 is column 4, summed per day and
    // overall.
    d.columns = {textColumn("일자", 9.5, "dealdate").merged(1),
                 textColumn("차호", 5, "cacode").merged(2),
                 textColumn("기사명", 6, "dvname"),
                 numberColumn("금액", 10, "total", CellKind::Amount),
                 textColumn("노선명", 17, "code3", ColumnSource::CodeAndName, "csname"),
                 textColumn("적요", 30.87, "remarks")};
    d.total = {1, {4}};
    d.subtotals = {{1, {4}, 2, "[일계]"}};
    return d;
}

ReportDefinition makeFR22110()
{
    ReportDefinition d = statusReport("FR22110", "차량 여비지출", ReportWidth::Narrow);
    // The period box moves to the top panel, so the vehicle range takes the left of the bottom
    // panel, at tops 142 and 67.
    d.period.panel = ReportPanel::Top;
    d.filters = {withHeader(vehicleRange(90, 945, 3375, 4230, 142, 67), ", 차량: ",
                            BoxPart::Text, BoxPart::Text, HeaderPart::TextOnly)};
    d.statement = QStringLiteral("SELECT d.cacode, m.dealdate, cs.code3, cs.csname"
                                 ", d.remarks, d.total")
                  + kExpenseLinesFrom
                  + QStringLiteral("{range ufCar d.cacode}"
                                   " ORDER BY d.cacode, m.dealdate, m.sno, d.seq");
    d.columns = {textColumn("차호", 5.75, "cacode").merged(1),
                 textColumn("일자", 9.5, "dealdate").merged(2),
                 numberColumn("금액", 11, "total", CellKind::Amount),
                 textColumn("노선명", 22, "code3", ColumnSource::CodeAndName, "csname"),
                 textColumn("적요", 30.25, "remarks")};
    d.total = {1, {3}};
    d.subtotals = {{1, {3}, 2, "[차량계]"}};
    return d;
}
}

const ReportDefinition& FR22100Definition() { return madeOnce<makeFR22100>(); }
const ReportDefinition& FR22105Definition() { return madeOnce<makeFR22105>(); }
const ReportDefinition& FR22110Definition() { return madeOnce<makeFR22110>(); }
