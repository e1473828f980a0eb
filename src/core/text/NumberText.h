#pragma once

#include <QString>
#include <optional>

// The lenient number test of the program: what a clerk might type as a
// number. Blanks around it, a sign before or after, thousands separators,
// one decimal point, an exponent, or a &H / &O prefixed whole number.
// Shared by the telephone formatter, the SQL function ISNUMERIC and the code
// generators, so that what counts as a number can also be read as one.
bool isLenientNumber(const QString& text);
// The value of a text under that rule ("1,234" is 1234, "5-" is -5, "&H1F"
// is 31, "1D2" is 100); nullopt when the text is no number or too large.
std::optional<double> readLenientNumber(const QString& text);
