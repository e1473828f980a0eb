/*
 * Defines FR21140, which sets trip-voucher income beside travel expense per vehicle, date and
 * course number. The first statement gives the grid rows and the second gives the expense sums.
 * KeyedAmountFill is given the three key fields, the expense field total and kExpenseCol as the
 * place for that sum. The net column is a grid formula over income and expense.
 */
#include "reports/status/VehicleCourseReport.h"

#include "reports/status/StatusReportParts.h"
#include "reports/engine/KeyedAmountFill.h"

using namespace report;

namespace {
// This is the 1-based position of 여비지출금액. columns[kExpenseCol - 1] is that column and
// columns[kExpenseCol] is the net column after it, so reordering the columns means moving this
// constant too.
constexpr int kExpenseCol = 9;

// Income rows from the trip vouchers (a voucher whose route is missing is
// listed without a course number); the expense of each row's vehicle, date
// and course number comes from the second statement. A missing route is an
// empty course part of both keys, so its expense meets its trip.
ReportDefinition makeFR21140()
{
    ReportDefinition d = statusReport("FR21140", "차량 코스별 현황");
    d.filters = {withHeader(vehicleRange(4995, 5850, 8325, 9180), ", 차량: ", BoxPart::Text,
                            BoxPart::Text, HeaderPart::TextOnly)};
    d.statement = QStringLiteral(
        "SELECT m.cacode, SUBSTR(m.dealdate, 1, 7) AS yearmonth, m.dealdate, cs.code1, m.totkm"
        ", IFNULL(cs.code1, '') AS coursekey"
        ", SUM(m.sumqnt) AS qnt, SUM(m.sumsubtot) AS subtot, SUM(m.sumcash) AS cash,"
        " SUM(m.sumtotal) AS total"
        " FROM sale_m AS m"
        " LEFT JOIN course_m AS cs ON cs.sn = m.csno"
        " WHERE 1 = 1{period m.dealdate}{range ufCar m.cacode}"
        " GROUP BY m.cacode, m.dealdate, cs.code1, m.totkm"
        " ORDER BY m.cacode, m.dealdate, cs.code1, m.totkm");
    d.secondStatement = QStringLiteral(
        "SELECT d.cacode, m.dealdate, IFNULL(cs.code1, '') AS coursekey, SUM(d.total) AS total"
        " FROM expense_m AS m"
        " INNER JOIN expense_d AS d ON d.mno = m.sno"
        " LEFT JOIN course_m AS cs ON cs.sn = d.csno"
        " WHERE 1 = 1{period m.dealdate}{range ufCar d.cacode}"
        " GROUP BY d.cacode, m.dealdate, cs.code1");
    d.fill = std::make_shared<KeyedAmountFill>(QStringList{"cacode", "dealdate", "coursekey"},
                                               "total", kExpenseCol);
    d.columns = {textColumn("차호", 7.12, "cacode").merged(1),
                 textColumn("년월", kDefaultWidth, "yearmonth").merged(2),
                 textColumn("일자", 10.33, "dealdate"),
                 textColumn("코스", 9, "code1", ColumnSource::TwoDigits),
                 numberColumn("매수", 5.62, "qnt", CellKind::Count),
                 numberColumn("인체권 수입", 11, "subtot", CellKind::Amount),
                 numberColumn("현금 수입", 11, "cash", CellKind::Amount),
                 numberColumn("총수입금액", 12.33, "total", CellKind::Amount),
                 numberColumn("여비지출금액", 11.58, QString(), CellKind::Amount),
                 numberColumn("순수입금액", 12.33, QString(), CellKind::Amount)
                     .withFormula(QStringLiteral("RC%1-RC%2").arg(8).arg(kExpenseCol)),
                 numberColumn("주행Km", 12.25, "totkm", CellKind::TwoDecimals)};
    // The formula RC8-RC9 takes total income less expense in the same row, so 120000 and 30000
    // give 90000. Neither column has a statement field: the expense column is marked Computed and
    // the net column Nothing.
    d.columns[kExpenseCol - 1].source = ColumnSource::Computed;
    d.columns[kExpenseCol].source = ColumnSource::Nothing;
    d.headerRowHeight = 21;
    // The totals and subtotals sum columns 5 to 11, including expense, net and distance.
    d.total = {1, {5, 6, 7, 8, 9, 10, 11}};
    d.subtotals = {{1, {5, 6, 7, 8, 9, 10, 11}, 2, "[차량계]"}};
    // statusReport's default wide width would print landscape, and this sets portrait with a 0.8
    // margin instead.
    d.print = {PrintOrientation::Portrait, 0.8};
    return d;
}
}

const ReportDefinition& FR21140Definition() { return madeOnce<makeFR21140>(); }
