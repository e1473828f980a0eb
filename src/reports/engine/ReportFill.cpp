#include "reports/engine/ReportFill.h"

#include "app/text/TextHelpers.h"
#include "platform/grid/GridStore.h"
#include "reports/engine/ReportWeekdays.h"

#include <QDate>

namespace report {

namespace {
int fieldIndex(const QueryResult& rows, const QString& name)
{
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < rows.columns.size(); ++i)
        if (rows.columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString textOf(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}
}

ColumnWriter::ColumnWriter(const ReportDefinition& def, const QueryResult& rows) : m_rows(rows)
{
    for (int c = 0; c < def.columns.size(); ++c) {
        const ReportColumn& col = def.columns[c];
        if (col.source == ColumnSource::Nothing || col.source == ColumnSource::Computed)
            continue;
        Slot s{c + 1, col.source, col.isNumber(), fieldIndex(rows, col.field),
               fieldIndex(rows, col.field2)};
        m_highestField = std::max({m_highestField, s.field, s.field2});
        m_slots.push_back(s);
    }
}

QVariant ColumnWriter::value(int record, const QString& field) const
{
    const int i = fieldIndex(m_rows, field);
    return i < 0 ? QVariant() : m_rows.value(record, i);
}

void ColumnWriter::write(GridStore& grid, int record, int gridRow) const
{
    QVariant values[64];
    const int count = std::min(m_highestField + 1, 64);
    m_rows.readRow(record, values, count);
    auto at = [&](int i) -> const QVariant& {
        static const QVariant null;
        return i >= 0 && i < count ? values[i] : null;
    };
    for (const Slot& s : m_slots) {
        const QVariant& v = at(s.field);
        switch (s.source) {
        case ColumnSource::Field:
            if (v.isNull() || !v.isValid())
                break;
            if (s.number)
                grid.setValue(s.col, gridRow, v.toDouble());
            else
                grid.setText(s.col, gridRow, v.toString());
            break;
        case ColumnSource::WeekdayOfDate: {
            const QDate d = QDate::fromString(textOf(v), Qt::ISODate);
            if (d.isValid())
                grid.setText(s.col, gridRow, GetWeekdayText(d, true));
            break;
        }
        case ColumnSource::WeekdayName:
            grid.setText(s.col, gridRow, WeekdayName(int(v.toLongLong()), false));
            break;
        case ColumnSource::CodeAndName:
            grid.setText(s.col, gridRow, textOf(v) + u' ' + textOf(at(s.field2)));
            break;
        case ColumnSource::TwoDigits:
            if (!v.isNull() && v.isValid())
                grid.setText(s.col, gridRow,
                             QStringLiteral("%1").arg(v.toLongLong(), 2, 10, QLatin1Char('0')));
            break;
        case ColumnSource::Nothing:
        case ColumnSource::Computed:
            break;
        }
    }
}

}  // namespace report

int PlainRowsFill::fill(const report::FillContext& ctx) const
{
    const report::ColumnWriter writer(ctx.def, ctx.rows);
    const int n = ctx.rows.rowCount();
    for (int r = 0; r < n; ++r)
        writer.write(ctx.grid, r, r + 1);
    return n;
}
