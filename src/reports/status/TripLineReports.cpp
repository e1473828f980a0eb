/*
 * Defines the four trip-voucher line reports over sale_m joined to sale_d. FR21105, FR21125 and
 * FR21130 append their placeholders and ORDER BY to kLinesFrom, which ends with the voucher-line
 * join condition, and they end their columns with lineSums. FR21100 writes its own FROM so that it
 * can also look up the writer, and it lists its sums itself, with a unit price before them. Each
 * definition starts from statusReport and is returned through madeOnce.
 */
#include "reports/status/TripLineReports.h"

#include "reports/status/StatusReportParts.h"

using namespace report;

namespace {
// Lines with their voucher; stop, route, driver and writer are looked up,
// so a line whose master row is missing still counts with its name empty.
const QString kLinesFrom = QStringLiteral(
    " FROM sale_m AS m, sale_d AS d"
    " LEFT JOIN station AS st ON st.code = d.stcode"
    " LEFT JOIN course_m AS cs ON cs.sn = m.csno"
    " LEFT JOIN driver AS dv ON dv.code = m.dvcode"
    " WHERE m.sno = d.mno");

// The four line columns every one of these reports ends with.
QList<ReportColumn> lineSums(double width, const QString& ticketHeader)
{
    // Only the three amount columns take the given width, while 매수 stays 5 wide. ticketHeader
    // names the subtot column.
    return {numberColumn("매수", 5.0, "qnt", CellKind::Count),
            numberColumn(ticketHeader, width, "subtot", CellKind::Amount),
            numberColumn("현금 수입", width, "cash", CellKind::Amount),
            numberColumn("총수입금액", width, "total", CellKind::Amount)};
}

ReportDefinition makeFR21100()
{
    ReportDefinition d = statusReport("FR21100", "운송전표 현황");
    d.filters = {vehicleRange(5040, 5895, 8325, 9180)};   // not printed
    // The writer is looked up in local_user here, which kLinesFrom does not join. The vehicle
    // range acts on the voucher's vehicle.
    d.statement = QStringLiteral(
        "SELECT m.dealdate, m.sno, u.name AS uname, cs.code3, cs.csname, m.cacode, dv.name AS dvname"
        ", st.stname, d.stime, d.price, d.qnt, d.subtot, d.cash, d.total"
        " FROM sale_m AS m, sale_d AS d"
        " LEFT JOIN local_user AS u ON u.code = m.writer"
        " LEFT JOIN station AS st ON st.code = d.stcode"
        " LEFT JOIN course_m AS cs ON cs.sn = m.csno"
        " LEFT JOIN driver AS dv ON dv.code = m.dvcode"
        " WHERE m.sno = d.mno{period m.dealdate}{range ufCar m.cacode}"
        " ORDER BY m.dealdate, m.sno, d.seq");
    // WeekdayOfDate reads dealdate a second time to show its weekday. In 1-based numbering the sum
    // columns are 12 to 15 (매수, 인체권수입, 현금 수입, 총수입금액), totalled overall and per voucher as "[전표계]".
    d.columns = {textColumn("일자", 9.5, "dealdate").merged(1),
                 numberColumn("번호", 4.0, "sno", CellKind::Count).merged(2),
                 textColumn("입력자", 6.62, "uname").merged(2),
                 textColumn("요일", 4.0, "dealdate", ColumnSource::WeekdayOfDate).merged(2),
                 textColumn("코스노선", 7.5, "code3").merged(2),
                 textColumn("노선명", 16.75, "csname").merged(2),
                 textColumn("차호", 4.87, "cacode").merged(2),
                 textColumn("기사명", 6.0, "dvname").merged(2),
                 textColumn("정류장명", 7.87, "stname"),
                 textColumn("시간", 4.5, "stime"),
                 numberColumn("승차권단가", 6.0, "price", CellKind::Price),
                 numberColumn("매수", 5.0, "qnt", CellKind::Count),
                 numberColumn("인체권수입", 9.0, "subtot", CellKind::Amount),
                 numberColumn("현금 수입", 9.0, "cash", CellKind::Amount),
                 numberColumn("총수입금액", 9.33, "total", CellKind::Amount)};
    d.total = {1, {12, 13, 14, 15}};
    d.subtotals = {{2, {12, 13, 14, 15}, 3, "[전표계]", 1, 1}};
    return d;
}

ReportDefinition makeFR21105()
{
    ReportDefinition d = statusReport("FR21105", "기간운행 현황");
    // There is no filter beyond the period. Sorting by date first keeps one day's lines together
    // for the "[일 계]" rows, then the rows follow route code, voucher and line.
    d.statement = QStringLiteral(
        "SELECT m.dealdate, cs.code3, cs.csname"
        ", st.stname, m.cacode, dv.name AS dvname, d.qnt, d.subtot, d.cash, d.total")
        + kLinesFrom
        + QStringLiteral("{period m.dealdate}"
                         " ORDER BY m.dealdate, cs.code3, m.sno, d.seq");
    d.columns = {textColumn("일자", 10.5, "dealdate").merged(1),
                 textColumn("코스노선", 8.25, "code3").merged(2),
                 textColumn("노선명", 27.25, "csname").merged(2),
                 textColumn("차호", kDefaultWidth, "cacode").merged(2),
                 textColumn("기사명", 8.75, "dvname").merged(2),
                 textColumn("정류장명", 10.25, "stname")};
    d.columns += lineSums(11.0, "인체권 수입");
    // Six leading columns plus lineSums put the sum columns at 7 to 10.
    d.total = {1, {7, 8, 9, 10}};
    d.subtotals = {{1, {7, 8, 9, 10}, 2, "[일 계]", 1, 1}};
    return d;
}

ReportDefinition makeFR21125()
{
    ReportDefinition d = statusReport("FR21125", "차량별 현황");
    // The header shows the start box's code and the end box's text.
    d.filters = {withHeader(vehicleRange(4995, 5850, 8280, 9135), ", 차량: ", BoxPart::Code,
                            BoxPart::Text, HeaderPart::CodeAndText)};
    // The sort takes m.dvcode after the vehicle, so a vehicle's lines run driver by driver even
    // though only the driver name is a column.
    d.statement = QStringLiteral(
        "SELECT m.cacode, dv.name AS dvname, m.dealdate, m.sno, cs.code3, cs.csname, st.stname"
        ", d.stime, d.qnt, d.subtot, d.cash, d.total")
        + kLinesFrom
        + QStringLiteral("{period m.dealdate}{range ufCar m.cacode}"
                         " ORDER BY m.cacode, m.dvcode, m.dealdate, m.sno, d.seq");
    d.columns = {textColumn("차호", kDefaultWidth, "cacode").merged(1),
                 textColumn("기사명", kDefaultWidth, "dvname").merged(2),
                 textColumn("일자", 10.0, "dealdate").merged(2),
                 numberColumn("전표번호", kDefaultWidth, "sno", CellKind::Count).merged(2),
                 textColumn("노선코드 및 명칭", 28.12, "code3", ColumnSource::CodeAndName,
                            "csname")
                     .merged(2),
                 textColumn("정류장명", 8.75, "stname"),
                 textColumn("시간", 5.0, "stime")};
    d.columns += lineSums(10.0, "인체권 수입");
    // The sum columns are 8 to 11, with one "[차량계]" row per vehicle.
    d.total = {1, {8, 9, 10, 11}};
    d.subtotals = {{1, {8, 9, 10, 11}, 2, "[차량계]"}};
    return d;
}

ReportDefinition makeFR21130()
{
    ReportDefinition d = statusReport("FR21130", "기사별 현황");
    // With the period box in the top panel, the driver range takes the left of the bottom panel,
    // at the same positions and with the same header that yearDriverRange uses.
    d.period.panel = ReportPanel::Top;
    d.filters = {withHeader(filterPair("ufDriv", FilterBox::Driver, ReportPanel::Bottom,
                                       "시작기사:", {90, 135}, {945, 60}, "종료기사:",
                                       {3375, 135}, {4230, 60}),
                            ", 기사: ", BoxPart::Text, BoxPart::Text, HeaderPart::CodeAndText)};
    // The rows are sorted by driver code, then name, then vehicle, so the merged code and vehicle
    // columns group them. "[기사계]" sums columns 8 to 11.
    d.statement = QStringLiteral(
        "SELECT m.dvcode, dv.name AS dvname, m.cacode, m.dealdate, cs.code3, cs.csname, st.stname"
        ", d.stime, d.qnt, d.subtot, d.cash, d.total")
        + kLinesFrom
        + QStringLiteral("{period m.dealdate}{range ufDriv m.dvcode}"
                         " ORDER BY m.dvcode, dv.name, m.cacode, m.dealdate, m.sno, d.seq");
    d.columns = {textColumn("코드", 5.0, "dvcode").merged(1),
                 textColumn("기사명", kDefaultWidth, "dvname").merged(2),
                 textColumn("차호", kDefaultWidth, "cacode").merged(1),
                 textColumn("일자", 10.0, "dealdate").merged(2),
                 textColumn("노선코드 및 명칭", 31.12, "code3", ColumnSource::CodeAndName,
                            "csname")
                     .merged(2),
                 textColumn("정류장명", 8.75, "stname"),
                 textColumn("시간", 5.0, "stime")};
    d.columns += lineSums(10.0, "인체권 수입");
    d.total = {1, {8, 9, 10, 11}};
    d.subtotals = {{1, {8, 9, 10, 11}, 3, "[기사계]", 2, 2}};
    return d;
}
}

const ReportDefinition& FR21100Definition() { return madeOnce<makeFR21100>(); }
const ReportDefinition& FR21105Definition() { return madeOnce<makeFR21105>(); }
const ReportDefinition& FR21125Definition() { return madeOnce<makeFR21125>(); }
const ReportDefinition& FR21130Definition() { return madeOnce<makeFR21130>(); }
