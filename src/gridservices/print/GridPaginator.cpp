/*
 * Lays a grid out on printed pages as lists of drawing items. The constructor does all the
 * measuring once: it converts margins, column widths and row heights to points, keeps only the
 * rows and columns that are not hidden, and either splits them into bands that fit the printable
 * area or picks one scale that fits the whole sheet on one page. Pages run down first, then
 * across: a page number picks one row band and one column band. page() then builds that page's
 * sheet items, page header and page footer on request, and pageOf() maps a cell back to its page.
 */
#include "gridservices/print/GridPaginator.h"

#include "gridservices/print/HeaderFooterLayout.h"
#include "gridservices/print/PrintFonts.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridUnits.h"

#include <algorithm>

namespace {
constexpr double kGap = 6;          // points between the header, the sheet and the footer
constexpr double kMinArea = 36;     // points: the least room margins leave
constexpr double kTextInset = 1.5;  // points beside a cell's text
constexpr double kGridLine = 0.5;   // points
constexpr double kFrameLine = 1.0;

QColor grey(const QColor& c)
{
    const int g = qGray(c.rgb());
    return QColor(g, g, g);
}

// A filled rectangle item; these go under the grid lines and texts.
PageItem fill(PageItem::Part part, const QRectF& r, const QColor& c)
{
    PageItem it;
    it.kind = PageItem::Fill;
    it.part = part;
    it.rect = r;
    it.color = c;
    return it;
}

// A line item; its two end points are stored as the corners of rect.
PageItem line(PageItem::Part part, QPointF a, QPointF b, const QColor& c, double width)
{
    PageItem it;
    it.kind = PageItem::Line;
    it.part = part;
    it.rect = QRectF(a, b);
    it.color = c;
    it.width = width;
    return it;
}
}

GridPaginator::GridPaginator(const GridStore& grid, const GridPrintSettings& settings,
                             const QPageSize& pageSize, const GridBlock* block)
    : m_grid(grid),
      m_settings(settings),
      m_paper(pageSize.isValid() ? pageSize : QPageSize(QPageSize::A4)),
      m_header(settings.header),
      m_footer(settings.footer)
{
    // Any orientation other than 2 prints portrait. Swapping width and height here means every
    // later measure is already in the turned page.
    m_landscape = settings.orientation == 2;
    m_pageSize = m_paper.size(QPageSize::Point);
    if (m_landscape)
        m_pageSize.transpose();

    // Margins are kept in twips and there are 20 twips to a point, so 720 twips become 36 points.
    const double ml = settings.marginLeft / 20.0, mr = settings.marginRight / 20.0;
    const double mt = settings.marginTop / 20.0, mb = settings.marginBottom / 20.0;
    // A margin sum larger than the page still leaves a printable area of at least kMinArea in each
    // direction.
    m_printable = QRectF(ml, mt, std::max(kMinArea, m_pageSize.width() - ml - mr),
                         std::max(kMinArea, m_pageSize.height() - mt - mb));
    // The sheet starts below the page header, plus a gap only when the header has height. The
    // sheet's bottom is worked out the same way above the footer.
    m_sheetTop = m_printable.top() + m_header.height() + (m_header.height() > 0 ? kGap : 0);
    const double sheetBottom =
        m_printable.bottom() - m_footer.height() - (m_footer.height() > 0 ? kGap : 0);

    // Sizes in points, as the grid shows them on a 96 dpi screen.
    const QFont base = printFont(grid.fontName(), grid.baseFontSize());
    // Converts a grid column width to points: pixels at 96 dpi times 72/96. Column 0 is the
    // row-header column.
    auto colPoints = [&](int c) {
        return GridUnits::colWidthToPixels(grid.colWidth(c), base, 96.0) * 0.75;
    };

    m_showColHeaders = settings.colHeaders && grid.settings().colHeadersShow && grid.colHeaderRows() > 0;
    m_showRowHeaders = settings.rowHeaders && grid.settings().rowHeadersShow;
    if (m_showRowHeaders)
        m_rowHeaderWidth = colPoints(0);

    // The whole grid, or only the requested block clipped to the grid. With useDataMax, rows stop
    // at the last row holding data instead of MaxRows.
    int firstCol = 1, lastCol = grid.maxCols();
    int firstRow = 1, lastRow = settings.useDataMax ? grid.dataRowCnt() : grid.maxRows();
    if (block) {
        firstCol = std::max(firstCol, block->col);
        lastCol = std::min(lastCol, block->col2);
        firstRow = std::max(firstRow, block->row);
        lastRow = std::min(lastRow, block->row2);
    }
    // m_cols and m_colWidths stay index-aligned, so position j in one matches position j in the
    // other. The same holds for m_rows and m_rowHeights.
    for (int c = firstCol; c <= lastCol; ++c)
        if (!grid.colHidden(c)) {
            m_cols.push_back(c);
            m_colWidths.push_back(colPoints(c));
        }
    // Runs after m_cols and m_colWidths are filled, because headerRowPoints measures header texts
    // against those widths. Header row 0 is grid row 0; later rows go through GridAddr::headerRow.
    if (m_showColHeaders)
        for (int n = 0; n < grid.colHeaderRows(); ++n)
            m_headerRowHeights.push_back(headerRowPoints(grid, n == 0 ? 0 : GridAddr::headerRow(n)));
    // The reserve is only a size hint: hidden rows are skipped, so fewer rows may be pushed.
    m_rows.reserve(size_t(std::max(0, lastRow - firstRow + 1)));
    m_rowHeights.reserve(m_rows.capacity());
    for (int r = firstRow; r <= lastRow; ++r)
        if (!grid.rowHidden(r)) {
            m_rows.push_back(r);
            m_rowHeights.push_back(grid.rowHeight(r));
        }
    m_spans = grid.spans();

    // Column-header rows repeat on every page, so their total height is taken out of each page's
    // room for data rows.
    double headerHeight = 0;
    for (double h : m_headerRowHeights)
        headerHeight += h;
    const double roomW = m_printable.width();
    const double roomH = std::max(kMinArea, sheetBottom - m_sheetTop);

    // Fit to page only shrinks. For example, a 600-point-wide sheet in 480 points of room gets
    // scale 0.8, while a sheet smaller than the page keeps scale 1. Every row and column then goes
    // into a single band.
    if (settings.scalingMethod != 0) {
        // The whole sheet on one page, shrunk when it does not fit.
        double w = m_rowHeaderWidth, h = headerHeight;
        for (double x : m_colWidths)
            w += x;
        for (double y : m_rowHeights)
            h += y;
        // A sheet with no width or no height keeps scale 1 and avoids dividing by zero.
        if (w > 0 && h > 0)
            m_scale = std::min({1.0, roomW / w, roomH / h});
        m_colBands = {{0, int(m_cols.size()) - 1}};
        m_rowBands = {{0, int(m_rows.size()) - 1}};
    } else {
        // The row-header column repeats on every page across, so its width is taken from the room
        // for data columns.
        m_colBands = bands(m_colWidths, roomW - m_rowHeaderWidth);
        m_rowBands = bands(m_rowHeights, roomH - headerHeight);
    }
}

// Splits sizes, in order, into runs that each fit in room. For example, sizes {50, 60, 40} with
// room 100 give {0,0} and {1,2}: 50+60 overflows, while 60+40 fits exactly. The 1e-6 tolerance
// lets an exact fit count despite rounding.
std::vector<GridPaginator::Band> GridPaginator::bands(const std::vector<double>& sizes, double room)
{
    std::vector<Band> out;
    // With nothing to print, a single empty band {0,-1} is returned. This keeps pageCount at least
    // 1, and buildSheetItems then draws no cells.
    if (sizes.empty())
        return {{0, -1}};
    Band b{0, -1};
    double used = 0;
    for (int i = 0; i < int(sizes.size()); ++i) {
        // A band takes at least one row or column, however large.
        if (b.last >= b.first && used + sizes[size_t(i)] > room + 1e-6) {
            out.push_back(b);
            b = {i, i - 1};
            used = 0;
        }
        b.last = i;
        used += sizes[size_t(i)];
    }
    out.push_back(b);
    return out;
}

// bandOf finds the last printed item not greater than v, so a hidden row or column falls to the
// printed one before it. A value before the first printed item clamps to index 0, and a value past
// every band goes to the last band.
int GridPaginator::pageOf(int col, int row) const
{
    auto bandOf = [](const std::vector<int>& items, const std::vector<Band>& bands, int v) {
        const auto it = std::upper_bound(items.begin(), items.end(), v);
        const int idx = std::max(0, int(it - items.begin()) - 1);
        for (int b = 0; b < int(bands.size()); ++b)
            if (idx <= bands[size_t(b)].last)
                return b;
        return int(bands.size()) - 1;
    };
    const int rb = bandOf(m_rows, m_rowBands, row);
    const int cb = bandOf(m_cols, m_colBands, col);
    // Pages are numbered down the row bands first. For example, with 3 row bands, a cell in column
    // band 1 and row band 2 is on page 1*3+2+1 = 6.
    return cb * int(m_rowBands.size()) + rb + 1;
}

double GridPaginator::headerRowPoints(const GridStore& grid, int row) const
{
    // A header text wider than its column is wrapped on two lines, and the
    // row grows to hold them, so that no header prints cut off.
    double height = grid.rowHeight(row);
    // Only printed columns are checked, and a header text is measured against its own column's
    // width minus the inset on both sides.
    for (size_t j = 0; j < m_cols.size(); ++j) {
        const int c = m_cols[j];
        const QString text = grid.text(c, row);
        if (text.isEmpty())
            continue;
        const CellLook lk = grid.look(c, row);
        const QFont font = printFont(grid.fontName(), lk.fontSize > 0 ? lk.fontSize : grid.baseFontSize(),
                                     lk.bold);
        if (pointWidth(font, text) > m_colWidths[j] - 2 * kTextInset)
            height = std::max(height, 2 * pointMetrics(font).height() + 2 * kTextInset);
    }
    return height;
}

PageContent GridPaginator::page(int n) const
{
    PageContent pc;
    pc.number = n;
    pc.count = pageCount();
    pc.size = m_pageSize;
    // An out-of-range page still carries its number, the page count and the size, but no items.
    if (n < 1 || n > pc.count)
        return pc;
    const int rows = int(m_rowBands.size());
    // Reverses the numbering in pageOf. For example, with 3 row bands, page 5 takes row band (4 %
    // 3) = 1 and column band 4 / 3 = 1.
    const Band& rb = m_rowBands[size_t((n - 1) % rows)];
    const Band& cb = m_colBands[size_t((n - 1) / rows)];
    // The reserve is an estimate of about four items per cell, counting headers.
    pc.items.reserve(size_t(std::max(0, (rb.last - rb.first + 2) * (cb.last - cb.first + 2) * 4)));
    buildSheetItems(pc, rb, cb);
    // Header and footer are laid at the printable area's top and bottom. They are never scaled,
    // whereas the sheet is laid from m_sheetTop.
    m_header.emitItems(pc.items, PageItem::PageHeader, m_printable.topLeft(), m_printable.width(),
                       n, pc.count);
    m_footer.emitItems(pc.items, PageItem::PageFooter,
                       QPointF(m_printable.left(), m_printable.bottom() - m_footer.height()),
                       m_printable.width(), n, pc.count);
    return pc;
}

void GridPaginator::buildSheetItems(PageContent& pc, const Band& rb, const Band& cb) const
{
    const GridStore& g = m_grid;
    const double s = m_scale;
    const bool color = m_settings.color;
    const int nr = rb.last - rb.first + 1;
    const int nc = cb.last - cb.first + 1;
    // In monochrome, grid lines use a fixed grey and cell fills are left out. Header lines are
    // drawn a shade darker than grid lines.
    const QColor gridLine = color ? g.settings().gridLineColor : QColor(160, 160, 160);
    const QColor headerLine = gridLine.darker(130);
    const QString fontName = g.fontName();
    const double baseSize = g.baseFontSize();

    // Geometry of the page's part of the sheet.
    const double left = m_printable.left();
    const double top = m_sheetTop;
    const double dataLeft = left + m_rowHeaderWidth * s;
    // colX and rowY are running edges with one more entry than cells, so cell j spans colX[j] to
    // colX[j+1]. Every size is multiplied by the scale here, and the left edge starts after the
    // row-header column.
    std::vector<double> colX(size_t(nc) + 1), rowY(size_t(nr) + 1);
    colX[0] = dataLeft;
    for (int j = 0; j < nc; ++j)
        colX[size_t(j) + 1] = colX[size_t(j)] + m_colWidths[size_t(cb.first + j)] * s;
    double headerBottom = top;
    std::vector<double> headerY;
    for (double h : m_headerRowHeights) {
        headerY.push_back(headerBottom);
        headerBottom += h * s;
    }
    rowY[0] = headerBottom;
    for (int i = 0; i < nr; ++i)
        rowY[size_t(i) + 1] = rowY[size_t(i)] + m_rowHeights[size_t(rb.first + i)] * s;
    const double right = colX[size_t(nc)];
    const double bottom = rowY[size_t(nr)];

    // Items are collected in three lists and appended at the end in the order fills, lines, texts.
    // This way shading never covers a line or a text, whatever order the cells were visited in.
    std::vector<PageItem> fills, lines, texts;
    auto fontOf = [&](const CellLook& lk) {
        // Cell fonts are scaled together with the sheet, so text shrinks with fit to page. A size
        // of 0 or less means the grid's base size.
        return printFont(fontName, (lk.fontSize > 0 ? lk.fontSize : baseSize) * s, lk.bold);
    };
    auto addText = [&](PageItem::Part part, const QRectF& r, const QString& text, const CellLook& lk,
                       int flags, int col, int row) {
        if (text.isEmpty())
            return;
        PageItem it;
        it.kind = PageItem::Text;
        it.part = part;
        // The text rectangle is narrowed by the scaled inset on the left and right only.
        it.rect = r.adjusted(kTextInset * s, 0, -kTextInset * s, 0);
        it.color = color ? lk.fore : QColor(Qt::black);
        it.text = text;
        it.font = fontOf(lk);
        it.flags = flags;
        it.col = col;
        it.row = row;
        texts.push_back(std::move(it));
    };
    // Header cells are shaded only when shadows is on. Each one draws only its right and bottom
    // edges; the sheet's top and left lines close the grid.
    auto headerCell = [&](PageItem::Part part, const QRectF& r, int col, int row, const QString& text) {
        const CellLook lk = g.look(col, row);
        if (m_settings.shadows)
            fills.push_back(fill(part, r, color ? lk.back : grey(lk.back)));
        if (m_settings.gridLines) {
            lines.push_back(line(part, r.topRight(), r.bottomRight(), headerLine, kGridLine));
            lines.push_back(line(part, r.bottomLeft(), r.bottomRight(), headerLine, kGridLine));
        }
        addText(part, r, text, lk, int(lk.alignment()) | Qt::TextWordWrap, col, row);
    };

    // Column-header rows, and the corner above the row headers.
    for (size_t n = 0; n < m_headerRowHeights.size(); ++n) {
        // The corner cell uses column 0 of the same header row, so it gets that row's look and
        // text.
        const int hr = n == 0 ? 0 : GridAddr::headerRow(int(n));
        const double y = headerY[n], h = m_headerRowHeights[n] * s;
        if (m_showRowHeaders)
            headerCell(PageItem::Corner, QRectF(left, y, dataLeft - left, h), 0, hr, g.text(0, hr));
        for (int j = 0; j < nc; ++j) {
            const int c = m_cols[size_t(cb.first + j)];
            headerCell(PageItem::ColumnHeader, QRectF(colX[size_t(j)], y, colX[size_t(j) + 1] - colX[size_t(j)], h),
                       c, hr, g.text(c, hr));
        }
    }
    // Row headers: the row's own text, else its number.
    if (m_showRowHeaders)
        for (int i = 0; i < nr; ++i) {
            const int r = m_rows[size_t(rb.first + i)];
            QString t = g.text(0, r);
            if (t.isEmpty())
                t = QString::number(r);
            headerCell(PageItem::RowHeader, QRectF(left, rowY[size_t(i)], dataLeft - left,
                                                   rowY[size_t(i) + 1] - rowY[size_t(i)]),
                       0, r, t);
        }

    // Blocks drawn as one cell: spans, then equal neighbours of merged columns.
    struct Blk {
        int w = 1, h = 1;   // 0: covered by another block
        int col = 0, row = 0;
    };
    // One Blk per visible cell of this page, in row-major order. A plain cell keeps w=h=1 and
    // col=row=0. The top-left cell of a merged block holds its size and its source cell, and the
    // other cells it covers get w=0.
    std::vector<Blk> blk(size_t(std::max(0, nr * nc)));
    auto at = [&](int i, int j) -> Blk& { return blk[size_t(i * nc + j)]; };
    if (nr > 0 && nc > 0) {
        const int firstRow = m_rows[size_t(rb.first)], lastRow = m_rows[size_t(rb.last)];
        const int firstCol = m_cols[size_t(cb.first)], lastCol = m_cols[size_t(cb.last)];
        for (const GridBlock& sp : m_spans) {
            // Here a span's col2 and row2 are counts, not last indices: a span at column 3 with
            // col2 = 2 covers columns 3 and 4.
            const int c1 = sp.col, c2 = sp.col + sp.col2 - 1;
            const int r1 = sp.row, r2 = sp.row + sp.row2 - 1;
            if (c2 < firstCol || c1 > lastCol || r2 < firstRow || r1 > lastRow)
                continue;
            // The span is clipped to the rows and columns printed on this page, skipping hidden
            // ones. A span that is partly off the page still draws from its own first cell's value
            // and look on each page it reaches.
            int j0 = -1, j1 = -1, i0 = -1, i1 = -1;
            for (int j = 0; j < nc; ++j) {
                const int c = m_cols[size_t(cb.first + j)];
                if (c >= c1 && c <= c2) {
                    if (j0 < 0)
                        j0 = j;
                    j1 = j;
                }
            }
            for (int i = 0; i < nr; ++i) {
                const int r = m_rows[size_t(rb.first + i)];
                if (r >= r1 && r <= r2) {
                    if (i0 < 0)
                        i0 = i;
                    i1 = i;
                }
            }
            if (j0 < 0 || i0 < 0)
                continue;
            for (int i = i0; i <= i1; ++i)
                for (int j = j0; j <= j1; ++j)
                    at(i, j).w = 0;
            // The top-left visible cell holds the block, so w and h count page cells, not grid
            // cells.
            at(i0, j0) = {j1 - j0 + 1, i1 - i0 + 1, sp.col, sp.row};
        }
        for (int j = 0; j < nc; ++j) {
            const int c = m_cols[size_t(cb.first + j)];
            if (g.colMerge(c) <= 0)
                continue;
            for (int i = 0; i < nr;) {
                // Only plain cells can start a merge run. Cells already inside a span, or already
                // covered, are passed over.
                if (at(i, j).w != 1 || at(i, j).h != 1 || at(i, j).col != 0) {
                    ++i;
                    continue;
                }
                // Extends the run down while the next printed row is still inside this cell's
                // merge range and is plain. The block shows the range's first row, which may lie
                // on an earlier page. For example, with a range of rows 5..7 and a page starting
                // at row 6, rows 6 and 7 become one block shown from row 5.
                const auto [first, last] = g.mergeRange(c, m_rows[size_t(rb.first + i)]);
                int k = i;
                while (k + 1 < nr && m_rows[size_t(rb.first + k + 1)] <= last
                       && at(k + 1, j).w == 1 && at(k + 1, j).col == 0)
                    ++k;
                if (k > i) {
                    for (int x = i + 1; x <= k; ++x)
                        at(x, j).w = 0;
                    at(i, j) = {1, k - i + 1, c, first};
                }
                i = k + 1;
            }
        }
    }

    const QColor white(255, 255, 255);
    for (int i = 0; i < nr; ++i) {
        for (int j = 0; j < nc; ++j) {
            const Blk& b = at(i, j);
            if (b.w == 0)
                continue;
            // A block shows its first cell's value and look; it is known on
            // this page by the cell at its top left.
            const int atCol = m_cols[size_t(cb.first + j)], atRow = m_rows[size_t(rb.first + i)];
            // A block shows the value and look of its source cell. Plain cells use their own
            // address.
            const int c = b.col ? b.col : atCol;
            const int r = b.row ? b.row : atRow;
            const QRectF rect(QPointF(colX[size_t(j)], rowY[size_t(i)]),
                              QPointF(colX[size_t(j + b.w)], rowY[size_t(i + b.h)]));
            const CellLook lk = g.look(c, r);
            // White backgrounds are not filled, so a page of plain cells adds no fill items.
            if (color && lk.back != white)
                fills.push_back(fill(PageItem::Cell, rect, lk.back));
            if (m_settings.gridLines) {
                lines.push_back(line(PageItem::Cell, rect.topRight(), rect.bottomRight(), gridLine, kGridLine));
                lines.push_back(line(PageItem::Cell, rect.bottomLeft(), rect.bottomRight(), gridLine, kGridLine));
            }
            QString text = g.displayText(c, r);
            // A number too wide for its cell prints as "###", never cut off.
            if ((lk.type == CellType::Number || lk.type == CellType::Integer) && !text.isEmpty()
                && pointWidth(fontOf(lk), text) > rect.width() - 2 * kTextInset * s)
                text = QStringLiteral("###");
            // The text item is tagged with the top-left page cell, not the source cell. This keeps
            // a block that repeats across pages tied to where it is drawn.
            addText(PageItem::Cell, rect, text, lk, int(lk.alignment()), atCol, atRow);
        }
    }

    // The sheet rectangle runs from the row-header column and the top header row to the last data
    // edge.
    const QRectF sheet(QPointF(left, top), QPointF(right, bottom));
    if (m_settings.gridLines && sheet.width() > 0 && sheet.height() > 0) {
        lines.push_back(line(PageItem::Cell, sheet.topLeft(), sheet.topRight(), gridLine, kGridLine));
        lines.push_back(line(PageItem::Cell, sheet.topLeft(), sheet.bottomLeft(), gridLine, kGridLine));
    }
    auto& out = pc.items;
    out.insert(out.end(), std::make_move_iterator(fills.begin()), std::make_move_iterator(fills.end()));
    out.insert(out.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    out.insert(out.end(), std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
    // The frame is appended after the texts, so it is drawn over everything else on the sheet.
    if (m_settings.border && sheet.width() > 0 && sheet.height() > 0) {
        const QColor black(0, 0, 0);
        out.push_back(line(PageItem::Frame, sheet.topLeft(), sheet.topRight(), black, kFrameLine));
        out.push_back(line(PageItem::Frame, sheet.topRight(), sheet.bottomRight(), black, kFrameLine));
        out.push_back(line(PageItem::Frame, sheet.bottomRight(), sheet.bottomLeft(), black, kFrameLine));
        out.push_back(line(PageItem::Frame, sheet.bottomLeft(), sheet.topLeft(), black, kFrameLine));
    }
}
