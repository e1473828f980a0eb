#include "core/text/NumberText.h"

#include <cmath>

namespace {
std::optional<double> readRadixNumber(const QString& t)
{
    // Needs the prefix and at least one digit, so "&H" alone is no number.
    if (t.size() < 3 || t[0] != QLatin1Char('&'))
        return std::nullopt;
    const QChar kind = t[1].toUpper();
    int base = 0;
    if (kind == QLatin1Char('H')) base = 16;
    else if (kind == QLatin1Char('O')) base = 8;
    else return std::nullopt;
    bool ok = false;
    // The radix path takes no sign and returns before the sign is read: "&HFF" gives 255, and
    // "-&HFF" gives no number.
    const qulonglong value = t.mid(2).toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    return double(value);
}
}

bool isLenientNumber(const QString& text)
{
    return readLenientNumber(text).has_value();
}

std::optional<double> readLenientNumber(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (const std::optional<double> radix = readRadixNumber(t))
        return radix;

    // One sign, in front or at the end.
    bool negative = false;
    if (t.front() == QLatin1Char('+') || t.front() == QLatin1Char('-')) {
        negative = t.front() == QLatin1Char('-');
        // Spaces may follow a leading sign ("- 12" reads -12), but not precede a trailing one: "12
        // -" stops at the space.
        t = t.mid(1).trimmed();
    } else if (t.back() == QLatin1Char('+') || t.back() == QLatin1Char('-')) {
        negative = t.back() == QLatin1Char('-');
        t.chop(1);
    }

    // What is read: the digits and the point, without the separators.
    QString plain;
    int digits = 0;
    bool seenPoint = false;
    int i = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            ++digits;
            plain.append(c);
        } else if (c == QLatin1Char(',') && !seenPoint && digits > 0) {
            // thousands separator inside the whole part
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            plain.append(c);
        } else {
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;

    if (i < t.size()) {
        // An exponent: E or D, an optional sign, at least one digit.
        const QChar e = t[i].toUpper();
        if (e != QLatin1Char('E') && e != QLatin1Char('D'))
            return std::nullopt;
        plain.append(QLatin1Char('E'));
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            plain.append(t[i++]);
        int expDigits = 0;
        for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++expDigits)
            plain.append(t[i]);
        if (expDigits == 0 || i != t.size())
            return std::nullopt;
    }

    bool ok = false;
    const double value = plain.toDouble(&ok);
    // An overflowing exponent such as "1E999" gives no number.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}
