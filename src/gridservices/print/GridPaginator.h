#pragma once

#include "gridservices/print/GridPrintSettings.h"
#include "gridservices/print/HeaderFooterLayout.h"
#include "gridservices/print/PageContent.h"

#include <QPageSize>
#include <QRectF>
#include <vector>

class GridStore;

// Turns a grid into pages under its print settings: margins, orientation,
// fit to page (shrink only), column-header rows on every page, row headers on
// every page across, grid lines, border, colour, header shading, hidden rows
// and columns left out, merged and spanned cells drawn as one, pages down
// then across, and the page header and footer. The page count is known as
// soon as the paginator exists; a page is built only when asked for.
class GridPaginator {
public:
    // block: only those cells (a cell-range print); null for the whole sheet.
    GridPaginator(const GridStore& grid, const GridPrintSettings& settings,
                  const QPageSize& pageSize = QPageSize(QPageSize::A4),
                  const GridBlock* block = nullptr);

    int pageCount() const { return int(m_rowBands.size() * m_colBands.size()); }
    // The page in points, turned for the orientation.
    QSizeF pageSize() const { return m_pageSize; }
    QPageSize paperSize() const { return m_paper; }
    bool landscape() const { return m_landscape; }
    // The sheet's scale: 1, or less under fit to page.
    double scale() const { return m_scale; }

    // Page n, from 1; an empty page outside 1..pageCount().
    PageContent page(int n) const;
    // The page holding the cell (a hidden row or column counts as the one
    // before it that prints).
    int pageOf(int col, int row) const;

private:
    // The height of a column-header row in points, grown for wrapped texts.
    double headerRowPoints(const GridStore& grid, int row) const;
    struct Band {
        int first = 0;   // index into m_rows or m_cols
        int last = 0;
    };
    void buildSheetItems(PageContent& pc, const Band& rb, const Band& cb) const;
    static std::vector<Band> bands(const std::vector<double>& sizes, double room);

    const GridStore& m_grid;
    GridPrintSettings m_settings;
    QPageSize m_paper;
    bool m_landscape = false;
    QSizeF m_pageSize;
    QRectF m_printable;
    HeaderFooterLayout m_header;
    HeaderFooterLayout m_footer;
    double m_sheetTop = 0;
    double m_scale = 1;

    bool m_showColHeaders = false;
    bool m_showRowHeaders = false;
    double m_rowHeaderWidth = 0;                // points, before scaling
    std::vector<double> m_headerRowHeights;     // points
    std::vector<int> m_rows;                    // grid rows that print
    std::vector<double> m_rowHeights;
    std::vector<int> m_cols;                    // grid columns that print
    std::vector<double> m_colWidths;
    std::vector<GridBlock> m_spans;             // (col, row, cols, rows)
    std::vector<Band> m_rowBands;
    std::vector<Band> m_colBands;
};
