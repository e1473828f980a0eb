/*
 * Lays out a header or footer code string for printing and measures it in points. The constructor
 * reads the tokens into lines of three parts, each a list of runs of text or page fields tagged
 * with the font in force, then gives each line an ascent and a height taken from its tallest runs.
 * emitItems() later turns those runs into positioned text items for one page and fills in the page
 * number and count. All measuring goes through one fixed 720 dpi image, so widths and heights come
 * out the same for the screen and for any printer.
 */
#include "gridservices/print/HeaderFooterLayout.h"

#include "gridservices/print/HeaderFooterCodes.h"
#include "gridservices/print/PrintFonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>

namespace {
// Fonts are measured on an image of 720 dpi and scaled to points, so that
// a measure does not depend on the screen.
constexpr double kRefDpi = 720.0;

const QImage& refDevice()
{
    // Built once on first use; 720 dpi is 720 / 0.0254 ≈ 28346.5 dots per metre, which int() of
    // the value plus 0.5 rounds to 28346.
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dpm = int(kRefDpi / 0.0254 + 0.5);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return img;
}

QFont printFontOf(const HFFont& f)
{
    return printFont(f.name, f.size, f.bold, f.italic, f.underline, f.strike);
}
}

PointMetrics pointMetrics(const QFont& font)
{
    const QFontMetricsF fm(font, &refDevice());
    // At 720 dpi one device pixel is a tenth of a point, so an ascent of 120 pixels becomes 12 pt.
    const double k = 72.0 / kRefDpi;
    return {fm.ascent() * k, fm.descent() * k};
}

double pointWidth(const QFont& font, const QString& text)
{
    return QFontMetricsF(font, &refDevice()).horizontalAdvance(text) * 72.0 / kRefDpi;
}

QFont HeaderFooterLayout::defaultFont()
{
    return printFontOf(HFFont());
}

HeaderFooterLayout::HeaderFooterLayout(const QString& code)
{
    // An empty string yields no lines and a height of zero.
    if (code.isEmpty())
        return;
    HFFont font;
    HFFontCodes fonts;
    int part = 0;
    bool endedWithNewLine = false;
    // A first line exists to add to even before any /n.
    m_lines.emplace_back();
    HFTokenizer tok(code);
    HFToken t;
    bool stop = false;
    while (!stop && tok.next(t)) {
        endedWithNewLine = false;
        if (fonts.apply(t, font))
            continue;
        switch (t.kind) {
        case HFToken::Text:
            // Empty texts make no run, so a line holding only empty texts counts as empty.
            if (!t.text.isEmpty())
                m_lines.back().parts[part].push_back({Run::Text, t.text, printFontOf(font)});
            break;
        case HFToken::NewLine:
            m_lines.emplace_back();
            endedWithNewLine = true;
            break;
        case HFToken::Left:
            part = 0;
            break;
        case HFToken::Center:
            part = 1;
            break;
        case HFToken::Right:
            part = 2;
            break;
        case HFToken::PageNumber:
            m_lines.back().parts[part].push_back({Run::Page, QString(), printFontOf(font)});
            break;
        case HFToken::PageCount:
            m_lines.back().parts[part].push_back({Run::PageCount, QString(), printFontOf(font)});
            break;
        case HFToken::BadFontName:
        case HFToken::BadFontSize:
            stop = true;   // the rest of the string cannot be read
            break;
        case HFToken::Skipped:
        default:   // the font codes, taken above
            break;
        }
    }
    // A closing "/n" ends the last line; it does not start an empty one.
    if (endedWithNewLine && m_lines.size() > 1)
        m_lines.pop_back();

    // A line with no runs still takes the default font's height, so blank lines between texts keep
    // their spacing.
    const PointMetrics empty = pointMetrics(defaultFont());
    for (Line& line : m_lines) {
        double ascent = 0, descent = 0;
        bool any = false;
        // The line's ascent and descent are the largest over all its runs in all three parts, so
        // mixed sizes share one baseline with room above and below.
        for (const auto& runs : line.parts)
            for (const Run& r : runs) {
                const PointMetrics m = pointMetrics(r.font);
                ascent = std::max(ascent, m.ascent);
                descent = std::max(descent, m.descent);
                any = true;
            }
        if (!any) {
            ascent = empty.ascent;
            descent = empty.descent;
        }
        line.ascent = ascent;
        line.height = ascent + descent;
        // The block's height is the plain sum of its line heights.
        m_height += line.height;
    }
}

void HeaderFooterLayout::emitItems(std::vector<PageItem>& out, PageItem::Part part,
                                   const QPointF& topLeft, double width, int page,
                                   int pageCount) const
{
    double y = topLeft.y();
    int lineNo = 0;
    for (const Line& line : m_lines) {
        ++lineNo;
        for (int p = 0; p < 3; ++p) {
            const auto& runs = line.parts[p];
            if (runs.empty())
                continue;
            // Each run's text is fixed and measured first, because centring and right alignment
            // need the part's total width before any run is placed.
            std::vector<std::pair<QString, double>> texts;
            double total = 0;
            for (const Run& r : runs) {
                const QString s = r.kind == Run::Page        ? QString::number(page)
                                  : r.kind == Run::PageCount ? QString::number(pageCount)
                                                             : r.text;
                const double w = pointWidth(r.font, s);
                texts.emplace_back(s, w);
                total += w;
            }
            // Example: with width 500 and runs totalling 120, a centred part starts 190 points
            // from the left edge and a right part starts at 380.
            double x = p == 0   ? topLeft.x()
                       : p == 1 ? topLeft.x() + (width - total) / 2
                                : topLeft.x() + width - total;
            for (size_t i = 0; i < runs.size(); ++i) {
                const PointMetrics m = pointMetrics(runs[i].font);
                PageItem it;
                it.kind = PageItem::Text;
                it.part = part;
                // Runs of one line share the baseline.
                it.rect = QRectF(x, y + line.ascent - m.ascent, texts[i].second + 1, m.height());
                it.color = Qt::black;
                it.text = texts[i].first;
                it.font = runs[i].font;
                it.flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine;
                // col holds the part (0 to 2) and row the line number from 1, which
                // PageContent::headerFooterLine() reads back.
                it.col = p;
                it.row = lineNo;
                out.push_back(std::move(it));
                // Runs of one part follow one another at their measured widths.
                x += texts[i].second;
            }
        }
        y += line.height;
    }
}
