/*
 * Fills the year-by-month crosstab with a rank row above each figure row. Once totals exist, it
 * ranks each month's figures and rewrites the total row's months as sums of the figures only.
 */
#include "reports/engine/CrosstabRankFill.h"

#include "platform/grid/GridStore.h"
#include "reports/engine/MonthlyRanking.h"

using namespace report;

int CrosstabRankFill::fill(const FillContext& ctx) const
{
    const std::vector<CrosstabRow> table = ReadYearMonthTable(ctx.rows, m_fields);
    ctx.grid.setMaxRows(2 * ctx.rows.rowCount());
    int row = 0;
    for (const CrosstabRow& r : table) {
        // Rows count from 1, so key i gets rank row 2i+1 and figure row 2i+2: the third key gets
        // rows 5 and 6. afterTotals writes its ranks at 2i+1 and relies on this layout.
        const int rankRow = ++row;
        const int figureRow = ++row;
        ctx.grid.setText(1, rankRow, r.text);
        ctx.grid.setText(1, figureRow, r.text);
        for (int m = 1; m <= 12; ++m)
            if (const auto& v = r.months[size_t(m - 1)])
                ctx.grid.setValue(monthColumn(m), figureRow, *v);
    }
    return row;
}

void CrosstabRankFill::afterTotals(const FillContext& ctx) const
{
    const std::vector<CrosstabRow> table = ReadYearMonthTable(ctx.rows, m_fields);
    std::vector<MonthFigures> figures;
    for (const CrosstabRow& r : table)
        figures.push_back(r.months);
    const std::vector<MonthRanks> ranks = RankByMonth(figures);

    // The total row is taken to be the grid's last row; 0 means there is no total row to write.
    const int totalRow = ctx.def.total.present ? ctx.grid.maxRows() : 0;
    for (int m = 1; m <= 12; ++m) {
        double sum = 0;
        for (size_t i = 0; i < table.size(); ++i) {
            if (const auto& rank = ranks[i][size_t(m - 1)])
                ctx.grid.setValue(monthColumn(m), int(2 * i + 1), *rank);
            sum += figures[i][size_t(m - 1)].value_or(0);
        }
        if (totalRow > 0)
            ctx.grid.setValue(monthColumn(m), totalRow, sum);
    }
}
