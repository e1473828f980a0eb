/*
 * Writes the records with PlainRowsFill, then numbers each row within its run of equal month texts
 * in the position column. The numbering starts again at 1 whenever the month text changes.
 */
#include "reports/engine/MonthPositionFill.h"

#include "platform/grid/GridStore.h"

int MonthPositionFill::fill(const report::FillContext& ctx) const
{
    const int n = PlainRowsFill().fill(ctx);
    int monthField = -1;
    for (int i = 0; i < ctx.rows.columns.size() && monthField < 0; ++i)
        if (ctx.rows.columns[i].compare(m_monthField, Qt::CaseInsensitive) == 0)
            monthField = i;

    QString month;
    int position = 0;
    for (int r = 0; r < n; ++r) {
        const QVariant v = monthField < 0 ? QVariant() : ctx.rows.value(r, monthField);
        // A Null month, or a month field missing from the result, counts as empty text, so such
        // rows form a run of their own.
        const QString thisMonth = v.isValid() && !v.isNull() ? v.toString() : QString();
        if (r == 0 || thisMonth != month) {
            month = thisMonth;
            position = 1;
        } else {
            ++position;
        }
        ctx.grid.setValue(m_positionColumn, r + 1, position);
    }
    return n;
}
