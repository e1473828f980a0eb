#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

// One thing drawn on a page. Geometry is in points from the page's top-left
// corner; fonts carry their size in points.
struct PageItem {
    enum Kind : uint8_t { Fill, Line, Text };
    enum Part : uint8_t { PageHeader, PageFooter, ColumnHeader, RowHeader, Corner, Cell, Frame };
    Kind kind = Text;
    Part part = Cell;
    QRectF rect;        // a line runs from rect.topLeft() to rect.bottomRight()
    QColor color;
    double width = 0;   // line width
    QString text;
    QFont font;
    int flags = 0;      // Qt alignment and text flags
    int col = 0;        // grid column and row of a sheet item; header and
    int row = 0;        // footer texts: line (from 1) in row, part 0-2 in col
};

// One page as a list of things to draw; the preview and the printer draw
// the same list.
struct PageContent {
    int number = 0;     // from 1, in the whole sheet
    int count = 0;      // pages of the sheet
    QSizeF size;        // points
    std::vector<PageItem> items;

    // Header or footer line n (from 1) as "left|centre|right".
    QString headerFooterLine(PageItem::Part part, int line) const;
    int headerFooterLines(PageItem::Part part) const;
    // The text drawn for a cell of the sheet on this page (header rows: row 0
    // or -1000 + n; row headers: col 0), or a null string when not drawn.
    QString cellText(int col, int row) const;
    // Grid rows and columns whose cells are drawn, in order.
    std::vector<int> rows() const;
    std::vector<int> cols() const;

    // Draws on the painter's device from its top-left corner, at the
    // device's resolution (fonts and geometry alike).
    void paint(QPainter& painter) const;
};
