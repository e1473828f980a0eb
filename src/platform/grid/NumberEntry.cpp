/*
 * Checks a number cell's typed text, cleans a pasted one, and words the refusal box for each
 * fault, all on GridStore's number parsing and formatting. check and pasted return a Fault;
 * refusal turns that Fault and the column's name into the box's text, joining the name to the
 * sentence with topicParticle.
 */
#include "platform/grid/NumberEntry.h"

#include "platform/grid/GridStore.h"

#include <QRegularExpression>

#include <cmath>

namespace NumberEntry {

Fault check(const QString& text, int decimals, const NumberFormat& format)
{
    // Blanks alone count as empty too, so "  " clears the cell as "" does.
    if (text.trimmed().isEmpty())
        return Fault::None;
    double v = 0;
    if (!GridStore::parseNumber(text, v))
        return Fault::NotANumber;
    // Digits are never joined across a decimal point: 1.5 is no 15, nor a 2.
    if (decimals <= 0 && v != std::trunc(v))
        return Fault::Fraction;
    // Checked last: with no decimals, "99.5" against a range ending at 99 is a Fraction, not
    // OutOfRange.
    if (v < format.min || v > format.max)
        return Fault::OutOfRange;
    return Fault::None;
}

Pasted pasted(const QString& clipboard, int decimals)
{
    // A sign, digits with their separators, a point and its digits; no blanks
    // within, no exponent.
    static const QRegularExpression shape(QStringLiteral("^-?[0-9,]*(\\.[0-9]*)?$"));
    const QString t = clipboard.trimmed();
    double v = 0;
    if (!shape.match(t).hasMatch() || !GridStore::parseNumber(t, v))
        return {Fault::NotANumber, QString()};
    // With decimals, the trimmed text is taken as it is, with its separators and its digits after
    // the point.
    if (decimals > 0)
        return {Fault::None, t};
    if (v != std::trunc(v))
        return {Fault::Fraction, QString()};
    // For a whole number the point and its zeros are cut: "12.0" and "12." both give "12".
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    return {Fault::None, dot >= 0 ? t.left(dot) : t};
}

QString topicParticle(const QString& word)
{
    if (word.isEmpty())
        return QStringLiteral("는");
    const char16_t last = word.back().unicode();
    // Hangul syllables run from U+AC00 to U+D7A3, 28 to each leading and middle sound; the offset
    // mod 28 is the final consonant, 0 meaning none.
    if (last >= 0xAC00 && last <= 0xD7A3)
        return (last - 0xAC00) % 28 != 0 ? QStringLiteral("은") : QStringLiteral("는");
    // Any other last character, such as a digit or a Latin letter, gets both forms.
    return QStringLiteral("은(는)");
}

QString refusal(Fault fault, const QString& columnName, int decimals, const NumberFormat& format)
{
    // Blanks inside the name are dropped too, so "매 수" becomes "매수".
    QString name = columnName.simplified().remove(QLatin1Char(' '));
    if (name.isEmpty())
        name = QStringLiteral("입력값");
    const QString subject = name + topicParticle(name);
    const auto shown = [&](double v) {
        return format.showSep ? GridStore::groupedNumber(v, decimals)
                              : GridStore::plainNumber(v, decimals);
    };
    switch (fault) {
    case Fault::None:
        return QString();
    case Fault::NotANumber:
        return subject + QStringLiteral(" 숫자로 입력하세요.");
    case Fault::Fraction:
        return subject + QStringLiteral(" 소수점 없이 정수로 입력하세요.");
    case Fault::OutOfRange:
        break;
    }
    // Only OutOfRange reaches here; both ends are written with the cell's decimals, grouped when
    // the format shows separators.
    return subject + QLatin1Char(' ') + shown(format.min) + QStringLiteral(" ~ ")
           + shown(format.max) + QStringLiteral(" 사이로 입력하세요.");
}

}
