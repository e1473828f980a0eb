#include "reports/engine/MonthPositionFill.h"

#include "platform/grid/GridStore.h"

int MonthPositionFill::fill(const report::FillContext& ctx) const
{
    const int n = PlainRowsFill().fill(ctx);
    const report::ColumnWriter fields(ctx.def, ctx.rows);
    QString month;
    int position = 0;
    for (int r = 0; r < n; ++r) {
        const QVariant v = fields.value(r, m_monthField);
        const QString thisMonth = v.isNull() || !v.isValid() ? QString() : v.toString();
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
