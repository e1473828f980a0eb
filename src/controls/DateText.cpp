/*
 * Converts between dates and the fixed "YYYY-MM-DD" box text, and computes the preset and shifted
 * periods that the period chooser applies. Every parser and period builder passes its result
 * through the same 0100-01-01 to 9999-12-31 window. A date outside it comes back as an invalid
 * QDate or as no value. The period functions build on monthFirst and monthLast, which work from
 * the first of the month so that adding months never has to clamp a day.
 */
#include "controls/DateText.h"

#include <QRegularExpression>

namespace DateText {

// These are the bounds inRange checks; because of() pads the year to four digits, every accepted
// date prints as exactly ten characters.
QDate minDate() { return QDate(100, 1, 1); }
QDate maxDate() { return QDate(9999, 12, 31); }

namespace {
// An invalid date fails here too, so callers can pass a failed QDate construction straight in.
bool inRange(const QDate& d)
{
    return d.isValid() && d >= minDate() && d <= maxDate();
}
}

QString of(const QDate& date)
{
    // Zero padding keeps the box format fixed: year 100, month 1, day 5 becomes 0100-01-05.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QDate parseBox(const QString& text)
{
    // Only the exact shape matches; a text like 2023-02-30 passes the pattern but builds an
    // invalid QDate, which inRange then rejects.
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return QDate();
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return inRange(d) ? d : QDate();
}

QDate parseAny(const QString& text)
{
    // The backreference demands the same separator twice, so 2024/01-05 is refused; a trailing
    // time of day is matched but ignored.
    static const QRegularExpression sep(QStringLiteral(
        "^(\\d{4})([-/.])(\\d{1,2})\\2(\\d{1,2})(?: \\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    static const QRegularExpression packed(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    const QString t = text.trimmed();
    // Stays invalid when neither pattern matches, and inRange turns that into the invalid result.
    QDate d;
    if (const auto m = sep.match(t); m.hasMatch())
        d = QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    else if (const auto p = packed.match(t); p.hasMatch())
        d = QDate(p.captured(1).toInt(), p.captured(2).toInt(), p.captured(3).toInt());
    return inRange(d) ? d : QDate();
}

std::optional<QDate> addDays(const QDate& date, qint64 days)
{
    // The moved date may leave the box window or become invalid; either way the caller gets no
    // value.
    const QDate d = date.addDays(days);
    if (!inRange(d))
        return std::nullopt;
    return d;
}

QDate monthFirst(const QDate& date, int k)
{
    // Starting from day 1 means addMonths never clamps a day: from the 31st with k = 1 the result
    // is the 1st of the next month.
    return QDate(date.year(), date.month(), 1).addMonths(k);
}

QDate monthLast(const QDate& date, int k)
{
    const QDate first = monthFirst(date, k);
    // An invalid first day propagates as invalid instead of building a date from its parts.
    return first.isValid() ? QDate(first.year(), first.month(), first.daysInMonth()) : QDate();
}

namespace {
std::optional<Period> checked(const Period& p)
{
    if (!inRange(p.from) || !inRange(p.to))
        return std::nullopt;
    return p;
}

QDate yearDay(int year, int month, int day)
{
    return QDate(year, month, day);
}
}

std::optional<Period> quickRange(int index, const QDate& t)
{
    // Qt numbers Monday 1 to Sunday 7, so the modulo makes weeks run Sunday to Saturday. For a
    // Wednesday w is 3, and case 6 spans from 3 days back to 3 days ahead.
    const int w = t.dayOfWeek() % 7;   // 0 Sunday .. 6 Saturday
    const int y = t.year();
    switch (index) {
    case 0: return checked({t.addDays(-2), t.addDays(-2)});
    case 1: return checked({t.addDays(-1), t.addDays(-1)});
    case 2: return checked({t, t});
    case 3: return checked({t.addDays(1), t.addDays(1)});
    // Cases 4 to 7 move that Sunday-to-Saturday week by -2, -1, 0 and +1 weeks; -w - 8 is the
    // Saturday just before last week's Sunday at -w - 7.
    case 4: return checked({t.addDays(-w - 14), t.addDays(-w - 8)});
    case 5: return checked({t.addDays(-w - 7), t.addDays(-w - 1)});
    case 6: return checked({t.addDays(-w), t.addDays(-w + 6)});
    case 7: return checked({t.addDays(-w + 7), t.addDays(-w + 13)});
    case 8: return checked({monthFirst(t, -2), monthLast(t, -2)});
    case 9: return checked({monthFirst(t, -1), monthLast(t, -1)});
    case 10: return checked({monthFirst(t, 0), monthLast(t, 0)});
    case 11: return checked({monthFirst(t, 1), monthLast(t, 1)});
    case 12: return checked({yearDay(y - 2, 1, 1), yearDay(y - 2, 12, 31)});
    case 13: return checked({yearDay(y - 1, 1, 1), yearDay(y - 1, 12, 31)});
    case 14: return checked({yearDay(y, 1, 1), yearDay(y, 12, 31)});
    case 15: return checked({yearDay(y + 1, 1, 1), yearDay(y + 1, 12, 31)});
    case 16: return checked({yearDay(y, 1, 1), yearDay(y, 3, 31)});
    case 17: return checked({yearDay(y, 4, 1), yearDay(y, 6, 30)});
    case 18: return checked({yearDay(y, 7, 1), yearDay(y, 9, 30)});
    case 19: return checked({yearDay(y, 10, 1), yearDay(y, 12, 31)});
    case 20: return checked({yearDay(y, 1, 1), yearDay(y, 6, 30)});
    case 21: return checked({yearDay(y, 7, 1), yearDay(y, 12, 31)});
    // Each recent range ends today and reaches back a fixed count of days, both ends included, so
    // case 22 covers 31 days.
    case 22: return checked({t.addDays(-30), t});
    case 23: return checked({t.addDays(-60), t});
    case 24: return checked({t.addDays(-90), t});
    case 25: return checked({t.addDays(-180), t});
    case 26: return checked({t.addDays(-365), t});
    default: return std::nullopt;
    }
}

std::optional<Period> shiftPeriod(int index, const QDate& f, const QDate& l)
{
    if (!f.isValid() || !l.isValid())
        return std::nullopt;
    // Even indices move back and odd ones forward; each pair of case labels shares one step size.
    const int sign = (index % 2 == 0) ? -1 : 1;
    switch (index) {
    case 0:
    case 1: return checked({f.addDays(sign), l.addDays(sign)});
    case 2:
    case 3: return checked({f.addDays(7 * sign), l.addDays(7 * sign)});
    case 4:
    // Month-based shifts snap to whole months: 15 March to 10 April moved by +1 gives 1 April to
    // 31 May.
    case 5: return checked({monthFirst(f, sign), monthLast(l, sign)});
    case 6:
    case 7: return checked({f.addYears(sign), l.addYears(sign)});
    case 8:
    case 9: return checked({monthFirst(f, 3 * sign), monthLast(l, 3 * sign)});
    case 10:
    case 11: return checked({monthFirst(f, 6 * sign), monthLast(l, 6 * sign)});
    default: return std::nullopt;
    }
}

}
