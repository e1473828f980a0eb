#include "platform/grid/GridHeaderView.h"

#include "platform/grid/GridModel.h"
#include "platform/grid/GridUnits.h"

#include <QPainter>

GridHeaderView::GridHeaderView(Qt::Orientation orientation, GridModel& model, QWidget* parent)
    : QHeaderView(orientation, parent), m_model(model)
{
    setHighlightSections(false);
    setSectionsClickable(true);
}

int GridHeaderView::headerRowPixels(int n) const
{
    const int row = n == 0 ? 0 : GridAddr::headerRow(n);
    return GridUnits::rowHeightToPixels(m_model.store().rowHeight(row), logicalDpiY());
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
    return -1;
}

QSize GridHeaderView::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    if (orientation() == Qt::Horizontal) {
        s.setHeight(headerPixels());
    } else {
        const GridStore& st = m_model.store();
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
    const QString text = (col == 0 && row >= 1) ? st.rowHeaderText(row) : st.text(col, row);
    if (text.isEmpty())
        return;
    p->setPen(lk.fore);
    p->setFont(m_model.cellFont(col, row));
    p->drawText(r.adjusted(2, 0, -2, 0), int(lk.alignment()) | Qt::TextWordWrap, text);
}

void GridHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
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
