/*
 * Turns a page header or footer code string into nine lines of three aligned cells, each with a
 * text and a font, and back into a code string. read() walks the tokenizer: font codes change a
 * running reader font, each alignment code stamps that font onto the cell it selects, and text and
 * page fields are appended to the current cell. write() emits each non-empty cell through
 * cellCode() with its full font and alignment, and ends every line with "/n". The line count that
 * read() records lets write() keep trailing empty lines.
 */
#include "gridservices/print/HeaderFooterDocument.h"

#include "gridservices/print/HeaderFooterCodes.h"

#include <algorithm>
#include <cmath>

namespace {
// Maps an editor column to a cell index: 1 or less to left (0), 2 and 3 to centre (1), 4 and above
// to right (2), so 3 lands on centre and 5 on right.
int partOf(int col)
{
    return col <= 1 ? 0 : col <= 3 ? 1 : 2;
}
}

// Rows outside 1..9 are clamped to the nearest edge row rather than rejected, so row 0 reads row 1
// and row 12 reads row 9.
HFCell& HeaderFooterDocument::cell(int row, int col)
{
    return m_cells[std::clamp(row, 1, kLines) - 1][partOf(col)];
}

const HFCell& HeaderFooterDocument::cell(int row, int col) const
{
    return m_cells[std::clamp(row, 1, kLines) - 1][partOf(col)];
}

// Only texts count: a cell whose font differs from the default but holds no text is still empty.
bool HeaderFooterDocument::isEmpty() const
{
    for (const auto& line : m_cells)
        for (const HFCell& c : line)
            if (!c.text.isEmpty())
                return false;
    return true;
}

QString HeaderFooterDocument::read(const QString& code)
{
    // Every reading starts from plain cells and the printing's default font,
    // so that what was read prints as the string did.
    for (auto& line : m_cells)
        for (HFCell& c : line)
            c = HFCell();
    // The reader font also restarts at the default, so font codes of an earlier string never carry
    // over.
    m_reader = HFFont();
    m_linesRead = 0;
    m_truncated = false;
    if (code.isEmpty())
        return QString();

    HFFontCodes fonts;
    int row = 1;
    int col = 1;
    bool endedWithNewLine = false;
    // Hands out the cell at the current row and column, or null once the string has passed line
    // nine; anything placed after that point is dropped and the document marks itself truncated.
    auto current = [&]() -> HFCell* {
        if (row > kLines) {
            m_truncated = true;
            return nullptr;
        }
        return &cell(row, col);
    };

    HFTokenizer tok(code);
    HFToken t;
    QString error;
    // Reading stops at the first malformed font code, and the cells filled before it stay as read.
    while (error.isEmpty() && tok.next(t)) {
        endedWithNewLine = false;
        // Sizes are taken here before HFFontCodes sees them and are rounded to the nearest point,
        // so /fz"10.6" gives 11; a zero or negative size leaves the size unchanged.
        if (t.kind == HFToken::FontSize) {
            // The editor keeps whole points.
            if (t.number > 0)
                m_reader.size = std::round(t.number);
            continue;
        }
        if (fonts.apply(t, m_reader))
            continue;
        switch (t.kind) {
        case HFToken::Text:
            if (HFCell* c = current())
                c->text += t.text;
            break;
        case HFToken::NewLine:
            ++row;
            endedWithNewLine = true;
            break;
        case HFToken::Left:
        case HFToken::Center:
        case HFToken::Right:
            // Only an alignment code gives a cell its font: the cell takes the reader font as it
            // stands at this code, and text added to that cell later keeps that font.
            col = t.kind == HFToken::Left ? 1 : t.kind == HFToken::Center ? 3 : 5;
            if (HFCell* c = current())
                c->font = m_reader;
            break;
        case HFToken::PageNumber:
            if (HFCell* c = current())
                c->text += kPageNumberText;
            break;
        case HFToken::PageCount:
            if (HFCell* c = current())
                c->text += kPageCountText;
            break;
        case HFToken::Skipped:
        default:   // the font codes, taken above
            break;
        case HFToken::BadFontName:
            error = QStringLiteral("Error parsing FONT NAME");
            break;
        case HFToken::BadFontSize:
            error = QStringLiteral("Error parsing FONT SIZE");
            break;
        }
    }
    // A closing "/n" ends the last line rather than starting one.
    m_linesRead = std::min(kLines, endedWithNewLine ? row - 1 : row);
    return error;
}

// Writes every font attribute before the alignment code, so a cell's text prints in its own font
// whatever the previously written cell left behind.
QString HeaderFooterDocument::cellCode(const HFCell& c, int col)
{
    auto flag = [](const char* code, bool on) {
        return QLatin1String(code) + (on ? QLatin1Char('1') : QLatin1Char('0'));
    };
    QString s = QStringLiteral("/fn\"%1\"/fz\"%2\"").arg(c.font.name, QString::number(c.font.size));
    s += flag("/fb", c.font.bold);
    s += flag("/fi", c.font.italic);
    s += flag("/fu", c.font.underline);
    s += flag("/fk", c.font.strike);
    s += col <= 1 ? QStringLiteral("/l") : col <= 3 ? QStringLiteral("/c") : QStringLiteral("/r");
    // Slashes are doubled before the page fields become codes, so the "/p" and "/pc" inserted next
    // stay single.
    QString text = EscapeHeaderText(c.text);
    text.replace(kPageNumberText, QStringLiteral("/p"));
    text.replace(kPageCountText, QStringLiteral("/pc"));
    return s + text;
}

QString HeaderFooterDocument::write() const
{
    // last becomes the lowest row holding any text; with no text anywhere the result is empty,
    // even when lines were read.
    int last = 0;
    for (int r = 1; r <= kLines; ++r)
        for (int col : {1, 3, 5})
            if (!cell(r, col).text.isEmpty())
                last = r;
    if (last == 0)
        return QString();
    // The empty lines of the string read stay, so that the page keeps its
    // spacing.
    last = std::max(last, m_linesRead);
    QString s;
    for (int r = 1; r <= last; ++r) {
        for (int col : {1, 3, 5})
            if (!cell(r, col).text.isEmpty())
                s += cellCode(cell(r, col), col);
        // Each row, empty or not, ends with /n, so the rows keep their positions through a round
        // trip.
        s += QStringLiteral("/n");
    }
    return s;
}
