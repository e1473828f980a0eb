#include "controls/ByteLength.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace {
// Bytes of one BMP character in cp949, 0 when the code page lacks it.
int encodedLength(char16_t unit)
{
    static iconv_t cd = iconv_open("CP949", "UTF-16LE");
    static std::mutex lock;
    if (cd == iconv_t(-1))
        return 2;   // no converter: every non-ASCII character as double-byte
    std::lock_guard<std::mutex> guard(lock);
    char in[2] = {char(unit & 0xff), char(unit >> 8)};
    char out[8];
    char* inp = in;
    char* outp = out;
    size_t inLeft = 2, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    if (r == size_t(-1))
        return 0;
    return int(sizeof out - outLeft);
}
}

int cp949Length(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return 1;
    if (c.isSurrogate())
        return 1;   // outside the code page: "?" (counted per unit, see below)
    const int n = encodedLength(u);
    return n > 0 ? n : 1;
}

int cp949ByteLength(const QString& text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character the code page cannot hold.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        n += cp949Length(text[i]);
    }
    return n;
}

QString cp949Left(const QString& text, int maxBytes)
{
    int n = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype len = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            len = 2;
        const int bytes = cp949Length(text[i + len - 1]);
        if (n + bytes > maxBytes)
            break;
        n += bytes;
        i += len;
    }
    return text.left(i);
}
