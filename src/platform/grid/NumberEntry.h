#pragma once

#include "platform/grid/GridTypes.h"

#include <QString>

// What a number cell makes of a text typed or pasted into it, and how it
// says why it refuses one. decimals is the cell's number of decimals (0 for
// whole numbers).
namespace NumberEntry {

enum class Fault { None, NotANumber, Fraction, OutOfRange };

// An empty text is no fault: it clears the cell.
Fault check(const QString& text, int decimals, const NumberFormat& format);

// The box's text for a refused entry, naming the column ("매수") and, for a
// value out of range, the range: "매수는 -99 ~ 99 사이로 입력하세요.".
QString refusal(Fault fault, const QString& columnName, int decimals, const NumberFormat& format);

// What a number cell or box takes from the clipboard: the number without the
// blanks and line ends around it (a spreadsheet cell copies "1234\r\n"), a
// whole number written with ".0" as its digits before the point. A text that
// is no number is NotANumber, a fraction where no decimals are taken Fraction;
// text is then empty.
struct Pasted {
    Fault fault = Fault::None;
    QString text;
};
Pasted pasted(const QString& clipboard, int decimals);

// "은" after a syllable with a final consonant, "는" after one without.
QString topicParticle(const QString& word);

}
