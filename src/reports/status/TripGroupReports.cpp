#include "reports/status/TripGroupReports.h"

#include "reports/status/StatusReportParts.h"

using namespace report;

namespace {
// The four sums of a voucher or line, then (for the voucher reports) the
// distance.
QList<ReportColumn> sums(double width, double totalWidth)
{
    return {numberColumn("매수", 5, "qnt", CellKind::Count),
            numberColumn("인체권 수입", width, "subtot", CellKind::Amount),
            numberColumn("현금 수입", width, "cash", CellKind::Amount),
            numberColumn("총수입금액", totalWidth, "total", CellKind::Amount)};
}

// One row per voucher line, grouped by stop. Stop, route and driver are
// looked up, so a line whose master row is missing is listed with the name
// empty.
ReportDefinition makeFR21120()
{
    ReportDefinition d = statusReport("FR21120", "정류장별 현황", ReportWidth::Wide);
    d.period.panel = ReportPanel::Top;
    d.period.labelAt = {315, 135};
    d.period.boxAt = {1170, 45};
    d.filters = {withHeader(filterPair("ufStop", FilterBox::Stop, ReportPanel::Bottom,
                                       "시작 정류장:", {120, 180}, {1170, 105}, "종료 정류장:",
                                       {5385, 180}, {6435, 105}, {3840, 330}),
                            ", 정류장: ", BoxPart::Code, BoxPart::Code, HeaderPart::CodeAndText)};
    d.statement = QStringLiteral(
        "SELECT d.stcode, st.stname, cs.code3, cs.csname, m.dealdate"
        ", m.cacode, dv.name AS dvname, d.stime, d.qnt, d.subtot, d.cash, d.total"
        " FROM sale_m AS m, sale_d AS d"
        " LEFT JOIN station AS st ON st.code = d.stcode"
        " LEFT JOIN course_m AS cs ON cs.sn = m.csno"
        " LEFT JOIN driver AS dv ON dv.code = m.dvcode"
        " WHERE m.sno = d.mno{period m.dealdate}{range ufStop d.stcode}"
        " ORDER BY d.stcode, cs.code3, cs.sn, m.dealdate, m.sno, d.seq");
    d.columns = {textColumn("코드", 4.25, "stcode").merged(1),
                 textColumn("정류장명", 9.75, "stname").merged(2),
                 textColumn("노선코드 및 명칭", 27.25, "code3", ColumnSource::CodeAndName, "csname")
                     .merged(2),
                 textColumn("일자", 10, "dealdate"),
                 textColumn("차호", kDefaultWidth, "cacode"),
                 textColumn("기사명", 8.75, "dvname"),
                 textColumn("시간", 5, "stime")};
    d.columns += sums(11, 11);
    d.total = {4, {8, 9, 10, 11}};
    d.subtotals = {{1, {8, 9, 10, 11}, 3, "[정류장 계]", 2, 2}};
    return d;
}

// One row per voucher with its sums and distance, grouped by course route;
// the hidden route key keeps two routes of one display code apart.
ReportDefinition makeFR21110()
{
    ReportDefinition d = statusReport("FR21110", "코스노선 현황", ReportWidth::Wide);
    d.period.panel = ReportPanel::Top;
    d.period.labelAt = {135, 120};
    d.period.boxAt = {990, 30};
    d.filters = {withHeader(filterPair("ufRute", FilterBox::Route, ReportPanel::Bottom,
                                       "시작노선:", {135, 165}, {990, 90}, "종료노선:",
                                       {5490, 165}, {6345, 90}, {3840, 330}),
                            ", 노선: ", BoxPart::Code, BoxPart::Code, HeaderPart::CodeAndText)};
    d.statement = QStringLiteral(
        "SELECT cs.sn, cs.code3, cs.csname, m.dealdate, m.sno"
        ", m.cacode, dv.name AS dvname, m.totkm"
        ", SUM(m.sumqnt) AS qnt, SUM(m.sumsubtot) AS subtot, SUM(m.sumcash) AS cash,"
        " SUM(m.sumtotal) AS total"
        " FROM sale_m AS m"
        " LEFT JOIN course_m AS cs ON cs.sn = m.csno"
        " LEFT JOIN driver AS dv ON dv.code = m.dvcode"
        " WHERE 1 = 1{period m.dealdate}{range ufRute cs.code3}"
        " GROUP BY cs.sn, cs.code3, cs.csname, m.dealdate, m.sno, m.cacode, dv.name, m.totkm"
        " ORDER BY cs.code3, cs.sn, m.dealdate, m.sno");
    d.columns = {textColumn("코스코드", kDefaultWidth, "sn").merged(1).hiddenColumn(),
                 textColumn("코스노선", 8.25, "code3").merged(2),
                 textColumn("노선명", 26.12, "csname").merged(2),
                 textColumn("일자", 10, "dealdate"),
                 numberColumn("번호", 4, "sno", CellKind::Count),
                 textColumn("차호", 6.5, "cacode"),
                 textColumn("기사명", 7.37, "dvname")};
    d.columns += sums(11, 11.58);
    d.columns += numberColumn("주행Km", 10, "totkm", CellKind::TwoDecimals);
    d.total = {2, {8, 9, 10, 11, 12}};
    d.subtotals = {{1, {8, 9, 10, 11, 12}, 4, "[노선계]", 2, 3}};
    return d;
}

// The vouchers' sums per course number, date, vehicle and distance: the
// distance is a key, so one vehicle's runs of two distances on one course
// and date are two rows. The course number is looked up too: a voucher whose
// route is missing is listed without one.
ReportDefinition makeFR21115()
{
    ReportDefinition d = statusReport("FR21115", "코스별 현황", ReportWidth::Narrow);
    // The two small boxes sit between the period box and the query button,
    // each label just clear of what stands to its left.
    d.filters = {withHeader(filterPair("htCos", FilterBox::CourseNumber, ReportPanel::Bottom,
                                       "시작코스:", {4845, 165}, {5595, 90}, "종료코스:",
                                       {6165, 165}, {6915, 90}, {555, 330}),
                            ", 코스: ", BoxPart::Text, BoxPart::Text, HeaderPart::TextOnly)};
    d.statement = QStringLiteral(
        "SELECT cs.code1, m.dealdate, m.cacode, m.totkm"
        ", SUM(m.sumqnt) AS qnt, SUM(m.sumsubtot) AS subtot, SUM(m.sumcash) AS cash,"
        " SUM(m.sumtotal) AS total"
        " FROM sale_m AS m"
        " LEFT JOIN course_m AS cs ON cs.sn = m.csno"
        " WHERE 1 = 1{period m.dealdate}{range htCos cs.code1}"
        " GROUP BY cs.code1, m.dealdate, m.cacode, m.totkm"
        " ORDER BY cs.code1, m.dealdate, m.cacode, m.totkm");
    d.columns = {textColumn("코스", 8.25, "code1", ColumnSource::TwoDigits).merged(1),
                 textColumn("일자", 10, "dealdate"),
                 textColumn("차호", 8.08, "cacode")};
    d.columns += sums(12, 12);
    d.columns += numberColumn("주행Km", 10.33, "totkm", CellKind::TwoDecimals);
    d.total = {1, {4, 5, 6, 7, 8}};
    d.subtotals = {{1, {4, 5, 6, 7, 8}, 2, "[코스계]"}};
    return d;
}
}

const ReportDefinition& FR21120Definition() { return madeOnce<makeFR21120>(); }
const ReportDefinition& FR21110Definition() { return madeOnce<makeFR21110>(); }
const ReportDefinition& FR21115Definition() { return madeOnce<makeFR21115>(); }
