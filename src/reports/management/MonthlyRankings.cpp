#include "reports/management/MonthlyRankings.h"

#include "reports/engine/MonthPositionFill.h"
#include "reports/management/ManagementReportParts.h"

using namespace report;

namespace {
constexpr int kPositionCol = 2;

// Trip vouchers and travel-expense lines of the period stacked per month,
// (vehicle,) and driver code, the expense negated, so that their sum is the
// net income; then grouped by month, (vehicle,) and driver name, highest net
// income first within each month. An expense line counts whether or not its
// key has trip vouchers. A driver code without a driver row (or an empty
// one) still counts, under an empty name.
const QString kByVehicle = QStringLiteral(
    "SELECT a.yyyymm, a.ccode, d.name AS dvname, SUM(a.cash) AS cash, SUM(a.total) AS total"
    " FROM ("
    "SELECT substr(m.dealdate, 1, 7) AS yyyymm, m.cacode AS ccode, m.dvcode AS dcode"
    ", SUM(m.sumcash) AS cash, SUM(m.sumtotal) AS total"
    " FROM sale_m AS m"
    " WHERE 1 = 1{period m.dealdate}{range ufCar m.cacode}"
    " GROUP BY substr(m.dealdate, 1, 7), m.cacode, m.dvcode"
    " UNION ALL "
    "SELECT substr(m.dealdate, 1, 7) AS yyyymm, d.cacode AS ccode, d.dvcode AS dcode"
    ", 0 AS cash, SUM(d.total) * -1 AS total"
    " FROM expense_m AS m, expense_d AS d"
    " WHERE m.sno = d.mno{period m.dealdate}{range ufCar d.cacode}"
    " GROUP BY substr(m.dealdate, 1, 7), d.cacode, d.dvcode"
    ") AS a LEFT JOIN driver AS d ON d.code = a.dcode"
    " GROUP BY a.yyyymm, a.ccode, d.name"
    " ORDER BY a.yyyymm, 5 DESC");

const QString kByDriver = QStringLiteral(
    "SELECT a.yyyymm, d.name AS dvname, SUM(a.cash) AS cash, SUM(a.total) AS total"
    " FROM ("
    "SELECT substr(m.dealdate, 1, 7) AS yyyymm, m.dvcode AS dcode"
    ", SUM(m.sumcash) AS cash, SUM(m.sumtotal) AS total"
    " FROM sale_m AS m"
    " WHERE 1 = 1{period m.dealdate}{range ufDriv m.dvcode}"
    " GROUP BY substr(m.dealdate, 1, 7), m.dvcode"
    " UNION ALL "
    "SELECT substr(m.dealdate, 1, 7) AS yyyymm, d.dvcode AS dcode"
    ", 0 AS cash, SUM(d.total) * -1 AS total"
    " FROM expense_m AS m, expense_d AS d"
    " WHERE m.sno = d.mno{period m.dealdate}{range ufDriv d.dvcode}"
    " GROUP BY substr(m.dealdate, 1, 7), d.dvcode"
    ") AS a LEFT JOIN driver AS d ON d.code = a.dcode"
    " GROUP BY a.yyyymm, d.name"
    " ORDER BY a.yyyymm, 4 DESC");

ReportDefinition rankingReport(const QString& name, const QString& caption)
{
    ReportDefinition d = narrowReport(name, caption);
    d.headerRowHeight = 21;
    d.fill = std::make_shared<MonthPositionFill>(QStringLiteral("yyyymm"), kPositionCol);
    return d;
}

ReportColumn positionColumn(double width)
{
    ReportColumn c = numberColumn("순위", width, QString(), CellKind::Count);
    c.source = ColumnSource::Computed;
    return c;
}

// The day counts are columns of the layout that nothing fills.
ReportColumn dayCountColumn(const QString& header, double width)
{
    ReportColumn c = numberColumn(header, width, QString(), CellKind::OneDecimal);
    c.source = ColumnSource::Nothing;
    return c;
}

ReportDefinition makeFR31115()
{
    ReportDefinition d = rankingReport("FR31115", "월별 차량실적 현황");
    d.filters = {vehicleRangeFilter()};
    d.statement = kByVehicle;
    d.columns = {textColumn("년월", 9, "yyyymm").merged(1),
                 positionColumn(5),
                 textColumn("차호", 8.83, "ccode"),
                 textColumn("기사명", 9.58, "dvname"),
                 numberColumn("순수입 금액", 13, "total", CellKind::Amount),
                 numberColumn("현금수입", 12.25, "cash", CellKind::Amount),
                 dayCountColumn("가동일수", 10),
                 dayCountColumn("근무일수", 10)};
    d.total = {1, {6, 5}};
    d.subtotals = {{1, {6, 5}, 3, "[월계]"}};
    return d;
}

ReportDefinition makeFR31205()
{
    ReportDefinition d = rankingReport("FR31205", "월별 기사실적 현황");
    d.filters = {driverRangeFilter({90, 165}, {945, 90}, {3375, 165}, {4230, 90})};
    d.statement = kByDriver;
    d.columns = {textColumn("년월", 9.75, "yyyymm").merged(1),
                 positionColumn(6.62),
                 textColumn("기사명", 10.25, "dvname"),
                 numberColumn("순수입 금액", 18.75, "total", CellKind::Amount),
                 numberColumn("현금수입", 17.62, "cash", CellKind::Amount),
                 dayCountColumn("근무일수", 15)};
    d.total = {1, {5, 4}};
    d.subtotals = {{1, {5, 4}, 3, "[월계]"}};
    return d;
}
}

const ReportDefinition& FR31115Definition() { return madeOnce<makeFR31115>(); }
const ReportDefinition& FR31205Definition() { return madeOnce<makeFR31205>(); }
