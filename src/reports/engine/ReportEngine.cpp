#include "reports/engine/ReportEngine.h"

#include "app/core/AppContext.h"
#include "app/core/Messages.h"
#include "app/db/DataAccess.h"
#include "gridservices/GridLook.h"
#include "reports/engine/ReportFill.h"
#include "reports/engine/ReportStatement.h"

namespace report {

namespace {
constexpr double kRowHeaderWidth = 3.5;
const QString kTotalLabel = QStringLiteral("[합 계]");
const QString kYearMessage = QStringLiteral("기준년도는 네 자리 숫자로 입력하세요. (예: 2026)");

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

const FillStrategy& strategyOf(const ReportDefinition& def)
{
    static const PlainRowsFill plain;
    return def.fill ? *def.fill : plain;
}
}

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

long RunReport(const ReportDefinition& def, const ReportInputs& in, GridStore& sp)
{
    sp.setMaxRows(0);
    if (def.period.input == PeriodInput::Year && !IsFourDigitYear(in.year)) {
        MsgInfo(kYearMessage);
        return -1;
    }
    sp.setReDraw(false);

    const BuiltStatement st = BuildStatement(def.statement, def, in);
    Recordset rs;
    const long n = OpenRecordset(rs, st.sql, 0, 1, 1, st.params);
    if (n > 0) {
        sp.setMaxRows(int(n));
        FillContext ctx{def, in, rs.result(), sp, [&](QueryResult& out) {
                            const BuiltStatement second =
                                BuildStatement(def.secondStatement, def, in);
                            Recordset rs2;
                            if (OpenRecordset(rs2, second.sql, 0, 1, 1, second.params) < 0)
                                return false;
                            out = rs2.result();
                            return true;
                        }};
        const FillStrategy& strategy = strategyOf(def);
        const int rows = strategy.fill(ctx);
        if (rows < sp.maxRows())
            sp.setMaxRows(rows);
        if (def.total.present) {
            AddTotalRow(sp, def.total.labelCol, true, kTotalLabel);
            for (int c : def.total.sumCols)
                SetTotalFormula(sp, c);
            for (const TotalFormula& f : def.total.formulas)
                sp.setFormula(f.col, sp.maxRows(), f.formula);
        }
        for (const SubtotalDef& s : def.subtotals) {
            const std::vector<int> sums = toVector(s.sumCols);
            InsertSubTotal(sp, s.keyCol, sums, int(sums.size()) - 1, s.labelCol, 0, 1,
                           def.total.present, 0, s.twoColumnKey, 0, true, s.copyFrom, true,
                           QVariant(), s.copyTo, s.label, 0);
        }
        strategy.afterTotals(ctx);
    }
    CloseAdoObject(rs);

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
        if (from == 1 && to == 7)
            return QStringLiteral("전체");
        return a.text.mid(2) + QStringLiteral(" ~ ") + b.text.mid(2);
    }
    if (boxEmpty(a, f.header.startTest) && boxEmpty(b, f.header.endTest))
        return QStringLiteral("전체");
    switch (f.header.shape) {
    case HeaderPart::CodeAndText:
        return a.code + u' ' + a.text + QStringLiteral(" ~ ") + b.code + u' ' + b.text;
    case HeaderPart::TextOnly:
        return a.text + QStringLiteral(" ~ ") + b.text;
    case HeaderPart::NonZeroText: {
        auto shown = [](const QString& t) { return t == u"0" ? QString() : t; };
        return shown(a.text) + QStringLiteral(" ~ ") + shown(b.text);
    }
    }
    return QString();
}
}

QString PrintCentreHeader(const ReportDefinition& def, const ReportInputs& in)
{
    QString h = def.period.input == PeriodInput::Year
                    ? QStringLiteral("( 기준년도: ") + in.year
                    : QStringLiteral("( 기간: ") + in.dateFrom + QStringLiteral(" ~ ") + in.dateTo;
    for (const FilterDef& f : def.filters)
        if (!f.header.label.isEmpty())
            h += f.header.label + rangeText(f, in);
    return h + QStringLiteral(" )");
}

}  // namespace report
