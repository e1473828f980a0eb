/*
 * Turns a report definition into a filled grid and the print's centre header. SetupReportGrid lays
 * out the columns. RunReport checks the year, builds the statement, and then takes one of two
 * paths. Without a fill strategy, it streams the records into the grid with the first subtotal
 * level placed on the way. Otherwise the definition's FillStrategy reads and fills the rows.
 * Either path then adds the total row and the remaining subtotal levels. PrintCentreHeader
 * describes the same inputs as text.
 */
#include "reports/engine/ReportEngine.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/db/DataAccess.h"
#include "gridservices/GridLook.h"
#include "gridservices/GridTotals.h"
#include "gridservices/RunningSubTotal.h"
#include "reports/engine/ReportFill.h"
#include "reports/engine/ReportStatement.h"

#include <algorithm>
#include <optional>

namespace report {

namespace {
constexpr double kRowHeaderWidth = 3.5;
const QString kTotalLabel = QStringLiteral("[합 계]");
const QString kYearMessage = QStringLiteral("기준년도는 네 자리 숫자로 입력하세요. (예: 2026)");

// Price and Amount decimals are read from the application settings at each call; Count and Text
// give 0.
int decimalsOf(CellKind kind)
{
    switch (kind) {
    case CellKind::Price: return app().gPriceDecPlaces;
    case CellKind::Amount: return app().gAmountDecPlaces;
    case CellKind::OneDecimal: return 1;
    case CellKind::TwoDecimals: return 2;
    case CellKind::Count:
    case CellKind::Text: break;
    }
    return 0;
}

std::vector<int> toVector(const QList<int>& cols)
{
    return std::vector<int>(cols.begin(), cols.end());
}

}

// Grid column c shows def.columns[c - 1], and column 0 is the row header. A column with fewer
// header texts than headerRows gets empty text in the extra header rows. Number cells, merges and
// column formulas are set after CommonSpreadDesign.
void SetupReportGrid(const ReportDefinition& def, GridStore& sp)
{
    const int cols = int(def.columns.size());
    sp.setMaxCols(cols);
    sp.setColHeaderRows(def.headerRows);
    sp.setColWidth(0, kRowHeaderWidth);
    sp.setRowHeight(0, def.headerRowHeight);
    for (int c = 1; c <= cols; ++c) {
        const ReportColumn& col = def.columns[c - 1];
        for (int h = 0; h < def.headerRows; ++h)
            sp.setText(c, GridAddr::headerRow(h), col.headers.value(h));
        if (col.width != kDefaultWidth)
            sp.setColWidth(c, col.width);
        sp.setColHidden(c, col.hidden);
    }
    CommonSpreadDesign(sp, true, true, false, true, true);
    for (int c = 1; c <= cols; ++c) {
        const ReportColumn& col = def.columns[c - 1];
        if (col.isNumber())
            SetNumberCell(sp, c, decimalsOf(col.kind), false, -1, true);
    }
    for (int c = 1; c <= cols; ++c)
        if (def.columns[c - 1].merge)
            sp.setColMerge(c, def.columns[c - 1].merge);
    for (int c = 1; c <= cols; ++c)
        if (!def.columns[c - 1].formula.isEmpty())
            sp.setFormula(c, -1, def.columns[c - 1].formula);
}

namespace {
// After AddTotalRow the total row is the grid's last row, so its own formulas go on maxRows(),
// after the SUMs they may read.
void addTotalRow(const ReportDefinition& def, GridStore& sp)
{
    AddTotalRow(sp, def.total.labelCol, true, kTotalLabel);
    for (int c : def.total.sumCols)
        SetTotalFormula(sp, c);
    for (const TotalFormula& f : def.total.formulas)
        sp.setFormula(f.col, sp.maxRows(), f.formula);
}

void insertSubTotals(const ReportDefinition& def, GridStore& sp, int fromLevel)
{
    for (int i = fromLevel; i < def.subtotals.size(); ++i) {
        const SubtotalDef& s = def.subtotals[i];
        const std::vector<int> sums = toVector(s.sumCols);
        InsertSubTotal(sp, s.keyCol, sums, int(sums.size()) - 1, s.labelCol, 0, 1,
                       def.total.present, 0, s.twoColumnKey, 0, true, s.copyFrom, true,
                       QVariant(), s.copyTo, s.label, 0);
    }
}

// One record a grid row in the statement's order, written as the statement
// steps: no copy of the records is kept, and the first subtotal level goes
// in as its key changes. The other levels and the total row follow as
// after any fill. The record count, or -1 after the error box.
long streamPlainRows(const ReportDefinition& def, const BuiltStatement& st, GridStore& sp)
{
    std::optional<ColumnWriter> writer;
    std::optional<RunningSubTotal> running;
    std::vector<int> keyCols;
    if (!def.subtotals.isEmpty()) {
        const SubtotalDef& s = def.subtotals.first();
        running.emplace(sp, SubTotalLevel{s.keyCol, toVector(s.sumCols), s.labelCol, s.label,
                                          s.copyFrom, s.copyTo, s.twoColumnKey},
                        def.total.present);
        // With twoColumnKey the group key spans two columns: keyCol 3 watches columns 2 and 3.
        keyCols = s.twoColumnKey ? std::vector<int>{s.keyCol - 1, s.keyCol} : std::vector<int>{s.keyCol};
    }
    const std::vector<int> subCols =
        def.subtotals.isEmpty() ? std::vector<int>() : toVector(def.subtotals.first().sumCols);
    std::vector<double> subSums(subCols.size(), 0.0);
    // The total row's sums are of the records alone, read as its SUM reads them.
    std::vector<double> totals(size_t(def.total.sumCols.size()), 0.0);
    int rows = 0;
    // The grid grows to each row just before it is written, so it never holds more rows than have
    // been written.
    auto writeAt = [&](int row) {
        sp.setMaxRows(row);
        writer->writeRead(sp, row);
    };
    const long n = StepRecords(
        st.sql, st.params,
        [&](const QStringList& columns) {
            writer.emplace(def, columns);
            writer->watchKey(keyCols);
        },
        [&](const RowView& row) {
            writer->read(row);
            if (!running) {
                writeAt(++rows);
                return;
            }
            // The group goes on while the key's values repeat: its text is
            // not made for every record.
            rows = running->place(rows, writer->keyRepeats(), writeAt);
            // The sums as the written cells hold them, read from the grid
            // only where the writer cannot tell.
            bool known = true;
            // The subtotal sums come from the writer's last numbers. If the writer cannot give the
            // number of any sum column, running->add is given the row instead.
            for (size_t i = 0; known && i < subSums.size(); ++i)
                known = writer->lastNumber(subCols[i], subSums[i]);
            if (known)
                running->add(subSums.data());
            else
                running->add(rows);
            for (size_t i = 0; i < totals.size(); ++i) {
                const int col = def.total.sumCols[int(i)];
                double v = 0;
                // A sum column the writer cannot give is read from the grid cell of the row just
                // written.
                totals[i] += writer->lastNumber(col, v) ? v : sp.number(col, rows);
            }
        });
    // No records (0) or a failed statement (-1) leave the grid empty.
    if (n <= 0) {
        sp.setMaxRows(0);
        return n;
    }
    if (!running) {
        if (def.total.present)
            addTotalRow(def, sp);
        return n;
    }
    running->finish(int(n));
    if (def.total.present) {
        // As the subtotals leave it: the sums kept as values, then frozen.
        AddTotalRow(sp, def.total.labelCol, true, kTotalLabel);
        const int r = sp.maxRows();
        // The total row takes values summed from records only, so the subtotal rows already placed
        // are not counted twice.
        for (size_t i = 0; i < totals.size(); ++i)
            sp.setValue(def.total.sumCols[int(i)], r, totals[i]);
        for (const TotalFormula& f : def.total.formulas)
            sp.setFormula(f.col, r, f.formula);
        sp.setFormula(-1, r, QString());
    }
    // Level 0 was placed while streaming, so insertion starts at level 1.
    insertSubTotals(def, sp, 1);
    return n;
}
}

// Returns the record count, 0 for none, or -1 when the year is rejected or the statement fails.
// The grid is emptied before the year check, and redraw is turned off only after it, so the early
// return leaves no stale rows and leaves redraw on.
long RunReport(const ReportDefinition& def, const ReportInputs& in, GridStore& sp)
{
    sp.setMaxRows(0);
    if (def.period.input == PeriodInput::Year && !IsFourDigitYear(in.year)) {
        MsgInfo(kYearMessage);
        return -1;
    }
    sp.setReDraw(false);

    const BuiltStatement st = BuildStatement(def.statement, def, in);
    long n = 0;
    if (!def.fill) {
        n = streamPlainRows(def, st, sp);
    } else {
        const FillStrategy& strategy = *def.fill;
        Recordset rs;
        n = strategy.read(rs, st.sql, st.params);
        // The grid is sized to the record count before the fill and cut back when the strategy
        // writes fewer rows.
        if (n > 0) {
            sp.setMaxRows(int(n));
            // The second statement is built and opened only when the strategy calls openSecond; a
            // negative open result makes the call return false.
            FillContext ctx{def, in, rs.result(), sp, [&](QueryResult& out) {
                                const BuiltStatement second =
                                    BuildStatement(def.secondStatement, def, in);
                                Recordset rs2;
                                if (OpenRecordset(rs2, second.sql, 0, 1, 1, second.params) < 0)
                                    return false;
                                out = rs2.result();
                                return true;
                            }};
            const int rows = strategy.fill(ctx);
            if (rows < sp.maxRows())
                sp.setMaxRows(rows);
            if (def.total.present)
                addTotalRow(def, sp);
            // Here every subtotal level runs, from level 0, after the total row. afterTotals comes
            // last, so the strategy sees the finished grid.
            insertSubTotals(def, sp, 0);
            strategy.afterTotals(ctx);
        }
        CloseAdoObject(rs);
    }

    sp.setActiveCell(1, sp.maxRows());
    sp.setReDraw(true);
    return n;
}

namespace {
bool boxEmpty(const FilterBoxValue& v, BoxPart part)
{
    switch (part) {
    case BoxPart::Code: return v.code.isEmpty();
    case BoxPart::Text: return v.text.isEmpty();
    // A Number test counts the box empty when LeadingWholeNumber gives 0 for its code.
    case BoxPart::Number: return LeadingWholeNumber(v.code) == 0;
    }
    return true;
}

QString rangeText(const FilterDef& f, const ReportInputs& in)
{
    const FilterBoxValue a = EffectiveBoxValue(f.box, in.box(f.name, 0));
    const FilterBoxValue b = EffectiveBoxValue(f.box, in.box(f.name, 1));
    if (f.box == FilterBox::Weekday) {
        const auto [from, to] = WeekdayRange(in, f.name);
        // For a Weekday filter, the whole week prints as 전체 whatever the header tests say.
        // Otherwise each box's text prints without its first two characters: "1 일요일" gives "일요일".
        if (from == 1 && to == 7)
            return QStringLiteral("전체");
        return a.text.mid(2) + QStringLiteral(" ~ ") + b.text.mid(2);
    }
    // Both boxes must test empty to print 전체. With only one set, the range prints with the other
    // side empty.
    if (boxEmpty(a, f.header.startTest) && boxEmpty(b, f.header.endTest))
        return QStringLiteral("전체");
    switch (f.header.shape) {
    case HeaderPart::CodeAndText:
        return a.code + u' ' + a.text + QStringLiteral(" ~ ") + b.code + u' ' + b.text;
    case HeaderPart::TextOnly:
        return a.text + QStringLiteral(" ~ ") + b.text;
    case HeaderPart::NonZeroText: {
        // A box whose text is "0" prints as empty: "0" and "5000" give " ~ 5000".
        auto shown = [](const QString& t) { return t == u"0" ? QString() : t; };
        return shown(a.text) + QStringLiteral(" ~ ") + shown(b.text);
    }
    }
    return QString();
}
}

QString PrintCentreHeader(const ReportDefinition& def, const ReportInputs& in)
{
    // A Year input prints the year box; every other input prints the period's two dates.
    QString h = def.period.input == PeriodInput::Year
                    ? QStringLiteral("( 기준년도: ") + in.year
                    : QStringLiteral("( 기간: ") + in.dateFrom + QStringLiteral(" ~ ") + in.dateTo;
    for (const FilterDef& f : def.filters)
        if (!f.header.label.isEmpty())
            h += f.header.label + rangeText(f, in);
    return h + QStringLiteral(" )");
}

}  // namespace report
