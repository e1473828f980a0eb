#pragma once

#include <QString>
#include <QStringList>

namespace report {

// Korean weekday names by the number the database's WEEKDAY gives
// (1 Sunday .. 7 Saturday), whatever the machine's locale: "일요일" or,
// abbreviated, "일". Empty outside 1..7.
QString WeekdayName(int number, bool abbreviate);

// The seven items of a weekday drop-down: "1 일요일" .. "7 토요일".
QStringList WeekdayItems();

}  // namespace report
