#pragma once

#include <QString>

// The lenient number test of the program: what a clerk might type as a
// number. Blanks around it, a sign before or after, thousands separators,
// one decimal point, an exponent, or a &H / &O prefixed whole number.
// Shared by the telephone formatter and the SQL function ISNUMERIC.
bool isLenientNumber(const QString& text);
