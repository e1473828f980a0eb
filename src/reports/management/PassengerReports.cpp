#include "reports/management/PassengerReports.h"

#include "reports/management/ManagementReportParts.h"

using namespace report;

namespace {
const QString kSums = QStringLiteral(
    ", SUM(m.sumqnt) AS qnt, SUM(m.sumsubtot) AS subtot, SUM(m.sumcash) AS cash"
    ", SUM(m.sumtotal) AS total");

// The two key columns, then tickets and the three incomes; the first key
// column merges equal neighbours and carries the key on its subtotal rows.
QList<ReportColumn> passengerColumns(ReportColumn first, ReportColumn second)
{
    return {first.merged(1),
            second,
            numberColumn("매수", 11.0, "qnt", CellKind::Count),
            numberColumn("인체권수입", 14.0, "subtot", CellKind::Amount),
            numberColumn("현금 수입", 14.0, "cash", CellKind::Amount),
            numberColumn("총수입금액", 16.0, "total", CellKind::Amount)};
}

ReportDefinition passengerReport(const QString& name, const QString& caption,
                                 PeriodInput period, const QString& subtotalLabel)
{
    ReportDefinition d = narrowReport(name, caption, period);
    d.total = {1, {3, 4, 5, 6}};
    d.subtotals = {{1, {3, 4, 5, 6}, 2, subtotalLabel}};
    return d;
}

ReportDefinition makeFR31120()
{
    ReportDefinition d =
        passengerReport("FR31120", "차량별 승차인원 현황", PeriodInput::ThisMonth, "[차량계]");
    d.filters = {vehicleRangeFilter()};
    d.statement = QStringLiteral("SELECT m.cacode, m.dealdate") + kSums
                  + QStringLiteral(" FROM sale_m AS m"
                                   " WHERE 1 = 1{period m.dealdate}{range ufCar m.cacode}"
                                   " GROUP BY m.cacode, m.dealdate"
                                   " ORDER BY m.cacode, m.dealdate");
    d.columns = passengerColumns(textColumn("차호", 11.33, "cacode"),
                                 textColumn("일자", 11.25, "dealdate"));
    return d;
}

// The month "YYYY-MM" comes under the name dealdate.
ReportDefinition makeFR31135()
{
    ReportDefinition d =
        passengerReport("FR31135", "월별 차량별 승차인원", PeriodInput::ThisYear, "[월 계]");
    d.filters = {vehicleRangeFilter()};
    d.statement = QStringLiteral("SELECT m.cacode, substr(m.dealdate, 1, 7) AS dealdate") + kSums
                  + QStringLiteral(" FROM sale_m AS m"
                                   " WHERE 1 = 1{period m.dealdate}{range ufCar m.cacode}"
                                   " GROUP BY m.cacode, substr(m.dealdate, 1, 7)"
                                   " ORDER BY substr(m.dealdate, 1, 7), m.cacode");
    d.columns = passengerColumns(textColumn("년월", 11.25, "dealdate"),
                                 textColumn("차호", 11.33, "cacode"));
    return d;
}

// Rows per driver code and date; the groups, merges and subtotals go by the
// driver's name, so drivers of one name whose codes follow each other form
// one group. A voucher whose driver has no row still counts, its name empty.
ReportDefinition makeFR31200()
{
    ReportDefinition d =
        passengerReport("FR31200", "기사별 운송내역", PeriodInput::ThisYear, "[기사계]");
    d.filters = {driverRangeFilter()};
    d.statement = QStringLiteral("SELECT m.dvcode, d.name AS dvname, m.dealdate") + kSums
                  + QStringLiteral(" FROM sale_m AS m"
                                   " LEFT JOIN driver AS d ON d.code = m.dvcode"
                                   " WHERE 1 = 1{period m.dealdate}{range ufDriv m.dvcode}"
                                   " GROUP BY m.dvcode, d.name, m.dealdate"
                                   " ORDER BY m.dvcode, m.dealdate");
    d.columns = passengerColumns(textColumn("기사명", 11.25, "dvname"),
                                 textColumn("일자", 11.33, "dealdate"));
    return d;
}
}

const ReportDefinition& FR31120Definition() { return madeOnce<makeFR31120>(); }
const ReportDefinition& FR31135Definition() { return madeOnce<makeFR31135>(); }
const ReportDefinition& FR31200Definition() { return madeOnce<makeFR31200>(); }
