/*
 * readRow fills a caller's array with one HeldValue per column 1..count, holding each cell's text
 * or number. Formula cells give their computed results through numberAt, which may run a pending
 * recalculation. rowHasOwnLook tells whether a row carries a row, cell or block style.
 */
#include "platform/grid/GridStore.h"

// The row-by-row read of the store for writers that walk a whole grid.

void GridStore::readRow(int row, HeldValue* out, int count) const
{
    const Row* r = dataRow(row);
    for (int c = 1; c <= count; ++c) {
        HeldValue& v = out[c - 1];
        // Every entry is reset first, so columns past the grid's width or the row's stored cells
        // come back empty.
        v.kind = HeldValue::Empty;
        v.number = 0;
        v.text.clear();
        if (!r || c > m_maxCols)
            continue;
        if (followsFormula(*r, c)) {
            v.kind = HeldValue::Number;
            v.number = const_cast<GridStore*>(this)->numberAt(c, row);
            continue;
        }
        if (size_t(c) >= r->cells.size())
            continue;
        const Cell& cell = r->cells[size_t(c)];
        switch (cell.kind()) {
        case Cell::Empty: break;
        case Cell::Text:
            v.kind = HeldValue::Text;
            v.text = textOf(cell);
            break;
        case Cell::Number:
        case Cell::Formula:
            v.kind = HeldValue::Number;
            v.number = cellNumber(cell);
            break;
        }
    }
}

bool GridStore::rowHasOwnLook(int row) const
{
    const Row* r = rowAt(row);
    return r && r->extra
           && (r->extra->hasRowStyle || !r->extra->cellStyles.isEmpty()
               || r->extra->blockStyle.mask != 0);
}
