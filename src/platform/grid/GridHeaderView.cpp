/*
 * Draws the grid's header sections from cells of the model's store. The horizontal header stacks
 * colHeaderRows store rows above each column, and the vertical header draws column 0 of each row.
 * Header row 0 is store row 0, header row n is GridAddr::headerRow(n), and section i stands for
 * column or row i + 1. sizeHint, headerRowAt and paintSection all add up the same headerRowPixels
 * heights, so the size, hit testing and drawing agree.
 */
#include "platform/grid/GridHeaderView.h"

#include "platform/grid/GridModel.h"
#include "platform/grid/GridUnits.h"
#include "platform/grid/WrappedText.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int kHeaderPadding = 2;   // pixels beside a header's text
}

GridHeaderView::GridHeaderView(Qt::Orientation orientation, GridModel& model, QWidget* parent)
    : QHeaderView(orientation, parent), m_model(model)
{
    setHighlightSections(false);
    setSectionsClickable(true);
}

int GridHeaderView::headerRowPixels(int n) const
{
    const int row = n == 0 ? 0 : GridAddr::headerRow(n);
    const int stored = GridUnits::rowHeightToPixels(m_model.store().rowHeight(row), logicalDpiY());
    // Only the horizontal header grows for wrapped text; the vertical header uses the stored
    // height as it is.
    return orientation() == Qt::Horizontal ? std::max(stored, wrappedRowPixels(row)) : stored;
}

int GridHeaderView::wrappedRowPixels(int row) const
{
    // A header text wider than its column is wrapped on two lines, and the
    // row grows to hold them, so that no header shows cut off.
    const GridStore& st = m_model.store();
    int need = 0;
    // Columns start at 1 and map to section c - 1. The loop stops at whichever is smaller, the
    // store's columns or the header's sections.
    for (int c = 1; c <= std::min(st.maxCols(), count()); ++c) {
        if (isSectionHidden(c - 1))
            continue;
        const QString text = st.text(c, row);
        if (text.isEmpty())
            continue;
        const QFontMetrics fm(m_model.cellFont(c, row));
        // Each overflowing cell needs room for two lines of its own font plus 2 pixels, and the
        // tallest need wins. When nothing overflows the result is 0, so the stored height stands.
        if (fm.horizontalAdvance(text) > sectionSize(c - 1) - 2 * kHeaderPadding)
            need = std::max(need, 2 * fm.height() + 2);
    }
    return need;
}

int GridHeaderView::headerPixels() const
{
    int h = 0;
    for (int n = 0; n < m_model.store().colHeaderRows(); ++n)
        h += headerRowPixels(n);
    return h;
}

int GridHeaderView::headerRowAt(int y) const
{
    int top = 0;
    for (int n = 0; n < m_model.store().colHeaderRows(); ++n) {
        const int h = headerRowPixels(n);
        if (y >= top && y < top + h)
            return n;
        top += h;
    }
    // Returns -1 for a y outside every header row, including one below the last row.
    return -1;
}

QSize GridHeaderView::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    if (orientation() == Qt::Horizontal) {
        s.setHeight(headerPixels());
    } else {
        const GridStore& st = m_model.store();
        // The vertical header is as wide as column 0's stored width, converted with the model's
        // base font.
        s.setWidth(GridUnits::colWidthToPixels(st.colWidth(0), m_model.baseFont(), logicalDpiX()));
    }
    return s;
}

void GridHeaderView::paintCell(QPainter* p, const QRect& r, int col, int row) const
{
    const GridStore& st = m_model.store();
    const CellLook lk = st.look(col, row);
    p->fillRect(r, lk.back);
    p->setPen(st.settings().gridLineColor.darker(130));
    p->drawLine(r.topRight(), r.bottomRight());
    p->drawLine(r.bottomLeft(), r.bottomRight());
    // Row headers (column 0, rows 1 and on) show rowHeaderText rather than the cell's own text.
    const QString text = (col == 0 && row >= 1) ? st.rowHeaderText(row) : st.text(col, row);
    if (text.isEmpty())
        return;
    p->setPen(lk.fore);
    p->setFont(m_model.cellFont(col, row));
    drawWrappedText(*p, r.adjusted(kHeaderPadding, 0, -kHeaderPadding, 0), int(lk.alignment()), text);
}

void GridHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // An invalid rectangle draws nothing, and returning before save() keeps the painter's save and
    // restore balanced.
    if (!rect.isValid())
        return;
    painter->save();
    if (orientation() == Qt::Horizontal) {
        const int col = logicalIndex + 1;
        int top = rect.top();
        for (int n = 0; n < m_model.store().colHeaderRows(); ++n) {
            const int h = headerRowPixels(n);
            paintCell(painter, QRect(rect.left(), top, rect.width(), h), col,
                      n == 0 ? 0 : GridAddr::headerRow(n));
            top += h;
        }
    } else {
        paintCell(painter, rect, 0, logicalIndex + 1);
    }
    painter->restore();
}
