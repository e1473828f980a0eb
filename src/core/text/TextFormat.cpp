/*
 * Reads numbers strictly (optional sign, digits, "," groups before one ".") into a sign plus whole
 * and fractional digit strings, then rounds and writes them as text, so no digit is lost to
 * floating point. formatNumber and formatTenDigits both run parseNumber, then roundTo, then build
 * their shape. formatTelNo cuts a non-number down to its ASCII digits and splits it around an area
 * code and the last four digits. timeShape and validTimeText are meant to run in that order: the
 * first gives a typed time its colon, the second checks hours and minutes and pads them.
 */
#include "core/text/TextFormat.h"

namespace {
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A parsed number kept as digit text; whole has its leading zeros stripped, so 0.5 is whole "" and
// frac "5".
struct Decimal {
    bool negative = false;
    QString whole;   // digits, no leading zeros ("" for zero)
    QString frac;    // digits after the point
};

// Fills out only on success, so a failed parse leaves *out untouched. A comma is skipped anywhere
// after the first digit and before the point, whatever its place: "1,234" and "12,34" both give
// whole "1234". At least one digit is needed, so "", "-" and "." fail.
bool parseNumber(const QString& text, Decimal* out)
{
    QString t = text.trimmed();
    Decimal d;
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        d.negative = t[i] == QLatin1Char('-');
        ++i;
    }
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (isAsciiDigit(c)) {
            (point ? d.frac : d.whole).append(c);
            ++digits;
        } else if (c == QLatin1Char(',') && !point && digits > 0) {
            // group separator
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    while (d.whole.startsWith(QLatin1Char('0')))
        d.whole.remove(0, 1);
    if (out)
        *out = d;
    return true;
}

// Adds one to a string of digits ("999" gives "1000").
QString incremented(QString digits)
{
    // Carries from the right: "129" becomes "130"; when every digit was 9 the loop ends on all
    // zeros and a 1 goes in front.
    int i = int(digits.size()) - 1;
    while (i >= 0) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
            --i;
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
    }
    return QLatin1Char('1') + digits;
}

// Rounds to the given decimals, half away from zero; returns whole and frac
// (frac exactly `decimals` long).
void roundTo(Decimal& d, int decimals)
{
    QString frac = d.frac;
    bool up = false;
    // Only the first dropped digit decides: 1.995 to two places drops "5" and rounds up, while
    // 1.9949 drops "4" and stays 1.99.
    if (frac.size() > decimals) {
        up = frac[decimals] >= QLatin1Char('5');
        frac.truncate(decimals);
    }
    while (frac.size() < decimals)
        frac.append(QLatin1Char('0'));
    if (up) {
        // Whole and kept fraction are incremented as one digit string and split again: whole "1"
        // and frac "99" give "199", then "200", so whole "2" and frac "00". An empty whole counts
        // as "0", so 0.999 can carry into whole "1".
        QString all = (d.whole.isEmpty() ? QStringLiteral("0") : d.whole) + frac;
        all = incremented(all);
        d.whole = all.left(all.size() - decimals);
        frac = all.right(decimals);
        while (d.whole.startsWith(QLatin1Char('0')))
            d.whole.remove(0, 1);
    }
    d.frac = frac;
}

QString grouped(const QString& whole)
{
    QString out;
    const int n = int(whole.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes before each digit that has a multiple of three digits to its right:
        // "1234567" becomes "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out.append(QLatin1Char(','));
        out.append(whole[i]);
    }
    return out;
}

bool allZero(const QString& digits)
{
    for (QChar c : digits)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}
}

bool readsAsNumber(const QString& text)
{
    return parseNumber(text, nullptr);
}

QString formatNumber(const QString& text, NumberPattern pattern)
{
    Decimal d;
    if (!parseNumber(text, &d))
        return text;
    const int decimals = qMax(0, pattern.decimals);
    roundTo(d, decimals);
    const QString whole = d.whole.isEmpty() ? QStringLiteral("0") : d.whole;
    QString out = pattern.groups ? grouped(whole) : whole;
    if (decimals > 0)
        out += QLatin1Char('.') + d.frac;
    // The sign is tested after rounding, so "-0.001" with two decimals is written "0.00" without a
    // minus.
    if (d.negative && !(allZero(d.whole) && allZero(d.frac)))
        out.prepend(QLatin1Char('-'));
    return out;
}

bool leadingNumberIsZero(const QString& text)
{
    // Any nonzero digit decides false; any other character ends the scan, so "0.00abc", "-" and
    // "0x1" (stopping at x) all count as zero.
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (isAsciiDigit(c)) {
            if (c != QLatin1Char('0'))
                return false;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    return true;
}

QString formatTenDigits(const QString& text)
{
    Decimal d;
    if (!parseNumber(text, &d))
        return text;
    // The fraction is rounded away before padding: "12345.6" becomes whole "12346", padded to
    // "0000012346" and written "000-001-2346". Twelve digits widen the first group: "123456789012"
    // gives "12345-678-9012".
    roundTo(d, 0);
    QString digits = d.whole;
    while (digits.size() < 10)
        digits.prepend(QLatin1Char('0'));
    const int n = int(digits.size());
    QString out = digits.left(n - 7) + QLatin1Char('-') + digits.mid(n - 7, 3)
                  + QLatin1Char('-') + digits.right(4);
    if (d.negative && !allZero(d.whole))
        out.prepend(QLatin1Char('-'));
    return out;
}

QString formatTelNo(const QString& text)
{
    if (text.size() <= 5)
        return text;
    QString w = text;
    // A text that does not read as a number is cut down to its ASCII digits: "(02) 123-4567"
    // becomes "021234567".
    if (!readsAsNumber(text)) {
        w.clear();
        for (QChar c : text)
            if (isAsciiDigit(c))
                w.append(c);
    }
    if (!readsAsNumber(w) || w.size() <= 4)
        return w;
    // n is the area code's length: "0212345678" gives "02-1234-5678", a leading "0505" takes four,
    // and another leading-0 number of nine or more digits takes three ("0311234567" gives
    // "031-123-4567"). With none, only the last four are split off: "12345678" gives "1234-5678".
    int n = 0;
    if (w.startsWith(QLatin1String("02")))
        n = 2;
    else if (w.startsWith(QLatin1String("0505")))
        n = 4;
    else if (w.startsWith(QLatin1Char('0')) && w.size() >= 9)
        n = 3;
    if (n == 0)
        return w.left(w.size() - 4) + QLatin1Char('-') + w.right(4);
    if (w.size() < n + 4)
        return w;
    return w.left(n) + QLatin1Char('-') + w.mid(n, w.size() - n - 4) + QLatin1Char('-')
           + w.right(4);
}

QString timeShape(const QString& t)
{
    switch (t.size()) {
    case 1:
    case 2:
        // A one- or two-character hour goes through formatNumber without decimals, so "9" gives
        // "09:00"; a text that is no number comes back as typed and gains ":00".
        return formatNumber(t, {false, 0}).rightJustified(2, QLatin1Char('0'))
               + QStringLiteral(":00");
    case 4:
        return t.left(2) + QLatin1Char(':') + t.right(2);
    case 5:
        // Five characters without a colon in the middle lose the middle one: "14.25" gives
        // "14:25".
        if (t[2] == QLatin1Char(':'))
            return t;
        return t.left(2) + QLatin1Char(':') + t.right(2);
    default:
        return QString();
    }
}

QString validTimeText(const QString& shaped)
{
    const int colon = int(shaped.indexOf(QLatin1Char(':')));
    // The colon must follow one or two hour characters. The all-digits check below lets toInt read
    // both parts, and "9:05" is written back as "09:05".
    if (colon < 1 || colon > 2)
        return QString();
    const QString hh = shaped.left(colon);
    const QString mm = shaped.mid(colon + 1);
    if (mm.size() < 1 || mm.size() > 2)
        return QString();
    for (QChar c : hh + mm)
        if (!isAsciiDigit(c))
            return QString();
    const int h = hh.toInt();
    const int m = mm.toInt();
    if (h > 23 || m > 59)
        return QString();
    return QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
}
