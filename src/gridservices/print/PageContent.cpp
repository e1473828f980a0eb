/*
 * Queries and draws a page built as a flat list of items. The query methods scan the items for
 * header and footer texts by part and line, for the text drawn for a sheet cell, and for the rows
 * and columns drawn. paint() replays the items in list order, scaling point geometry to the device
 * by its vertical logical dpi, so later items draw over earlier ones.
 */
#include "gridservices/print/PageContent.h"

#include "platform/grid/WrappedText.h"

#include <QPainter>
#include <algorithm>
#include <set>

QString PageContent::headerFooterLine(PageItem::Part part, int line) const
{
    QString parts[3];
    for (const PageItem& it : items)
        if (it.kind == PageItem::Text && it.part == part && it.row == line && it.col >= 0 && it.col < 3)
            parts[it.col] += it.text;
    return parts[0] + QLatin1Char('|') + parts[1] + QLatin1Char('|') + parts[2];
}

int PageContent::headerFooterLines(PageItem::Part part) const
{
    int n = 0;
    // Items of every kind count here; the highest line number seen is the result, and 0 when the
    // part has no items.
    for (const PageItem& it : items)
        if (it.part == part)
            n = std::max(n, it.row);
    return n;
}

QString PageContent::cellText(int col, int row) const
{
    for (const PageItem& it : items)
        if (it.kind == PageItem::Text && it.col == col && it.row == row
            && (it.part == PageItem::Cell || it.part == PageItem::ColumnHeader
                || it.part == PageItem::RowHeader || it.part == PageItem::Corner))
            return it.text.isNull() ? QStringLiteral("") : it.text;
    return QString();
}

std::vector<int> PageContent::rows() const
{
    // The set sorts the numbers and removes duplicates.
    std::set<int> s;
    for (const PageItem& it : items)
        if (it.part == PageItem::Cell && it.kind == PageItem::Text)
            s.insert(it.row);
    return {s.begin(), s.end()};
}

std::vector<int> PageContent::cols() const
{
    std::set<int> s;
    for (const PageItem& it : items)
        if ((it.part == PageItem::Cell || it.part == PageItem::ColumnHeader) && it.kind == PageItem::Text)
            s.insert(it.col);
    return {s.begin(), s.end()};
}

void PageContent::paint(QPainter& p) const
{
    // Points to device pixels: on a 600 dpi printer k is 600 / 72 ≈ 8.33, on a 72 dpi device it is
    // 1; both axes use the vertical dpi.
    const double k = p.device()->logicalDpiY() / 72.0;
    auto dev = [k](const QRectF& r) {
        return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont current;
    bool haveFont = false;
    for (const PageItem& it : items) {
        switch (it.kind) {
        case PageItem::Fill:
            p.fillRect(dev(it.rect), it.color);
            break;
        case PageItem::Line: {
            QPen pen(it.color);
            // Lines are at least one device pixel wide, so a line of width 0 still shows.
            pen.setWidthF(std::max(it.width * k, 1.0));
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(QPointF(it.rect.left() * k, it.rect.top() * k),
                       QPointF(it.rect.right() * k, it.rect.bottom() * k));
            break;
        }
        case PageItem::Text: {
            if (it.text.isEmpty())
                break;
            // Point sizes become this device's pixels through its dpi.
            if (!haveFont || !(current == it.font)) {
                current = it.font;
                p.setFont(QFont(it.font, p.device()));
                haveFont = true;
            }
            p.setPen(it.color);
            if (it.flags & Qt::TextWordWrap)
                drawWrappedText(p, dev(it.rect), it.flags, it.text);
            else
                p.drawText(dev(it.rect), it.flags, it.text);
            break;
        }
        }
    }
    // Restores the state saved above, so the caller gets back its own pen, font and render hints.
    p.restore();
}
