// Rows written as cells made once per distinct value (a report's fill).
#include "platform/grid/GridStore.h"

#include "platform/grid/GridNumbers.h"

#include <algorithm>

// kKeepCell marks an entry that setRowCells and dropCell pass over; the assertion keeps it nonzero
// so that, as its message says, an empty cell is written and clears its column.
static_assert(GridStore::kKeepCell != 0, "an empty cell is written, not kept");

GridStore::HeldCell GridStore::holdCell(const PlainColumn& col, const GridValue& v)
{
    return valueCell(v, col.type, col.dec).bits();
}

GridStore::HeldCell GridStore::numberCell(const PlainColumn& col, double v)
{
    // Only number columns round: with col.dec 2, 3.14159 is held as 3.14, while a text column
    // holds v unchanged.
    return Cell::number(col.number ? GridNumbers::roundTo(v, col.dec) : v).bits();
}

bool GridStore::heldNumber(HeldCell c, double& out)
{
    const Cell cell = Cell::fromBits(c);
    switch (cell.kind()) {
    case Cell::Empty: out = 0; return true;
    case Cell::Number: out = cell.num(); return true;
    default: return false;
    }
}

void GridStore::dropCell(HeldCell c)
{
    if (c == kKeepCell)
        return;
    Cell cell = Cell::fromBits(c);
    releaseCell(cell);
}

bool GridStore::rowTakesCells(int row) const
{
    const Row* r = dataRow(row);
    // setRowCells writes bits straight in, with no formula entries, overrides or recalculation, so
    // it takes only data rows without extras, in a grid without column formulas, and none while
    // drawing is on with listed formula rows.
    return r && !r->extra && m_columnFormulaCount == 0 && !(m_reDraw && !m_formulaRows.empty());
}

void GridStore::setRowCells(int row, const HeldCell* cells, int count)
{
    if (!rowTakesCells(row))
        return;
    Row& r = *dataRow(row);
    // Entry i goes to column i + 1; entries past the grid's width are ignored, and a count of 0 or
    // less writes nothing.
    const int last = std::min(count, m_maxCols);
    if (last < 1)
        return;
    // A new row (a fill's) has nothing to give back.
    const bool fresh = r.cells.size() == 0;
    if (r.cells.size() <= size_t(last))
        cellFor(r, last);
    Cell* out = r.cells.data;
    int c1 = -1, c2 = -1;
    for (int col = 1; col <= last; ++col) {
        const HeldCell h = cells[col - 1];
        if (h == kKeepCell)
            continue;
        if (!fresh && out[col].holdsSlot())
            releaseCell(out[col]);
        // A text cell's slot gains one reference per row it is written into.
        out[col] = Cell::fromBits(h);
        // A boxed cell's kind stands right above its slot.
        if ((h >> 32) == Cell::Text)
            ++m_textRefs[uint32_t(h)];
        c1 = c1 < 0 ? col : c1;
        c2 = col;
    }
    // Only the span from the first to the last column written is repainted.
    if (c1 >= 0) {
        structureChanged();
        notifyCells(c1, row, c2, row);
    }
}
