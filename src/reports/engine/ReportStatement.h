#pragma once

#include "core/db/Connection.h"
#include "reports/engine/ReportDefinition.h"
#include "reports/engine/ReportInputs.h"

namespace report {

// A statement ready to run: its text with ? placeholders and the values
// bound to them, in order.
struct BuiltStatement {
    QString sql;
    SqlParams params;
};

// Expands the markers of a definition's statement text (see
// ReportDefinition.h) into conditions with bound values. A marker that names
// an unknown filter or kind throws std::invalid_argument: definitions are
// code, and their tests run every statement.
BuiltStatement BuildStatement(const QString& text, const ReportDefinition& def,
                              const ReportInputs& in);

// What a filter box yields to the range rule and the print header. A time
// box gives its text as the box itself writes it on leaving ("9" reads
// "09:00", "1425" "14:25", anything that is no time of day ""), so a query
// started while the cursor is still in the box never sees a half-typed time.
// Every other box gives its value unchanged.
FilterBoxValue EffectiveBoxValue(FilterBox box, const FilterBoxValue& value);

// The value a filter box binds, as the range rule reads it: null when the
// box adds no bound (empty text, or a number box whose number is 0).
QVariant BoundValue(FilterBox box, const FilterBoxValue& value);

// The whole number a text begins with (leading blanks skipped); 0 when it
// begins with none ("1a" reads 1, "a1" reads 0).
qint64 LeadingWholeNumber(const QString& text);

// True for a year box's text that is a year: exactly four digits 0-9.
bool IsFourDigitYear(const QString& text);

// The weekday range of a weekday filter: its start and end numbers (1..7),
// 1 and 7 when the boxes hold nothing readable.
std::pair<int, int> WeekdayRange(const ReportInputs& in, const QString& filter);

}  // namespace report
