/*
 * Builds the two stop detail reports, which list trip-voucher lines one at a time, stop by stop,
 * with no grouping in SQL. Each definition starts from stopReport's narrow portrait window and
 * adds two filters: a stop-code range in the bottom strip, and a departure-time or fare range from
 * topRange in the top strip. Its statement joins the shared line source to that report's range
 * markers and the stop order. Each {range name column} marker names one of the definition's own
 * filters by box name.
 */
#include "reports/management/StopDetailReports.h"

#include "reports/engine/FilterPairs.h"

using namespace report;

namespace {
// Lines with their voucher; stop and route are looked up, so a line whose
// stop or route row is missing still counts with its name empty.
const QString kLinesFrom = QStringLiteral(
    " FROM sale_m AS m, sale_d AS d"
    " LEFT JOIN station AS st ON st.code = d.stcode"
    " LEFT JOIN course_m AS cs ON cs.sn = m.csno"
    " WHERE m.sno = d.mno{period m.dealdate}");

// Lines stop by stop, within a stop by date and departure time.
const QString kStopOrder = QStringLiteral(" ORDER BY d.stcode, m.dealdate, d.stime");

// Both boxes print their stop code and the header shows code and name. The caller places the end
// label, the end box and the top of both boxes, and sets the box width to suit its window; the
// height is fixed at 330.
FilterDef stopRange(int endLabelLeft, int endBoxLeft, int top, int width)
{
    return withHeader(filterPair("ufStop", FilterBox::Stop, ReportPanel::Bottom, "시작 정류장:",
                                 {90, 135}, {1170, top}, "종료 정류장:", {endLabelLeft, 135},
                                 {endBoxLeft, top}, {width, 330}),
                      ", 정류장: ", BoxPart::Code, BoxPart::Code, HeaderPart::CodeAndText);
}

// The second range sits in the top strip: "label: [start] ~ [end]".
FilterDef topRange(const QString& name, FilterBox box, const QString& label, int labelLeft,
                   int startLeft, int tildeLeft, int endLeft, int width)
{
    // The end label is a tilde, so the pair reads "start ~ end". No header is attached here;
    // callers wrap the result in withHeader.
    return filterPair(name, box, ReportPanel::Top, label, {labelLeft, 150}, {startLeft, 90},
                      QStringLiteral("~"), {tildeLeft, 150}, {endLeft, 90}, {width, 330});
}

// Same window and print settings as narrowReport, except that the caller places the period label
// and box.
ReportDefinition stopReport(const QString& name, const QString& caption, QPoint periodLabel,
                            QPoint periodBox)
{
    ReportDefinition d;
    d.name = name;
    d.caption = caption;
    d.width = ReportWidth::Narrow;
    d.period = {PeriodInput::ThisMonth, ReportPanel::Top, periodLabel, periodBox};
    d.print = {PrintOrientation::Portrait, 0.8};
    return d;
}

ReportDefinition makeFR31415()
{
    ReportDefinition d =
        stopReport("FR31415", "정류장별 시간대별 운송내역", {315, 135}, {1170, 45});
    d.filters = {stopRange(3870, 4950, 67, 2355),
                 withHeader(topRange("htTime", FilterBox::Time, "시간:", 5175, 5670, 6435, 6660,
                                     690),
                            ", 시간: ", BoxPart::Text, BoxPart::Text, HeaderPart::TextOnly)};
    // The range markers must follow kLinesFrom, whose WHERE clause they extend, and come before
    // kStopOrder.
    d.statement = QStringLiteral("SELECT st.stname, m.dealdate, d.stime, cs.code1"
                                 ", d.qnt, d.subtot, d.cash, d.total")
                  + kLinesFrom + QStringLiteral("{range htTime d.stime}{range ufStop d.stcode}")
                  + kStopOrder;
    // Stop name and date merge equal neighbours. This report has only a grand total and no
    // per-stop subtotal.
    d.columns = {textColumn("정류장명", 10.25, "stname").merged(1),
                 textColumn("일자", 10.0, "dealdate").merged(2),
                 textColumn("시간", kDefaultWidth, "stime"),
                 textColumn("코스", 6.12, "code1", ColumnSource::TwoDigits),
                 numberColumn("매수", 10.58, "qnt", CellKind::Count),
                 numberColumn("인체권 수입", 11.0, "subtot", CellKind::Amount),
                 numberColumn("현금 수입", 11.0, "cash", CellKind::Amount),
                 numberColumn("총수입금액", 11.0, "total", CellKind::Amount)};
    // Sums columns 5 to 8, counting from 1: 매수, 인체권 수입, 현금 수입 and 총수입금액.
    d.total = {1, {5, 6, 7, 8}};
    return d;
}

ReportDefinition makeFR31430()
{
    ReportDefinition d = stopReport("FR31430", "정류장별 요금", {90, 135}, {945, 45});
    // The fare boxes are read as numbers on both ends.
    d.filters = {stopRange(3600, 4680, 60, 2130),
                 withHeader(topRange("htPrice", FilterBox::Price, "요금:", 4950, 5445, 6345, 6480,
                                     915),
                            ", 요금: ", BoxPart::Number, BoxPart::Number,
                            HeaderPart::NonZeroText)};
    d.statement = QStringLiteral("SELECT st.stname, cs.code1, m.dealdate, d.price, d.qnt, d.subtot")
                  + kLinesFrom + QStringLiteral("{range htPrice d.price}{range ufStop d.stcode}")
                  + kStopOrder;
    d.columns = {textColumn("정류장명", 13.5, "stname").merged(1),
                 textColumn("코스", 8.83, "code1", ColumnSource::TwoDigits).merged(2),
                 textColumn("일자", 11.75, "dealdate").merged(2),
                 numberColumn("요금", 14.0, "price", CellKind::Amount),
                 numberColumn("매수", 14.0, "qnt", CellKind::Count),
                 numberColumn("금액", 16.12, "subtot", CellKind::Amount)};
    d.total = {1, {5, 6}};
    // Per stop name, a subtotal of 매수 and 금액 (columns 5 and 6), labelled in column 2.
    d.subtotals = {{1, {5, 6}, 2, "[소 계]"}};
    return d;
}
}

const ReportDefinition& FR31415Definition() { return madeOnce<makeFR31415>(); }
const ReportDefinition& FR31430Definition() { return madeOnce<makeFR31430>(); }
