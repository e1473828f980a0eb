/*
 * Defines the two average income reports from shared parts. averageReport sets the common name,
 * caption, narrow width, this-month period on the top strip and portrait printing. Each maker then
 * adds its filter pair and its columns. It also builds a statement from the shared FROM part,
 * which carries {period} and {range} placeholders, and sets a total row whose average is a formula
 * over hidden counts. The public accessors hand each maker to madeOnce.
 */
#include "reports/management/AverageIncomeReports.h"

#include "reports/engine/FilterPairs.h"

using namespace report;

namespace {
// Vouchers of the period with their route; the route is looked up, so a
// voucher whose route row is missing still counts, under an empty course.
// "vouchers" fills a hidden column: the total row's average is the period's
// total over its voucher count, not a sum of the averages above it.
const QString kVouchersFrom = QStringLiteral(
    ", COUNT(*) AS vouchers"
    " FROM sale_m AS m"
    " LEFT JOIN course_m AS cs ON cs.sn = m.csno"
    " WHERE 1 = 1{period m.dealdate}");

ReportDefinition averageReport(const QString& name, const QString& caption)
{
    ReportDefinition d;
    d.name = name;
    d.caption = caption;
    d.width = ReportWidth::Narrow;
    // The period box goes on the top strip, with its label at 90,135 and the box at 945,45 twips.
    d.period = {PeriodInput::ThisMonth, ReportPanel::Top, {90, 135}, {945, 45}};
    // Portrait, with a left margin of 0.8; PrintReport passes this on as print.leftMargin.
    d.print = {PrintOrientation::Portrait, 0.8};
    return d;
}

ReportColumn voucherCount()
{
    // The voucher count is a hidden Count column, so the total row can use it without showing it.
    return numberColumn("전표수", kDefaultWidth, "vouchers", CellKind::Count).hiddenColumn();
}

ReportDefinition makeFR31400()
{
    ReportDefinition d = averageReport("FR31400", "코스별 평균수입 현황");
    d.filters = {withHeader(filterPair("htCos", FilterBox::CourseNumber, ReportPanel::Bottom,
                                       "시작코스:", {90, 150}, {945, 90}, "종료코스:",
                                       {1890, 150}, {2745, 90}, {555, 330}),
                            ", 코스: ", BoxPart::Text, BoxPart::Text, HeaderPart::TextOnly)};
    // {range htCos cs.code1} ties the course filter pair to cs.code1. Grouping and ordering use
    // the same field, so the grid gets one row per course code, ascending.
    d.statement = QStringLiteral("SELECT cs.code1, SUM(m.sumtotal) AS total, AVG(m.sumtotal) AS totavg")
                  + kVouchersFrom
                  + QStringLiteral("{range htCos cs.code1}"
                                   " GROUP BY cs.code1 ORDER BY cs.code1");
    // Column 1 shows the course as two digits, and column 4 is the hidden voucher count.
    d.columns = {textColumn("코스", 17.62, "code1", ColumnSource::TwoDigits),
                 numberColumn("총수입금액", 30.0, "total", CellKind::Amount),
                 numberColumn("평균 수입금액", 30.0, "totavg", CellKind::Amount),
                 voucherCount()};
    // In the total row, columns 2 and 4 are summed, and column 3 becomes RC2/RC4, the summed total
    // over the summed voucher count. For example, 300000 over 12 vouchers gives 25000.
    d.total = {1, {2, 4}, true, {{3, "RC2/RC4"}}};
    return d;
}

ReportDefinition makeFR31405()
{
    ReportDefinition d = averageReport("FR31405", "노선별 평균수입 현황");
    // Both sides compare by route code, while the print header shows the code and the text of each
    // side.
    d.filters = {withHeader(filterPair("ufRute", FilterBox::Route, ReportPanel::Bottom,
                                       "시작노선:", {90, 135}, {945, 67}, "종료노선:",
                                       {3825, 135}, {4680, 67}, {2625, 330}),
                            ", 노선: ", BoxPart::Code, BoxPart::Code, HeaderPart::CodeAndText)};
    // Grouping by both code3 and csname gives one row per pair of code and name, so a code listed
    // under two names yields two rows.
    d.statement =
        QStringLiteral("SELECT cs.code3, cs.csname, SUM(m.sumtotal) AS total, AVG(m.sumtotal) AS avgtot")
        + kVouchersFrom
        + QStringLiteral("{range ufRute cs.code3}"
                         " GROUP BY cs.code3, cs.csname ORDER BY cs.code3");
    d.columns = {textColumn("코스노선", 9.0, "code3"),
                 textColumn("노선명", 41.1, "csname"),
                 numberColumn("총수입금액", 14.0, "total", CellKind::Amount),
                 numberColumn("평균 수입금액", 14.0, "avgtot", CellKind::Amount),
                 voucherCount()};
    // The route name column shifts everything one column right: columns 3 and 5 are summed, and
    // column 4 is RC3/RC5.
    d.total = {1, {3, 5}, true, {{4, "RC3/RC5"}}};
    return d;
}
}

const ReportDefinition& FR31400Definition() { return madeOnce<makeFR31400>(); }
const ReportDefinition& FR31405Definition() { return madeOnce<makeFR31405>(); }
