#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Date texts of the date boxes: always "YYYY-MM-DD" with a four-digit year;
// an empty box reads "____-__-__".
namespace DateText {

inline const QString kEmpty = QStringLiteral("____-__-__");

// The dates a box can show: 0100-01-01 to 9999-12-31.
QDate minDate();
QDate maxDate();

// "YYYY-MM-DD" of the date.
QString of(const QDate& date);
// The date of a box text "YYYY-MM-DD" that names an existing day; an invalid
// QDate otherwise (prompts, impossible days, other forms).
QDate parseBox(const QString& text);
inline bool isDate(const QString& text) { return parseBox(text).isValid(); }
// The date of a text written into a control: "YYYY-MM-DD", "YYYY/MM/DD" or
// "YYYY.MM.DD" (month and day of one or two digits), "YYYYMMDD", each
// optionally followed by a blank and a time of day.
QDate parseAny(const QString& text);

// The date moved by whole days; none when it would leave the dates a box
// can show.
std::optional<QDate> addDays(const QDate& date, qint64 days);

// The first and the last day of the month k months after the date's month.
QDate monthFirst(const QDate& date, int k);
QDate monthLast(const QDate& date, int k);

struct Period {
    QDate from;
    QDate to;
    bool operator==(const Period&) const = default;
};

// The quick ranges of the period chooser, by button index 0 to 26, computed
// from today; none for another index or a result outside the dates a box
// can show.
std::optional<Period> quickRange(int index, const QDate& today);
// The shifts of the period chooser, by button index 0 to 11: each date moved
// by itself; none for another index or a result outside the range.
std::optional<Period> shiftPeriod(int index, const QDate& from, const QDate& to);

}
