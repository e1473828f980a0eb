/*
 * Builds a report's SQL by replacing each {kind ...} marker in the definition's statement text
 * with AND conditions whose values are bound as ? parameters. It also holds the rules for reading
 * filter boxes. BuildStatement copies the text between markers and hands each marker to
 * expandMarker, which reads the inputs through WeekdayRange, BoundValue and EffectiveBoxValue.
 * Parameters are appended in marker order, which matches the order of the placeholders in the
 * finished text.
 */
#include "reports/engine/ReportStatement.h"

#include "core/db/DataAccess.h"
#include "core/text/TextFormat.h"

#include <stdexcept>

namespace report {

qint64 LeadingWholeNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 n = 0;
    int digits = 0;
    // At most 15 digits are read, so n cannot overflow qint64 and a longer run is cut there.
    // "-12x" reads -12, and "-" alone reads 0.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && digits < 15; ++i, ++digits)
        n = n * 10 + (text[i].unicode() - u'0');
    return negative ? -n : n;
}

FilterBoxValue EffectiveBoxValue(FilterBox box, const FilterBoxValue& value)
{
    if (box != FilterBox::Time)
        return value;
    auto time = [](const QString& typed) {
        const QString t = typed.trimmed();
        // The key and the shown text both go through the same time reading; a blank one stays
        // empty.
        return t.isEmpty() ? QString() : validTimeText(timeShape(t));
    };
    return {time(value.code), time(value.text)};
}

QVariant BoundValue(FilterBox box, const FilterBoxValue& input)
{
    const FilterBoxValue value = EffectiveBoxValue(box, input);
    if (boundsNumber(box)) {
        const qint64 n = LeadingWholeNumber(value.code);
        // A number box adds no bound for 0, which is also what unreadable text gives, so "0" and
        // "abc" both bind null.
        return n == 0 ? QVariant() : QVariant(n);
    }
    return value.code.isEmpty() ? QVariant() : QVariant(value.code);
}

bool IsFourDigitYear(const QString& text)
{
    if (text.size() != 4)
        return false;
    // Only ASCII 0-9 count, so other digit characters fail.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

std::pair<int, int> WeekdayRange(const ReportInputs& in, const QString& filter)
{
    auto number = [&](int index, int fallback) {
        const qint64 n = LeadingWholeNumber(in.box(filter, index).code);
        // Each box falls back on its own when its number is unreadable or outside 1..7: a start of
        // "3" with an empty end gives the range 3 to 7.
        return n >= 1 && n <= 7 ? int(n) : fallback;
    };
    return {number(0, 1), number(1, 7)};
}

namespace {
[[noreturn]] void badMarker(const QString& marker)
{
    throw std::invalid_argument(("report statement marker: " + marker).toStdString());
}

void expandMarker(const QString& marker, const ReportDefinition& def, const ReportInputs& in,
                  BuiltStatement& out)
{
    // A marker is its kind followed by its arguments, separated by spaces. Fewer than two parts,
    // an unknown kind or a wrong part count throws.
    const QStringList parts = marker.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() < 2)
        badMarker(marker);
    const QString& kind = parts[0];
    if (kind == u"period" && parts.size() == 2) {
        out.sql += QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(parts[1]);
        out.params << in.dateFrom << in.dateTo;
    } else if (kind == u"year" && parts.size() == 2) {
        // The dates of that one year. A text that is no year gives bounds
        // that no date "YYYY-MM-DD" lies between, never several years.
        out.sql += QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(parts[1]);
        out.params << in.year + QStringLiteral("-01-01") << in.year + QStringLiteral("-12-31");
    } else if (kind == u"weekday" && parts.size() == 3) {
        const FilterDef* f = def.filter(parts[1]);
        if (!f || f->box != FilterBox::Weekday)
            badMarker(marker);
        const auto [from, to] = WeekdayRange(in, f->name);
        // The full week adds no condition and binds nothing.
        if (from == 1 && to == 7)
            return;
        out.sql += QStringLiteral(" AND WEEKDAY(%1) >= ? AND WEEKDAY(%1) <= ?").arg(parts[2]);
        out.params << from << to;
    } else if (kind == u"range" && parts.size() == 3) {
        const FilterDef* f = def.filter(parts[1]);
        if (!f || f->box == FilterBox::Weekday)
            badMarker(marker);
        static const char* const kOps[2] = {">=", "<="};
        // Each bound is added on its own. A number box with start 100 and an empty end adds only "
        // AND col >= ?", with 100 bound.
        for (int i = 0; i < 2; ++i) {
            const QVariant v = BoundValue(f->box, in.box(f->name, i));
            if (v.isNull())
                continue;
            out.sql += QStringLiteral(" AND %1 %2 ?").arg(parts[2], QLatin1String(kOps[i]));
            out.params << v;
        }
    } else {
        badMarker(marker);
    }
}
}

BuiltStatement BuildStatement(const QString& text, const ReportDefinition& def,
                              const ReportInputs& in)
{
    BuiltStatement out;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u'{', pos);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'}', open);
        // A '{' without a closing '}' throws, with the rest of the text as the marker.
        if (close < 0)
            badMarker(text.mid(open));
        out.sql += QStringView(text).mid(pos, open - pos);
        expandMarker(text.mid(open + 1, close - open - 1), def, in, out);
        pos = close + 1;
    }
    // The text after the last marker, or all of it when there is none, is copied unchanged.
    out.sql += QStringView(text).mid(pos);
    return out;
}

}  // namespace report
