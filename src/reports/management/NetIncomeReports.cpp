#include "reports/management/NetIncomeReports.h"

#include "reports/engine/KeyedAmountFill.h"
#include "reports/management/ManagementReportParts.h"

using namespace report;

namespace {
const QString kIncomeSums = QStringLiteral(
    ", SUM(m.sumsubtot) AS subtot, SUM(m.sumcash) AS cash, SUM(m.sumtotal) AS total");

ReportDefinition netIncomeReport(const QString& name, const QString& caption)
{
    ReportDefinition d = narrowReport(name, caption);
    d.period = {PeriodInput::ThisMonth, ReportPanel::Top, {135, 142}, {990, 37}};
    d.headerRowHeight = 21;
    return d;
}

// The income columns, the expense taken by key from the second statement
// and the net income, a formula of the row's total less its expense.
QList<ReportColumn> incomeAndExpense(int firstCol, const QList<double>& widths)
{
    const int totalCol = firstCol + 2;
    const int expenseCol = firstCol + 3;
    ReportColumn expense = numberColumn("여비지출금액", widths[3], QString(), CellKind::Amount);
    expense.source = ColumnSource::Computed;
    ReportColumn net = numberColumn("순수입금액", widths[4], QString(), CellKind::Amount)
                           .withFormula(QStringLiteral("RC%1-RC%2").arg(totalCol).arg(expenseCol));
    net.source = ColumnSource::Nothing;
    return {numberColumn("인체권 수입", widths[0], "subtot", CellKind::Amount),
            numberColumn("현금 수입", widths[1], "cash", CellKind::Amount),
            numberColumn("총수입금액", widths[2], "total", CellKind::Amount), expense, net};
}

// Rows per vehicle, date and course number: the rows' keys are unique, so
// every expense total shows at most once. A voucher whose route is missing
// is listed without a course number; its key has an empty course part, and
// so has an expense line of a missing route, so the two meet.
ReportDefinition makeFR31100()
{
    ReportDefinition d = netIncomeReport("FR31100", "차량별 수입지출 현황");
    d.filters = {vehicleRangeFilter({135, 155}, {990, 80}, {3465, 155}, {4320, 80})};
    d.statement = QStringLiteral("SELECT m.cacode, m.dealdate, cs.code1, IFNULL(cs.code1, '') AS coursekey")
                  + kIncomeSums
                  + QStringLiteral(" FROM sale_m AS m"
                                   " LEFT JOIN course_m AS cs ON cs.sn = m.csno"
                                   " WHERE 1 = 1{period m.dealdate}{range ufCar m.cacode}"
                                   " GROUP BY m.cacode, m.dealdate, cs.code1"
                                   " ORDER BY m.cacode, m.dealdate, cs.code1");
    d.secondStatement = QStringLiteral(
        "SELECT d.cacode, m.dealdate, IFNULL(cs.code1, '') AS coursekey, SUM(d.total) AS total"
        " FROM expense_m AS m"
        " INNER JOIN expense_d AS d ON d.mno = m.sno"
        " LEFT JOIN course_m AS cs ON cs.sn = d.csno"
        " WHERE 1 = 1{period m.dealdate}{range ufCar d.cacode}"
        " GROUP BY d.cacode, m.dealdate, cs.code1");
    d.fill = std::make_shared<KeyedAmountFill>(QStringList{"cacode", "dealdate", "coursekey"},
                                               "total", 7);
    d.columns = {textColumn("차호", 6, "cacode").merged(1),
                 textColumn("일자", 10.33, "dealdate").merged(2),
                 textColumn("코스", 6, "code1", ColumnSource::TwoDigits)};
    d.columns += incomeAndExpense(4, {10, 10, 12.33, 11, 12.33});
    d.total = {1, {4, 5, 6, 7, 8}};
    d.subtotals = {{1, {4, 5, 6, 7, 8}, 2, "[차량계]"}};
    return d;
}

// Rows per date; the expense of the date, whatever its vehicle or route.
ReportDefinition makeFR31420()
{
    ReportDefinition d = netIncomeReport("FR31420", "여비지출 일자별 총수입");
    d.statement = QStringLiteral("SELECT m.dealdate") + kIncomeSums
                  + QStringLiteral(" FROM sale_m AS m"
                                   " WHERE 1 = 1{period m.dealdate}"
                                   " GROUP BY m.dealdate"
                                   " ORDER BY m.dealdate");
    d.secondStatement = QStringLiteral(
        "SELECT m.dealdate, SUM(d.total) AS total"
        " FROM expense_m AS m, expense_d AS d"
        " WHERE m.sno = d.mno{period m.dealdate}"
        " GROUP BY m.dealdate");
    d.fill = std::make_shared<KeyedAmountFill>(QStringList{"dealdate"}, "total", 5);
    d.columns = {textColumn("일자", 11, "dealdate")};
    d.columns += incomeAndExpense(2, {13, 13, 14, 13, 14});
    d.total = {1, {2, 3, 4, 5, 6}};
    return d;
}
}

const ReportDefinition& FR31100Definition() { return madeOnce<makeFR31100>(); }
const ReportDefinition& FR31420Definition() { return madeOnce<makeFR31420>(); }
