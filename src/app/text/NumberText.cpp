/*
 * Decides whether a text reads as a number under loose rules. After trimming, a &H or &O whole
 * number is accepted on its own. Otherwise one sign is removed, and the rest must be ASCII digits
 * with commas inside the whole part and at most one point, which an E or D exponent may follow.
 */
#include "app/text/NumberText.h"

namespace {
// "&H1F" is tested as hex "1F". A text with nothing after the prefix, bad digits or too many
// digits for an unsigned 64-bit value fails.
bool isRadixNumber(const QString& t)
{
    if (t.size() < 3 || t[0] != QLatin1Char('&'))
        return false;
    const QChar kind = t[1].toUpper();
    int base = 0;
    if (kind == QLatin1Char('H')) base = 16;
    else if (kind == QLatin1Char('O')) base = 8;
    else return false;
    bool ok = false;
    t.mid(2).toULongLong(&ok, base);
    return ok;
}
}

bool isLenientNumber(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (isRadixNumber(t))
        return true;

    // One sign, in front or at the end.
    if (t.front() == QLatin1Char('+') || t.front() == QLatin1Char('-'))
        t = t.mid(1).trimmed();
    else if (t.back() == QLatin1Char('+') || t.back() == QLatin1Char('-'))
        t.chop(1);

    // The leading sign is trimmed together with the blanks after it, so "- 12" passes. The
    // trailing sign is chopped without trimming, so "12 -" fails.
    int digits = 0;
    bool seenPoint = false;
    int i = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            ++digits;
        } else if (c == QLatin1Char(',') && !seenPoint && digits > 0) {
            // thousands separator inside the whole part
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    // A text of a point or commas only, such as ".", has no digit and fails.
    if (digits == 0)
        return false;
    if (i == t.size())
        return true;

    // An exponent: E or D, an optional sign, at least one digit.
    const QChar e = t[i].toUpper();
    // Any other stop fails, e.g. the second point of "1.2.3".
    if (e != QLatin1Char('E') && e != QLatin1Char('D'))
        return false;
    ++i;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    int expDigits = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i)
        ++expDigits;
    // "1D-3" passes and "1e" fails, and nothing may follow the exponent digits.
    return expDigits > 0 && i == t.size();
}
