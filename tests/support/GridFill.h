#pragma once

#include "platform/grid/GridStore.h"

#include <QStringList>

// Makes the grid one data row per entry; cells of a row are separated by '|'.
inline void fillRows(GridStore& g, const QStringList& rows)
{
    g.setMaxRows(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split('|');
        for (int c = 0; c < cells.size(); ++c)
            g.setText(c + 1, r + 1, cells[c]);
    }
}

// The texts of one column's data rows, top to bottom.
inline QStringList columnTexts(const GridStore& g, int col)
{
    QStringList out;
    for (int r = 1; r <= g.maxRows(); ++r)
        out << g.text(col, r);
    return out;
}

// The texts of every data row, cells separated by '|' (as fillRows takes
// them), hidden columns included.
inline QStringList rowTexts(const GridStore& g)
{
    QStringList out;
    for (int r = 1; r <= g.maxRows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= g.maxCols(); ++c)
            cells << g.text(c, r);
        out << cells.join('|');
    }
    return out;
}
