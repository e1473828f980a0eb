// Numbers as the sheet reads and writes them in text: parsing typed entries,
// the leading number of a text, and plain or grouped formatting.
#include "platform/grid/GridNumbers.h"

#include "platform/grid/GridStore.h"

#include <charconv>
#include <cmath>

using GridNumbers::roundTo;

bool GridStore::parseNumber(const QString& text, double& out)
{
    // A plain decimal (the usual case: a sign, digits, a point, digits,
    // blanks and separators anywhere) is read without building a new text.
    {
        // The compact copy holds at most 63 characters after commas and blanks are dropped; a
        // longer entry takes the general path below.
        char buf[64];
        int n = 0, digits = 0;
        bool point = false, plain = true;
        for (QChar c : text) {
            if (c == u',' || c.isSpace())
                continue;
            if (n >= 63) {
                plain = false;
                break;
            }
            // Digits, one point, and a sign as the first kept character qualify; anything else,
            // such as an exponent or a second point, ends the fast path.
            if (c >= u'0' && c <= u'9') {
                ++digits;
            } else if (c == u'.' && !point) {
                point = true;
            } else if ((c == u'-' || c == u'+') && n == 0) {
            } else {
                plain = false;
                break;
            }
            buf[n++] = char(c.unicode());
        }
        if (plain) {
            if (digits == 0)
                return false;
            // std::from_chars takes no leading '+', so it is skipped; unless the whole buffer is
            // read and the value is finite, the general path tries instead.
            const char* from = buf[0] == '+' ? buf + 1 : buf;
            double v = 0;
            const auto res = std::from_chars(from, buf + n, v);
            if (res.ec == std::errc() && res.ptr == buf + n && std::isfinite(v)) {
                out = v;
                return true;
            }
        }
    }
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != ',' && !c.isSpace())
            s.append(c);
    if (s.isEmpty())
        return false;
    bool ok = false;
    out = s.toDouble(&ok);
    return ok && std::isfinite(out);
}

double GridStore::leadingNumber(QStringView text)
{
    char buf[64];
    int n = 0;
    qsizetype i = 0;
    // Blanks, then an optional sign, then digits with at most one point: "  12.5kg" gives 12.5,
    // and "abc" gives 0.
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        buf[n++] = char(text[i++].unicode());
    int digits = 0;
    bool point = false;
    for (; i < text.size() && n < 62; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            buf[n++] = char(c.unicode());
            ++digits;
        } else if (c == u'.' && !point) {
            buf[n++] = '.';
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return 0;
    double v = 0;
    std::from_chars(buf, buf + n, v);   // not the C locale's decimal point
    return v;
}

QString GridStore::plainNumber(double v, int decimals)
{
    if (decimals >= 0)
        return QString::number(roundTo(v, decimals), 'f', decimals);
    // Whole values below 1e15 print without a point, so 42.0 gives "42"; others get ten places,
    // with trailing zeros and point trimmed, so 0.25 gives "0.25".
    if (std::fabs(v) < 1e15 && v == std::floor(v))
        return QString::number(qint64(v));
    QString s = QString::number(v, 'f', 10);
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.'))
        s.chop(1);
    return s;
}

QString GridStore::groupedNumber(double v, int decimals)
{
    QString s = plainNumber(v, decimals);
    const bool neg = s.startsWith('-');
    if (neg)
        s.remove(0, 1);
    int dot = s.indexOf('.');
    if (dot < 0)
        dot = s.size();
    // Commas go every three digits left of the point, with the sign set aside: "-1234567.5" gives
    // "-1,234,567.5".
    for (int i = dot - 3; i > 0; i -= 3)
        s.insert(i, ',');
    return neg ? QLatin1Char('-') + s : s;
}
