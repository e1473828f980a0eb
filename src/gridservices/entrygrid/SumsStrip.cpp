/*
 * Copies the sums an entry grid keeps in row 1 of its sum columns into row 1 of a strip grid. It
 * does this live through the grid's change signal, or all at once through refresh. followView also
 * makes the strip on screen copy the grid's column widths and hidden columns, and scroll sideways
 * with it.
 */
#include "gridservices/entrygrid/SumsStrip.h"

#include "platform/grid/GridStore.h"
#include "platform/grid/GridView.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>

SumsStrip::SumsStrip(GridStore& grid, GridStore& strip, std::vector<std::pair<int, int>> columns,
                     QObject* parent)
    : QObject(parent), m_grid(grid), m_strip(strip), m_columns(std::move(columns))
{
    // A change outside row 1, or in an unmapped column, is ignored. A grid column paired with
    // several strip columns fills each of them.
    connect(&grid, &GridStore::change, this, [this](int col, int row) {
        if (row != 1)
            return;
        for (const auto& [g, s] : m_columns)
            if (g == col)
                copy(g, s);
    });
}

void SumsStrip::refresh()
{
    // The grid recalculates first, so the copied sums reflect the rows as they are now.
    m_grid.recalc();
    for (const auto& [g, s] : m_columns)
        copy(g, s);
}

void SumsStrip::copy(int gridCol, int stripCol)
{
    // A grid without rows sums nothing: the strip shows no number.
    m_strip.setText(stripCol, 1, m_grid.maxRows() >= 1 ? m_grid.text(gridCol, 1) : QString());
}

void SumsStrip::followWidths()
{
    // Only the columns both grids have are matched; column 0's width is copied too.
    for (int c = 0; c <= std::min(m_grid.maxCols(), m_strip.maxCols()); ++c) {
        // Column 0 is the row header, which the strip shows or not by itself.
        if (c > 0 && m_strip.colHidden(c) != m_grid.colHidden(c))
            m_strip.setColHidden(c, m_grid.colHidden(c));
        // A column hidden in the grid keeps the strip's own width.
        if (!m_grid.colHidden(c) && m_strip.colWidth(c) != m_grid.colWidth(c))
            m_strip.setColWidth(c, m_grid.colWidth(c));
    }
}

void SumsStrip::followView(GridView& gridView, GridView& stripView)
{
    connect(&gridView, &GridView::colWidthChange, this, [this](int, int) { followWidths(); });
    // One-way: scrolling the strip does not move the grid.
    connect(gridView.horizontalScrollBar(), &QScrollBar::valueChanged,
            stripView.horizontalScrollBar(), &QScrollBar::setValue);
    // The strip's Show event reaches eventFilter, which copies the widths again.
    stripView.installEventFilter(this);
    followWidths();
}

bool SumsStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        followWidths();
    return QObject::eventFilter(watched, event);
}
