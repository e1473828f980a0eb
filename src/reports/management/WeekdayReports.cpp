#include "reports/management/WeekdayReports.h"

#include "reports/engine/FilterTemplates.h"

using namespace report;

namespace {
// The sums over the voucher lines, or over the vouchers' own sums.
const QString kLineSums = QStringLiteral(
    ", SUM(d.qnt) AS qnt, SUM(d.subtot) AS subtot, SUM(d.cash) AS cash, SUM(d.total) AS total");
const QString kVoucherSums = QStringLiteral(
    ", SUM(m.sumqnt) AS qnt, SUM(m.sumsubtot) AS subtot, SUM(m.sumcash) AS cash"
    ", SUM(m.sumtotal) AS total");

// Route and stop are looked up: a line whose route or stop row is missing
// still counts, with the names empty.
const QString kLinesFrom = QStringLiteral(
    " FROM sale_m AS m, sale_d AS d"
    " LEFT JOIN course_m AS cs ON cs.sn = m.csno"
    " LEFT JOIN station AS st ON st.code = d.stcode"
    " WHERE m.sno = d.mno");
const QString kVouchersFrom = QStringLiteral(
    " FROM sale_m AS m"
    " LEFT JOIN course_m AS cs ON cs.sn = m.csno"
    " WHERE 1 = 1");

const QString kConditions = QStringLiteral("{period m.dealdate}{weekday cmbWeek m.dealdate}");

// The statement: the weekday and the window's keys, the sums, the period,
// the weekday range, the second range, grouped and ordered by the keys.
QString statement(const QString& keys, const QString& sums, const QString& from,
                  const QString& secondRange)
{
    const QString byKeys = QStringLiteral("WEEKDAY(m.dealdate), ") + keys;
    return QStringLiteral("SELECT WEEKDAY(m.dealdate) AS week, ") + keys + sums + from
           + kConditions + secondRange + QStringLiteral(" GROUP BY ") + byKeys
           + QStringLiteral(" ORDER BY ") + byKeys;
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
    d.statement = statement("cs.code3, cs.csname, st.stname, m.dealdate", kLineSums, kLinesFrom,
                            QString());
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
    d.statement = statement("cs.code3, cs.csname, m.dealdate, m.totkm", kVoucherSums,
                            kVouchersFrom, "{range ufRute cs.code3}");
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
    d.statement = statement("cs.code1, m.dealdate", kVoucherSums, kVouchersFrom,
                            "{range htCos cs.code1}");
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
    d.statement = statement("st.stname, cs.code3, cs.csname, m.dealdate", kLineSums, kLinesFrom,
                            "{range ufStop d.stcode}");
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
    d.statement = statement("m.cacode, cs.code3, cs.csname, m.dealdate", kVoucherSums,
                            kVouchersFrom, "{range ufCar m.cacode}");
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

const ReportDefinition& FR31300Definition()
{
    static const ReportDefinition d = makeFR31300();
    return d;
}

const ReportDefinition& FR31305Definition()
{
    static const ReportDefinition d = makeFR31305();
    return d;
}

const ReportDefinition& FR31310Definition()
{
    static const ReportDefinition d = makeFR31310();
    return d;
}

const ReportDefinition& FR31315Definition()
{
    static const ReportDefinition d = makeFR31315();
    return d;
}

const ReportDefinition& FR31320Definition()
{
    static const ReportDefinition d = makeFR31320();
    return d;
}
