#pragma once

// ===========================================================================
// Report definitions
//
// Every report window is the one report frame filled with a definition:
// plain data that names the window, places its period and filter boxes,
// gives its statement, its grid columns, its total and subtotal rows and its
// print settings. The engine (ReportEngine.h) runs a definition into a
// GridStore without any widget; the frame (reports/frame) builds the window
// from the same data. A new report is a new definition, nothing more, unless
// it fills its rows in a way of its own (see "Fill" below).
//
// A definition, the short way (see reports/status/TripLineReports.cpp):
//
//   ReportDefinition d;
//   d.name = "FR21100";                  // window name, report key, layout file
//   d.caption = "운송전표 현황";         // window caption and print title
//   d.width = ReportWidth::Wide;          // 14000 twips; Narrow: 10000
//   d.period = {PeriodInput::ThisMonth, ReportPanel::Bottom, {90, 135}, {945, 45}};
//   d.filters = {filterPair("ufCar", FilterBox::Vehicle, ...)};  // FilterPairs.h
//   d.statement = "SELECT ... FROM sale_m AS m JOIN sale_d AS d ON d.mno = m.sno"
//                 " LEFT JOIN driver AS dv ON dv.code = m.dvcode"
//                 " WHERE 1 = 1{period m.dealdate}{range ufCar m.cacode}"
//                 " ORDER BY m.dealdate, m.sno, d.seq";
//   d.columns = {
//       textColumn("일자", 9.5, "dealdate").merged(1),
//       numberColumn("번호", 4.0, "sno", CellKind::Count).merged(2),
//       ...};
//   d.total = {1, {12, 13, 14, 15}};     // "[합 계]" in column 1, SUM columns
//   d.subtotals = {{2, {12, 13, 14, 15}, 3, "[전표계]", 1, 1}};
//   (a total cell that is no sum: d.total.formulas = {{3, "RC2/RC4"}})
//   d.print = {PrintOrientation::Landscape, 0.6};
//
// Statement markers. The statement is SQL text with markers in braces; the
// statement builder (ReportStatement.h) turns each into a condition with ?
// placeholders and binds the values, so nothing typed is ever spliced into
// the text. A marker stands where its " AND ..." condition belongs:
//   {period COL}      " AND COL BETWEEN ? AND ?"  the period box's two dates
//   {year COL}        " AND COL BETWEEN ? AND ?"  the first and last day of
//                     the year box's year ("2026-01-01", "2026-12-31"); the
//                     engine runs no query for a text that is not four digits
//   {weekday COL}     " AND WEEKDAY(COL) >= ? AND WEEKDAY(COL) <= ?", only
//                     when the weekday range is not the whole week
//   {range NAME COL}  " AND COL >= ?" when the start box of the filter NAME
//                     yields a value, " AND COL <= ?" when its end box does;
//                     each bound by itself. Text boxes bind text; course
//                     number and fare boxes bind the whole number the text
//                     begins with, and a 0 adds no bound.
// A marker may appear more than once (both halves of a UNION ALL, or the
// second statement of a keyed lookup) with its own column each time.
//
// Names that the statement looks up (stop, route, driver, writer) are LEFT
// JOINs: a line whose master row is missing still counts, with the name empty.
//
// Columns. One ReportColumn per grid column, in order: header text, width in
// the grid's character units (kDefaultWidth: the grid's default), what fills
// it (ColumnSource: a field by its alias, or a computed text), the kind of
// cell (text, or a number cell with its decimals), the merge mode (1 merge
// equal neighbours, 2 only inside the merged range of the column to the
// left), hidden, and a column formula ("RC8-RC9") set on the whole column.
//
// Fill. The rows are written by a FillStrategy (ReportFill.h). Without one,
// PlainRowsFill writes one grid row per record in the statement's order.
// Reports that fill otherwise (a second statement matched by key, month
// positions, a year-by-month crosstab, a crosstab with rank) give their own
// strategy object; everything before and after the fill stays the engine's.
// A strategy may also read the records its own way: GroupedRowsFill sums
// ungrouped rows in memory where a GROUP BY would sort millions of them.
// ===========================================================================

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

class FillStrategy;

namespace report {

// The grid's default column width, for columns without a design width.
constexpr double kDefaultWidth = -1;

enum class ReportWidth { Wide, Narrow };
constexpr int widthTwips(ReportWidth w) { return w == ReportWidth::Wide ? 14000 : 10000; }
constexpr int kReportHeightTwips = 9195;

enum class ReportPanel { Top, Bottom };

// How the period starts: the period box on this month or this year, or the
// year box (txtYear) holding the current year.
enum class PeriodInput { ThisMonth, ThisYear, Year };

struct PeriodPlace {
    PeriodInput input = PeriodInput::ThisMonth;
    ReportPanel panel = ReportPanel::Bottom;
    QPoint labelAt{90, 135};   // "전표일자:" (or "기준년도:"), twips in the panel
    QPoint boxAt{945, 45};
};

// The kinds of filter boxes. Lookup boxes give their record key (a route box
// its display code Code2); the text boxes give their text.
enum class FilterBox {
    Vehicle,        // ucFindBox FindType 2
    Driver,         // ucFindBox FindType 0
    Stop,           // ucFindBox FindType 4
    Route,          // ucRuteBox, bound by Code2
    CourseNumber,   // HCText any text, MaxLength 2: the number it begins with
    Time,           // HCText time of day "HH:MM"
    Price,          // HCText number with separators, starting at "0"
    Weekday,        // drop-down "1 일요일" .. "7 토요일"
};

// True for the boxes whose bound is a number in the statement.
constexpr bool boundsNumber(FilterBox b) { return b == FilterBox::CourseNumber || b == FilterBox::Price; }

// Which property of a box the print header reads.
enum class BoxPart { Code, Text, Number };

// The filter's part of the print's centre header: label, then "전체" when the
// tested properties of both boxes are empty (a number: 0), else the range.
struct HeaderPart {
    enum Shape {
        CodeAndText,   // start code + " " + start text + " ~ " + end code + " " + end text
        TextOnly,      // start text + " ~ " + end text
        NonZeroText,   // the same, a box whose text is "0" giving ""
    };
    QString label;                 // ", 차량: "; empty: the filter is not printed
    BoxPart startTest = BoxPart::Text;
    BoxPart endTest = BoxPart::Text;
    Shape shape = TextOnly;
};

// A pair of boxes: index 0 the start of a range, index 1 its end.
struct FilterDef {
    QString name;                  // "ufCar": the boxes ufCar(0) and ufCar(1)
    FilterBox box = FilterBox::Vehicle;
    ReportPanel panel = ReportPanel::Bottom;
    QString labels[2];             // "시작차량:", "종료차량:"
    QPoint labelAt[2];             // twips in the panel
    QPoint boxAt[2];
    QSize boxSize{2130, 330};
    HeaderPart header;
};

// What fills a column.
enum class ColumnSource {
    Field,          // the field `field` as stored (Null: empty)
    WeekdayOfDate,  // the abbreviated Korean weekday of the date in `field`
    WeekdayName,    // the full Korean weekday of the number 1..7 in `field`
    CodeAndName,    // `field` + " " + `field2` (a missing part empty)
    TwoDigits,      // the number in `field` with at least two digits ("03")
    Nothing,        // never written
    Computed,       // written by the report's own fill strategy
};

// The kind of cell: text, or a number cell with its decimals.
enum class CellKind {
    Text,
    Count,      // 0 decimals
    Price,      // gPriceDecPlaces
    Amount,     // gAmountDecPlaces
    OneDecimal,
    TwoDecimals,
};

struct ReportColumn {
    QStringList headers;           // one text per column-header row
    double width = kDefaultWidth;
    ColumnSource source = ColumnSource::Field;
    QString field;
    QString field2;
    CellKind kind = CellKind::Text;
    int merge = 0;
    bool hidden = false;
    QString formula;               // R1C1, set on the whole column

    ReportColumn merged(int mode) const { ReportColumn c = *this; c.merge = mode; return c; }
    ReportColumn hiddenColumn() const { ReportColumn c = *this; c.hidden = true; return c; }
    ReportColumn withFormula(const QString& f) const { ReportColumn c = *this; c.formula = f; return c; }
    bool isNumber() const { return kind != CellKind::Text; }
};

inline ReportColumn textColumn(const QString& header, double width, const QString& field,
                               ColumnSource source = ColumnSource::Field,
                               const QString& field2 = QString())
{
    ReportColumn c;
    c.headers = {header};
    c.width = width;
    c.field = field;
    c.field2 = field2;
    c.source = source;
    return c;
}

inline ReportColumn numberColumn(const QString& header, double width, const QString& field,
                                 CellKind kind)
{
    ReportColumn c = textColumn(header, width, field);
    c.kind = kind;
    return c;
}

// A total-row cell that is no plain sum: an R1C1 formula set on that cell
// of the "[합 계]" row after the sums, so it may read them ("RC2/RC4": the
// row's total over its voucher count, an average over the whole period).
struct TotalFormula {
    int col = 0;
    QString formula;
};

// The "[합 계]" row: its label column, the columns that get a SUM and the
// cells that get a formula of their own.
struct TotalRowDef {
    int labelCol = 1;
    QList<int> sumCols;
    bool present = true;
    QList<TotalFormula> formulas = {};
};

// One InsertSubTotal level; the levels run in the order given.
struct SubtotalDef {
    int keyCol = 1;
    QList<int> sumCols;
    int labelCol = 2;
    QString label;
    int copyFrom = 0;              // columns copied from the group's last row
    int copyTo = 0;
    bool twoColumnKey = false;     // the key is column keyCol - 1 + column keyCol
};

enum class PrintOrientation { Portrait = 1, Landscape = 2 };

struct PrintDef {
    PrintOrientation orientation = PrintOrientation::Landscape;
    double leftMargin = 0.6;       // inches; right, top and bottom are 0.5
};

// An extra label of the window (the note beside a year box).
struct NoteLabel {
    QString text;
    ReportPanel panel = ReportPanel::Top;
    QPoint at;
};

struct ReportDefinition {
    QString name;
    QString caption;
    ReportWidth width = ReportWidth::Wide;
    PeriodPlace period;
    QList<FilterDef> filters;
    QList<NoteLabel> notes;

    QString statement;
    // A second statement for fill strategies that match its rows by key;
    // it takes the same markers.
    QString secondStatement;

    QList<ReportColumn> columns;
    int headerRows = 1;
    double headerRowHeight = 13.3;  // the grid's row-height units
    TotalRowDef total;
    QList<SubtotalDef> subtotals;
    PrintDef print;

    // Null: PlainRowsFill.
    std::shared_ptr<const FillStrategy> fill;

    const FilterDef* filter(const QString& filterName) const
    {
        for (const FilterDef& f : filters)
            if (f.name == filterName)
                return &f;
        return nullptr;
    }
};

// The definition that make() gives, made on first use and kept for the run:
//   const ReportDefinition& FR21100Definition() { return madeOnce<makeFR21100>(); }
template <ReportDefinition (*make)()> const ReportDefinition& madeOnce()
{
    static const ReportDefinition d = make();
    return d;
}

}  // namespace report
