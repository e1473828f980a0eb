/*
 * Turns a year report's records into crosstab rows and writes them into the grid.
 * ReadYearMonthTable finds the four fields by name and reads each record's month from its
 * "YYYY-MM" text. It then groups consecutive records with equal keys into one row.
 * YearMonthCrosstabFill::fill writes each row's text to column 1 and its present figures to
 * columns 2 to 13, and returns the count of rows written.
 */
#include "reports/engine/YearMonthCrosstab.h"

#include "platform/grid/GridStore.h"
#include "reports/engine/ReportStatement.h"

namespace report {

namespace {
// The column name is matched case-insensitively; the result is -1 when the field is absent.
int fieldIndex(const QueryResult& rows, const QString& name)
{
    for (int i = 0; i < rows.columns.size(); ++i)
        if (rows.columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString textOf(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}
}

int MonthOfYearMonth(const QString& yyyymm)
{
    // mid(5) skips "YYYY-", so "2024-03" gives 3 and "2024-13" gives 0.
    const qint64 m = LeadingWholeNumber(yyyymm.mid(5));
    return m >= 1 && m <= 12 ? int(m) : 0;
}

std::vector<CrosstabRow> ReadYearMonthTable(const QueryResult& rows, const CrosstabFields& f)
{
    const int key = fieldIndex(rows, f.key);
    const int text = fieldIndex(rows, f.text);
    const int month = fieldIndex(rows, f.month);
    const int value = fieldIndex(rows, f.value);
    std::vector<CrosstabRow> table;
    QString lastKey;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const int m = MonthOfYearMonth(textOf(rows.value(r, month)));
        if (m == 0)
            continue;
        const QString k = textOf(rows.value(r, key));
        // Only adjacent equal keys merge, so the statement must order its records by key. A key
        // seen again later starts a second row.
        if (table.empty() || k != lastKey) {
            table.push_back({textOf(rows.value(r, text)), {}});
            lastKey = k;
        }
        const QVariant v = rows.value(r, value);
        // A null figure still marks the month as present, as 0.0. A second record for the same key
        // and month overwrites the first.
        table.back().months[size_t(m - 1)] = v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
    }
    return table;
}

}  // namespace report

int YearMonthCrosstabFill::fill(const report::FillContext& ctx) const
{
    const std::vector<report::CrosstabRow> table = report::ReadYearMonthTable(ctx.rows, m_fields);
    int row = 0;
    for (const report::CrosstabRow& r : table) {
        // Grid rows count from 1, so the returned count equals the last row written; an empty
        // table returns 0.
        ++row;
        ctx.grid.setText(1, row, r.text);
        for (int m = 1; m <= 12; ++m)
            if (const auto& v = r.months[size_t(m - 1)])
                ctx.grid.setValue(report::monthColumn(m), row, *v);
    }
    return row;
}
