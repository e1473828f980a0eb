/*
 * Builds the three year-by-month crosstab definitions. crosstab starts from yearReport and adds a
 * key column, twelve month columns, a total over the months and a YearMonthCrosstabFill given the
 * report's field pair. Each maker then adds its filter, any note and a statement whose rows carry
 * a key, a seven-character year-month and a total. The public functions return what madeOnce gives
 * for each maker.
 */
#include "reports/management/YearCrosstabReports.h"

#include "reports/engine/FilterPairs.h"
#include "reports/engine/YearMonthCrosstab.h"
#include "reports/management/YearReportParts.h"

using namespace report;

namespace {
// Column 1 the row's key text, then "01월 수입" to "12월 수입".
QList<ReportColumn> monthColumns(const QString& keyHeader, double keyWidth)
{
    // None of these columns names a statement field. The key column is made Computed here, and the
    // loop below does the same for the twelve months.
    QList<ReportColumn> cols{textColumn(keyHeader, keyWidth, QString(), ColumnSource::Computed)};
    // arg pads the month to two digits, so m = 3 gives "03월 수입". January is 8.8 wide and the other
    // months 8.75.
    for (int m = 1; m <= 12; ++m)
        cols << numberColumn(QStringLiteral("%1월 수입").arg(m, 2, 10, QLatin1Char('0')),
                             m == 1 ? 8.8 : 8.75, QString(), CellKind::Amount);
    for (int c = 1; c < cols.size(); ++c)
        cols[c].source = ColumnSource::Computed;
    return cols;
}

ReportDefinition crosstab(const QString& name, const QString& caption, const QString& keyHeader,
                          double keyWidth, const CrosstabFields& fields)
{
    ReportDefinition d = yearReport(name, caption);
    d.columns = monthColumns(keyHeader, keyWidth);
    QList<int> months;
    // Columns are numbered from 1 here: the key is column 1 and the months are columns 2 to 13,
    // all of which the total sums.
    for (int c = 2; c <= 13; ++c)
        months << c;
    d.total = {1, months};
    d.fill = std::make_shared<YearMonthCrosstabFill>(fields);
    return d;
}

ReportDefinition makeFR31125()
{
    // ccode is given for both fields, where the other crosstabs pair a code column with a name
    // column. For one vehicle with 500000 of voucher income and 80000 of expense lines in a month,
    // the union yields 500000 and -80000, and the outer GROUP BY leaves 420000 for that month.
    ReportDefinition d = crosstab("FR31125", "차량별 합계현황", "차호", 5.37,
                                  {"ccode", "ccode"});
    // The vehicle range is applied in both halves of the union: to the voucher's vehicle for
    // income and to the line's vehicle for expense.
    d.filters = {withHeader(filterPair("ufCar", FilterBox::Vehicle, ReportPanel::Bottom,
                                       "시작차량:", {90, 135}, {945, 60}, "종료차량:",
                                       {3420, 135}, {4275, 60}),
                            ", 차량: ", BoxPart::Text, BoxPart::Text, HeaderPart::TextOnly)};
    // Net income: the trip vouchers' income less the expense lines that name
    // the vehicle, each in the month of its own voucher. Vehicle codes are
    // not looked up: every code on a voucher or an expense line has its row.
    d.statement = QStringLiteral(
        "SELECT a.ccode, a.yyyymm, SUM(a.total) AS total FROM ("
        "SELECT m.cacode AS ccode, substr(m.dealdate, 1, 7) AS yyyymm, SUM(m.sumtotal) AS total"
        " FROM sale_m AS m"
        " WHERE 1 = 1{year m.dealdate}{range ufCar m.cacode}"
        " GROUP BY m.cacode, substr(m.dealdate, 1, 7)"
        " UNION ALL "
        "SELECT d.cacode AS ccode, substr(m.dealdate, 1, 7) AS yyyymm, SUM(d.total) * -1 AS total"
        " FROM expense_m AS m, expense_d AS d"
        " WHERE m.sno = d.mno{year m.dealdate}{range ufCar d.cacode}"
        " GROUP BY d.cacode, substr(m.dealdate, 1, 7)"
        ") AS a"
        " GROUP BY a.ccode, a.yyyymm"
        " ORDER BY a.ccode");
    return d;
}

ReportDefinition makeFR31210()
{
    ReportDefinition d = crosstab("FR31210", "기사별 총수입 현황", "기사명", 6.0,
                                  {"dvcode", "dvname"});
    d.filters = {yearDriverRange()};
    d.notes = {yearNote("*수입 = 운행전표 총수입(경비 반영안됨)")};
    d.statement = driverYearIncomeStatement();
    return d;
}

ReportDefinition makeFR31410()
{
    ReportDefinition d = crosstab("FR31410", "정류장별 총수입 현황", "정류장", 6.0,
                                  {"stcode", "stname"});
    d.filters = {withHeader(filterPair("ufStop", FilterBox::Stop, ReportPanel::Bottom,
                                       "시작 정류장:", {90, 135}, {1170, 60}, "종료 정류장:",
                                       {3555, 135}, {4635, 60}),
                            ", 정류장: ", BoxPart::Code, BoxPart::Code,
                            HeaderPart::CodeAndText)};
    // The LEFT JOIN keeps a stop code that has no station row, with an empty name, and its sums
    // are grouped per stop and month.
    d.notes = {yearNote("*수입 = 인체권 수입")};
    // From the lines' day summary, kept equal to the lines by the schema.
    d.statement = QStringLiteral(
        "SELECT d.stcode, st.stname, substr(d.dealdate, 1, 7) AS yyyymm, SUM(d.subtot) AS total"
        " FROM sale_day AS d"
        " LEFT JOIN station AS st ON st.code = d.stcode"
        " WHERE 1 = 1{year d.dealdate}{range ufStop d.stcode}"
        " GROUP BY d.stcode, st.stname, substr(d.dealdate, 1, 7)"
        " ORDER BY d.stcode");
    return d;
}
}

const ReportDefinition& FR31125Definition() { return madeOnce<makeFR31125>(); }
const ReportDefinition& FR31210Definition() { return madeOnce<makeFR31210>(); }
const ReportDefinition& FR31410Definition() { return madeOnce<makeFR31410>(); }
