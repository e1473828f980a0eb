/*
 * Reads and writes the code strings used for page headers and footers. HFTokenizer splits a code
 * string into tokens: plain text runs up to the next slash, one-letter codes after a slash (new
 * line, alignment, page number and count), and font codes after "/f", some of which take a quoted
 * argument. HFFontCodes applies the font tokens to a running font and keeps numbered font slots
 * for later use. The builders put such strings together, doubling any slash in user text so that
 * it prints as text.
 */
#include "gridservices/print/HeaderFooterCodes.h"

namespace {
const QChar kSlash = QLatin1Char('/');
const QChar kQuote = QLatin1Char('"');

struct SlotFont {
    int size;
    bool bold;
};
// Slots 1 to 5, all in the coding font.
constexpr SlotFont kSlots[5] = {{16, true}, {13, true}, {10, false}, {10, true}, {9, false}};
}

// Reads a quoted argument and always reports a token. Without a closing quote, the token gets the
// bad kind and the rest of the string is used up.
bool HFTokenizer::quoted(HFToken::Kind ok, HFToken::Kind bad, HFToken& token)
{
    // m_pos stands on the opening quote.
    const int close = m_s.indexOf(kQuote, m_pos + 1);
    if (close < 0) {
        token.kind = bad;
        m_pos = int(m_s.size());
        return true;
    }
    token.kind = ok;
    token.text = m_s.mid(m_pos + 1, close - m_pos - 1);
    m_pos = close + 1;
    return true;
}

bool HFTokenizer::next(HFToken& token)
{
    token = HFToken();
    const int n = int(m_s.size());
    // Returns false only once the string is used up. Every other call produces one token and moves
    // m_pos forward.
    if (m_pos >= n)
        return false;
    if (m_s[m_pos] != kSlash) {
        int end = m_s.indexOf(kSlash, m_pos);
        if (end < 0)
            end = n;
        token.kind = HFToken::Text;
        token.text = m_s.mid(m_pos, end - m_pos);
        m_pos = end;
        return true;
    }
    auto at = [&](int i) { return i < n ? m_s[i] : QChar(); };
    const QChar c = at(m_pos + 1);
    // A slash at the very end of the string becomes a Skipped token.
    if (c.isNull()) {
        token.kind = HFToken::Skipped;
        m_pos = n;
        return true;
    }
    m_pos += 2;
    // Code letters are matched case-insensitively. An unknown letter skips both the slash and the
    // letter.
    switch (c.toLower().unicode()) {
    case '/':
        token.kind = HFToken::Text;
        token.text = kSlash;
        return true;
    case 'n':
        token.kind = HFToken::NewLine;
        return true;
    case 'l':
        token.kind = HFToken::Left;
        return true;
    case 'c':
        token.kind = HFToken::Center;
        return true;
    case 'r':
        token.kind = HFToken::Right;
        return true;
    case 'p':
        // "/pc" is the page count. A bare "/p" followed by anything else is the page number.
        if (at(m_pos).toLower() == QLatin1Char('c')) {
            ++m_pos;
            token.kind = HFToken::PageCount;
        } else {
            token.kind = HFToken::PageNumber;
        }
        return true;
    case 'f':
        break;
    default:
        token.kind = HFToken::Skipped;
        return true;
    }
    // Font codes: m_pos stands after "/f".
    const QChar k = at(m_pos).toLower();
    const QChar v = at(m_pos + 1);
    if (k == QLatin1Char('n') && v == kQuote) {
        ++m_pos;
        return quoted(HFToken::FontName, HFToken::BadFontName, token);
    }
    if (k == QLatin1Char('z') && v == kQuote) {
        ++m_pos;
        quoted(HFToken::FontSize, HFToken::BadFontSize, token);
        if (token.kind == HFToken::FontSize)
            token.number = token.text.trimmed().toDouble();
        return true;
    }
    if ((k == QLatin1Char('b') || k == QLatin1Char('i') || k == QLatin1Char('u')
         || k == QLatin1Char('k')) && !v.isNull()) {
        token.kind = k == QLatin1Char('b')   ? HFToken::Bold
                     : k == QLatin1Char('i') ? HFToken::Italic
                     : k == QLatin1Char('u') ? HFToken::Underline
                                             : HFToken::Strike;
        // "/fb", "/fi", "/fu" and "/fk" need one more character. Any character other than '0'
        // turns the style on, so "/fb1" and "/fbx" both set bold.
        token.on = v != QLatin1Char('0');
        m_pos += 2;
        return true;
    }
    // "/fsN" stores the current font in slot N, while "/fN" recalls slot N. The check for 's'
    // comes first, so the two cannot clash.
    if (k == QLatin1Char('s') && v.isDigit()) {
        token.kind = HFToken::KeepFont;
        token.slot = v.digitValue();
        m_pos += 2;
        return true;
    }
    if (k.isDigit()) {
        token.kind = HFToken::UseFont;
        token.slot = k.digitValue();
        ++m_pos;
        return true;
    }
    token.kind = HFToken::Skipped;
    // An unknown font code skips its letter as well, unless the string ends there.
    if (!k.isNull())
        ++m_pos;
    return true;
}

QString EscapeHeaderText(const QString& text)
{
    QString out = text;
    // Doubling slashes lets the tokenizer read each "//" back as a single slash. For example,
    // "A/B" becomes "A//B".
    out.replace(kSlash, QStringLiteral("//"));
    return out;
}

QString PrintFontSlots()
{
    QString s;
    for (int i = 0; i < 5; ++i) {
        // Each of the five slots gets a font name, a size and a bold setting, with underline off,
        // and is then stored with "/fs1" to "/fs5". After this prefix, "/f1" to "/f5" recall those
        // fonts.
        s += QStringLiteral("/fn\"굴림체\"/fz\"%1\"").arg(kSlots[i].size);
        s += kSlots[i].bold ? QStringLiteral("/fb1") : QStringLiteral("/fb0");
        s += QStringLiteral("/fu0/fs%1").arg(i + 1);
    }
    return s;
}

QString BuildPageHeader(const QString& title, const QString& headLeft, const QString& headCenter)
{
    // The title is centred in slot 1's font, then comes a blank line, then the left text in slot
    // 2's font and the centre text in slot 4's font, on one line.
    return PrintFontSlots() + QStringLiteral("/f1/c") + EscapeHeaderText(title)
           + QStringLiteral("/n/n/f2/l") + EscapeHeaderText(headLeft) + QStringLiteral("/f4/c")
           + EscapeHeaderText(headCenter) + QStringLiteral("/n");
}

QString BuildPageFooter(bool pageLine, const QString& footText, const QDate& printDate)
{
    QString s;
    if (!footText.isEmpty())
        s = EscapeHeaderText(footText).replace(QStringLiteral("\r\n"), QStringLiteral("/n"));
    if (pageLine)
        s += PrintFontSlots() + QStringLiteral("/n/f3/lPage:/p///pc/f5/r출력일:")
             + printDate.toString(QStringLiteral("yyyy.MM.dd"));
    return s;
}

bool HFFontCodes::apply(const HFToken& t, HFFont& font)
{
    // Only font tokens change the font and return true. All other tokens return false, for the
    // caller to handle.
    switch (t.kind) {
    case HFToken::FontName:
        font.name = t.text;
        return true;
    case HFToken::FontSize:
        if (t.number > 0)
            font.size = t.number;
        return true;
    case HFToken::Bold:
        font.bold = t.on;
        return true;
    case HFToken::Italic:
        font.italic = t.on;
        return true;
    case HFToken::Underline:
        font.underline = t.on;
        return true;
    case HFToken::Strike:
        font.strike = t.on;
        return true;
    case HFToken::KeepFont:
        m_slots[t.slot] = font;
        m_slotSet[t.slot] = true;
        return true;
    case HFToken::UseFont:
        // Recalling a slot that was never stored leaves the current font unchanged.
        if (m_slotSet[t.slot])
            font = m_slots[t.slot];
        return true;
    default:
        return false;
    }
}
