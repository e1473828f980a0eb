#pragma once

#include <QString>

// Text rules of the text box: what reads as a number, the number patterns it
// writes, telephone numbers, ten-digit numbers and times of day.

// An optionally signed decimal number, blanks around it ignored, with ","
// group separators in its whole part and at most one "." (for example
// "-1,234.5", ".5", "12.").
bool readsAsNumber(const QString& text);

// A number pattern: "#,##0" (groups), "0" (no groups), each with a number of
// decimals ("#,##0.00" is {true, 2}).
struct NumberPattern {
    bool groups = false;
    int decimals = 0;
};

// The number the text reads as, written by the pattern and rounded half away
// from zero at the last shown place; a text that does not read as a number
// comes back unchanged. The digits are worked on as text, so long numbers
// keep every digit. A result of zero carries no sign.
QString formatNumber(const QString& text, NumberPattern pattern);

// True when the number formed by the text's leading sign, digits and decimal
// point (stopping at the first other character) is zero; so also for an empty
// text, "-" or "1" never.
bool leadingNumberIsZero(const QString& text);

// The digits of a number grouped "000-000-0000": zero-padded on the left to
// ten, further digits widening the first group. A text that does not read as
// a number comes back unchanged.
QString formatTenDigits(const QString& text);

// A telephone number written with hyphens after its area code (02, 0505, or
// three digits for a number of nine or more beginning with 0) and before its
// last four digits.
QString formatTelNo(const QString& text);

// The first step of reading a typed time: 1 or 2 characters become those
// hours with ":00", 4 characters (or 5 without ":" in the middle) the first
// two + ":" + the last two; 5 characters with ":" in the middle stay. Any
// other length gives "".
QString timeShape(const QString& text);
// A shaped time "H:MM" / "HH:MM" that is a time of day (00:00 to 23:59),
// written "HH:MM"; empty when it is none.
QString validTimeText(const QString& shaped);
