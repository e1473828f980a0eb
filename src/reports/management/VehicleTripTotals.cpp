#include "reports/management/VehicleTripTotals.h"

#include "reports/management/ManagementReportParts.h"

using namespace report;

namespace {
// The vouchers of one date and vehicle form one row per distinct distance:
// the distance is shown once, cash and total are summed. Within a date and
// vehicle the rows follow the distance, so that the order is always the same.
ReportDefinition makeFR31105()
{
    ReportDefinition d = narrowReport("FR31105", "일자별 차량 운행일보");
    d.filters = {vehicleRangeFilter()};
    d.statement = QStringLiteral(
        "SELECT m.dealdate, m.cacode, m.totkm"
        ", SUM(m.sumcash) AS cash, SUM(m.sumtotal) AS total"
        " FROM sale_m AS m"
        " WHERE 1 = 1{period m.dealdate}{range ufCar m.cacode}"
        " GROUP BY m.dealdate, m.cacode, m.totkm"
        " ORDER BY m.dealdate, m.cacode, m.totkm");
    d.columns = {textColumn("일자", 11.25, "dealdate").merged(1),
                 textColumn("차호", 10.75, "cacode"),
                 numberColumn("총수입금액", 21.75, "total", CellKind::Amount),
                 numberColumn("현금 수입", 19.12, "cash", CellKind::Amount),
                 numberColumn("주행Km", 14.5, "totkm", CellKind::TwoDecimals)};
    d.total = {1, {3, 4, 5}};
    d.subtotals = {{1, {3, 4, 5}, 2, "[일계]"}};
    return d;
}

ReportDefinition makeFR31110()
{
    ReportDefinition d = narrowReport("FR31110", "기간별 현황");
    d.filters = {vehicleRangeFilter()};
    d.statement = QStringLiteral(
        "SELECT m.cacode, SUM(m.totkm) AS totkm"
        ", SUM(m.sumcash) AS cash, SUM(m.sumtotal) AS total"
        " FROM sale_m AS m"
        " WHERE 1 = 1{period m.dealdate}{range ufCar m.cacode}"
        " GROUP BY m.cacode"
        " ORDER BY m.cacode");
    d.columns = {textColumn("차호", 10.75, "cacode"),
                 numberColumn("총수입금액", 21.75, "total", CellKind::Amount),
                 numberColumn("현금 수입", 19.12, "cash", CellKind::Amount),
                 numberColumn("주행Km", 14.5, "totkm", CellKind::TwoDecimals),
                 textColumn("비고", 11.58, QString(), ColumnSource::Nothing)};
    d.total = {1, {2, 3, 4}};
    return d;
}
}

const ReportDefinition& FR31105Definition() { return madeOnce<makeFR31105>(); }
const ReportDefinition& FR31110Definition() { return madeOnce<makeFR31110>(); }
