#include "reports/management/WeekdayReports.h"

#include "reports/engine/FilterPairs.h"
#include "reports/engine/GroupedRowsFill.h"

using namespace report;

namespace {
// Where the rows come from: the lines' day summary (the lines summed per
// date, route and stop, kept by the schema), or the vouchers with their own
// sums; the values summed under the records' names.
struct Source {
    QString sums;
    QString from;
    bool lines;   // stop names are looked up by the lines' stop keys
};
const Source kLines{QStringLiteral(", m.qnt, m.subtot, m.cash, m.total"),
                    QStringLiteral(" FROM sale_day AS m"), true};
const Source kVouchers{QStringLiteral(", m.sumqnt AS qnt, m.sumsubtot AS subtot, m.sumcash AS cash"
                                      ", m.sumtotal AS total"),
                       QStringLiteral(" FROM sale_m AS m"), false};

// The rows of a weekday report and how they are summed. Over a year the
// vouchers run into hundreds of thousands and a GROUP BY would sort them all,
// so the statement selects the rows one by one (date, route, the source's own
// keys, the values) and the records are summed in memory (GroupedRowsFill): first
// by those keys, then, with the weekday taken from the date and the route
// and stop names looked up, by the window's keys, in the order of the same.
// Route and stop are looked up: a row whose route or stop is missing still
// counts, with the names empty.
//   keys      the source's keys besides date and route ("m.stcode")
//   range     a range marker on the rows ("{range ufStop m.stcode}"); one on
//             the route ("cs.code3") reads the route beside the voucher
//   groupBy   the window's keys after the weekday ("stname, code3, csname,
//             dealdate"): the statement's columns by name, the route's code1,
//             code3 and csname and the stop's stname
void setRows(ReportDefinition& d, const Source& source, const QStringList& keys,
             const QString& range, const QString& groupBy)
{
    const bool byRoute = range.contains(QStringLiteral(" cs."));
    d.statement = QStringLiteral("SELECT m.dealdate, m.csno")
                  + (keys.isEmpty() ? QString() : QStringLiteral(", ") + keys.join(QStringLiteral(", ")))
                  + source.sums + source.from
                  + (byRoute ? QStringLiteral(" LEFT JOIN course_m AS cs ON cs.sn = m.csno") : QString())
                  + QStringLiteral(" WHERE 1 = 1")
                  + QStringLiteral("{period m.dealdate}{weekday cmbWeek m.dealdate}") + range;
    GroupedRows g;
    g.keyCount = 2 + int(keys.size());
    g.lookups = {{QStringLiteral("dealdate"), QStringLiteral("SELECT WEEKDAY(?) AS week")},
                 {QStringLiteral("csno"),
                  QStringLiteral("SELECT code1, code3, csname FROM course_m WHERE sn = ?")}};
    if (source.lines)
        g.lookups.append({QStringLiteral("stcode"),
                          QStringLiteral("SELECT stname FROM station WHERE code = ?")});
    g.groupBy = QStringList{QStringLiteral("week")} + groupBy.split(QStringLiteral(", "));
    d.fill = std::make_shared<GroupedRowsFill>(std::move(g));
}

FilterDef weekdayRange(ReportPanel panel, QPoint startLabel, QPoint startBox, QPoint endLabel,
                       QPoint endBox)
{
    FilterDef f = filterPair("cmbWeek", FilterBox::Weekday, panel, "시작요일:", startLabel,
                             startBox, "종료요일:", endLabel, endBox, {1140, 300});
    f.header.label = QStringLiteral(", 요일: ");
    return f;
}

// The weekday range where most of the windows have it.
FilterDef weekdayRangeBottom()
{
    return weekdayRange(ReportPanel::Bottom, {135, 165}, {990, 105}, {2295, 165}, {3150, 105});
}

ReportDefinition weekdayReport(const QString& name, const QString& caption)
{
    ReportDefinition d;
    d.name = name;
    d.caption = caption;
    d.width = ReportWidth::Wide;
    d.period = {PeriodInput::ThisYear, ReportPanel::Top, {135, 135}, {990, 30}};
    d.print = {PrintOrientation::Landscape, 0.6};
    return d;
}

ReportColumn weekdayColumn()
{
    return textColumn("요일", kDefaultWidth, "week", ColumnSource::WeekdayName).merged(1);
}

// 매수, 인체권 수입, 현금 수입, 총수입금액.
QList<ReportColumn> sumColumns(double qntWidth)
{
    return {numberColumn("매수", qntWidth, "qnt", CellKind::Count),
            numberColumn("인체권 수입", 11.0, "subtot", CellKind::Amount),
            numberColumn("현금 수입", 11.0, "cash", CellKind::Amount),
            numberColumn("총수입금액", 11.58, "total", CellKind::Amount)};
}

QList<int> columnsFrom(int first, int last)
{
    QList<int> cols;
    for (int c = first; c <= last; ++c)
        cols << c;
    return cols;
}

// The inner level: weekday name and second key (columns 1 and 2) together,
// so that a key running on from one weekday into the next is closed at the
// weekday change; the weekday level after it.
SubtotalDef innerLevel(const QList<int>& sums, const QString& label, int copyTo)
{
    SubtotalDef s{2, sums, 3, label, 1, copyTo};
    s.twoColumnKey = true;
    return s;
}

SubtotalDef weekdayLevel(const QList<int>& sums, bool copyWeekday)
{
    return {1, sums, 2, QStringLiteral("[요일계]"), copyWeekday ? 1 : 0, copyWeekday ? 1 : 0};
}

ReportDefinition makeFR31300()
{
    ReportDefinition d = weekdayReport("FR31300", "요일별 운송현황");
    d.filters = {weekdayRangeBottom()};
    setRows(d, kLines, {"m.stcode"}, QString(), "code3, csname, stname, dealdate");
    d.columns = {weekdayColumn(),
                 textColumn("코스노선", 8.25, "code3").merged(2),
                 textColumn("노선명", 27.5, "csname").merged(2),
                 textColumn("정류장명", 10.75, "stname").merged(2),
                 textColumn("일자", 10.0, "dealdate")};
    d.columns += sumColumns(5.0);
    d.columns << textColumn("비고", kDefaultWidth, QString(), ColumnSource::Nothing);
    const QList<int> sums = columnsFrom(6, 9);
    d.total = {1, sums};
    d.subtotals = {weekdayLevel(sums, true)};
    return d;
}

ReportDefinition makeFR31305()
{
    ReportDefinition d = weekdayReport("FR31305", "요일별 코스노선별 현황");
    d.filters = {weekdayRange(ReportPanel::Top, {5130, 135}, {5985, 82}, {7830, 135}, {8685, 82}),
                 withHeader(filterPair("ufRute", FilterBox::Route, ReportPanel::Bottom,
                                       "시작노선:", {135, 165}, {990, 90}, "종료노선:",
                                       {5130, 165}, {5985, 90}, {3840, 330}),
                            ", 노선: ", BoxPart::Code, BoxPart::Code,
                            HeaderPart::CodeAndText)};
    // The distance is a key: one row per route, date and distance. Rows of
    // one route and date follow their distance.
    setRows(d, kVouchers, {"m.totkm"}, "{range ufRute cs.code3}", "code3, csname, dealdate, totkm");
    d.columns = {weekdayColumn(),
                 textColumn("코스노선", 8.25, "code3").merged(2),
                 textColumn("노선명", 35.0, "csname").merged(2),
                 textColumn("일자", 10.0, "dealdate")};
    d.columns += sumColumns(5.0);
    d.columns << numberColumn("주행Km", 11.08, "totkm", CellKind::TwoDecimals);
    const QList<int> sums = columnsFrom(5, 9);
    d.total = {1, sums};
    d.subtotals = {innerLevel(sums, "[코스노선계]", 3), weekdayLevel(sums, true)};
    return d;
}

ReportDefinition makeFR31310()
{
    ReportDefinition d = weekdayReport("FR31310", "요일별 코스별 현황");
    d.width = ReportWidth::Narrow;
    d.print = {PrintOrientation::Portrait, 0.8};
    d.filters = {weekdayRange(ReportPanel::Bottom, {135, 135}, {990, 75}, {2385, 135}, {3240, 75}),
                 withHeader(filterPair("htCos", FilterBox::CourseNumber, ReportPanel::Bottom,
                                       "시작코스:", {4545, 135}, {5355, 60}, "종료코스:",
                                       {5985, 135}, {6795, 60}, {465, 330}),
                            ", 코스: ", BoxPart::Text, BoxPart::Text, HeaderPart::TextOnly)};
    setRows(d, kVouchers, {}, "{range htCos cs.code1}", "code1, dealdate");
    d.columns = {weekdayColumn(),
                 textColumn("코스", 8.25, "code1", ColumnSource::TwoDigits).merged(2),
                 textColumn("일자", 10.0, "dealdate")};
    d.columns += sumColumns(5.0);
    d.columns << textColumn("비고", 13.08, QString(), ColumnSource::Nothing);
    const QList<int> sums = columnsFrom(4, 7);
    d.total = {1, sums};
    d.subtotals = {innerLevel(sums, "[코스계]", 2), weekdayLevel(sums, true)};
    return d;
}

ReportDefinition makeFR31315()
{
    ReportDefinition d = weekdayReport("FR31315", "요일별 정류장별 현황");
    d.filters = {weekdayRangeBottom(),
                 withHeader(filterPair("ufStop", FilterBox::Stop, ReportPanel::Bottom,
                                       "시작 정류장:", {4455, 165}, {5535, 90}, "종료 정류장:",
                                       {7920, 165}, {9000, 90}, {2085, 330}),
                            ", 정류장: ", BoxPart::Code, BoxPart::Code,
                            HeaderPart::CodeAndText)};
    // The range bounds stop keys; rows group by stop name.
    setRows(d, kLines, {"m.stcode"}, "{range ufStop m.stcode}", "stname, code3, csname, dealdate");
    d.columns = {weekdayColumn(),
                 textColumn("정류장명", 10.0, "stname").merged(2),
                 textColumn("코스노선", 8.25, "code3").merged(2),
                 textColumn("노선명", 32.35, "csname").merged(2),
                 textColumn("일자", 10.0, "dealdate")};
    d.columns += sumColumns(8.83);
    const QList<int> sums = columnsFrom(6, 9);
    d.total = {1, sums};
    d.subtotals = {innerLevel(sums, "[소 계]", 2), weekdayLevel(sums, false)};
    return d;
}

ReportDefinition makeFR31320()
{
    ReportDefinition d = weekdayReport("FR31320", "요일별 차량별 현황");
    d.filters = {weekdayRangeBottom(),
                 withHeader(filterPair("ufCar", FilterBox::Vehicle, ReportPanel::Bottom,
                                       "시작차량:", {4725, 142}, {5580, 67}, "종료차량:",
                                       {8055, 142}, {8910, 67}),
                            ", 차량: ", BoxPart::Text, BoxPart::Text, HeaderPart::TextOnly)};
    setRows(d, kVouchers, {"m.cacode"}, "{range ufCar m.cacode}", "cacode, code3, csname, dealdate");
    d.columns = {weekdayColumn(),
                 textColumn("차호", 10.0, "cacode").merged(2),
                 textColumn("코스노선", 8.25, "code3").merged(2),
                 textColumn("노선명", 32.35, "csname").merged(2),
                 textColumn("일자", 10.0, "dealdate")};
    d.columns += sumColumns(8.83);
    const QList<int> sums = columnsFrom(6, 9);
    d.total = {1, sums};
    d.subtotals = {innerLevel(sums, "[차량계]", 2), weekdayLevel(sums, false)};
    return d;
}
}

const ReportDefinition& FR31300Definition() { return madeOnce<makeFR31300>(); }
const ReportDefinition& FR31305Definition() { return madeOnce<makeFR31305>(); }
const ReportDefinition& FR31310Definition() { return madeOnce<makeFR31310>(); }
const ReportDefinition& FR31315Definition() { return madeOnce<makeFR31315>(); }
const ReportDefinition& FR31320Definition() { return madeOnce<makeFR31320>(); }
