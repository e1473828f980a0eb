/*
 * Maps WEEKDAY numbers 1..7 to fixed Korean day names, and builds the seven numbered drop-down
 * items from them.
 */
#include "reports/engine/ReportWeekdays.h"

namespace report {

QString WeekdayName(int number, bool abbreviate)
{
    static const char16_t* const kDays[] = {u"일", u"월", u"화", u"수", u"목", u"금", u"토"};
    // The range check guards the kDays index: 0 or 8 gives an empty name.
    if (number < 1 || number > 7)
        return QString();
    const QString day = QString::fromUtf16(kDays[number - 1]);
    return abbreviate ? day : day + QStringLiteral("요일");
}

QStringList WeekdayItems()
{
    QStringList items;
    for (int n = 1; n <= 7; ++n)
        items << QString::number(n) + u' ' + WeekdayName(n, false);
    return items;
}

}  // namespace report
