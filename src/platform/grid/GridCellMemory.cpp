// Where the sheet's cells and rows are kept: cells in large slabs handed out
// as one array a row, rows in blocks with a free list, and the release of a
// cell's text or formula-result slot.
#include "platform/grid/GridStore.h"

#include "platform/grid/GridMemory.h"

#include <algorithm>
#include <type_traits>

GridStore::CellSlab::~CellSlab()
{
    // Releases exactly the size allocated in takeCells: cap cells of 8 bytes each.
    GridMemory::release(mem, size_t(cap) * sizeof(Cell));
}

GridStore::Row* GridStore::newRow()
{
    void* at = nullptr;
    // Rows freed by deleteRow are reused first. Otherwise rows are carved in order out of
    // kBlock-sized blocks recorded in m_rowBlocks.
    if (!m_freeRows.empty()) {
        at = m_freeRows.back();
        m_freeRows.pop_back();
    } else {
        if (m_rowNext == m_rowEnd) {
            void* block = GridMemory::allocate(GridMemory::kBlock);
            m_rowBlocks.push_back(block);
            m_rowNext = static_cast<Row*>(block);
            m_rowEnd = m_rowNext + GridMemory::kBlock / sizeof(Row);
        }
        at = m_rowNext++;
    }
    // deleteRow runs only the destructor, so the storage returns to the free list and a fresh Row
    // is constructed on it here.
    return new (at) Row;
}

void GridStore::deleteRow(Row* r)
{
    r->~Row();
    m_freeRows.push_back(r);
}

GridStore::CellArray GridStore::takeCells(uint32_t n)
{
    static_assert(sizeof(Cell) == 8 && std::is_trivially_copyable_v<Cell>);
    constexpr uint32_t kSlabCells = uint32_t(GridMemory::kBlock / sizeof(Cell));
    // A new slab is needed when none is current or the current one has fewer than n free cells. A
    // request larger than a block gets a slab of exactly n cells.
    if (!m_slab || m_slab->cap - m_slab->used < n) {
        // An emptied slab is taken again before a new one: its pages are
        // already there, which makes the next query's fill quicker.
        auto spare = std::find_if(m_slabs.begin(), m_slabs.end(), [n](const auto& s) {
            return s->live == 0 && s->cap >= n;
        });
        if (spare != m_slabs.end()) {
            m_slab = spare->get();
            m_slab->used = 0;
        } else {
            auto slab = std::make_unique<CellSlab>();
            slab->cap = std::max(kSlabCells, n);
            slab->mem = GridMemory::allocate(size_t(slab->cap) * sizeof(Cell));
            m_slab = slab.get();
            m_slabs.push_back(std::move(slab));
        }
    }
    CellArray a;
    // Arrays are handed out bump-style from the slab's used mark. live counts arrays, not cells,
    // so a slab empties only when every array taken from it has come back.
    a.data = m_slab->at(m_slab->used);
    a.n = n;
    a.slab = m_slab;
    m_slab->used += n;
    ++m_slab->live;
    for (uint32_t i = 0; i < n; ++i)
        new (a.data + i) Cell();
    return a;
}

void GridStore::giveCells(CellArray& a)
{
    CellSlab* slab = a.slab;
    a = CellArray();
    // A null slab (a row without cells) does nothing, and a slab is rewound only when its last
    // array returns.
    if (!slab || --slab->live > 0)
        return;
    slab->used = 0;
    // Empty slabs are kept for reuse, up to a bound.
    constexpr int kSpareSlabs = 48;
    int spare = 0;
    for (const auto& s : m_slabs)
        spare += s->live == 0 ? 1 : 0;
    // The current slab is never erased, because m_slab still points to it. With 49 empty slabs the
    // freed one is dropped; with 48 it is kept.
    if (spare > kSpareSlabs && slab != m_slab)
        m_slabs.erase(std::find_if(m_slabs.begin(), m_slabs.end(),
                                   [slab](const std::unique_ptr<CellSlab>& s) { return s.get() == slab; }));
}

GridStore::Cell& GridStore::grownCellFor(Row& r, int col)
{
    // The new array is sized so that both col and m_maxCols are valid indices: with m_maxCols 10
    // and col 3 it holds 11 cells.
    CellArray grown = takeCells(uint32_t(std::max(m_maxCols, col)) + 1);
    // Cells are trivially copyable, so the plain copy carries text and formula slots across
    // without releasing them; the old array is then only given back.
    if (r.cells.n > 0)
        std::copy(r.cells.data, r.cells.data + r.cells.n, grown.data);
    giveCells(r.cells);
    r.cells = grown;
    return r.cells[size_t(col)];
}

void GridStore::releaseCell(Cell& c)
{
    // Text is released through releaseText. A formula's slot goes to the free list that
    // setFormulaResult draws from. A number holds no slot, and an empty cell is left as it is.
    switch (c.kind()) {
    case Cell::Text:
        releaseText(c.slot());
        break;
    case Cell::Formula:
        m_freeFormulaValues.push_back(c.slot());
        break;
    case Cell::Empty:
        return;
    case Cell::Number:
        break;
    }
    c = Cell();
}

void GridStore::setFormulaResult(Cell& c, double v)
{
    // A cell that is already a formula keeps its slot and only has its value replaced. Any other
    // cell first drops whatever slot it holds.
    if (c.kind() != Cell::Formula) {
        releaseCell(c);
        uint32_t slot;
        if (!m_freeFormulaValues.empty()) {
            slot = m_freeFormulaValues.back();
            m_freeFormulaValues.pop_back();
        } else {
            slot = uint32_t(m_formulaValues.size());
            m_formulaValues.push_back(0);
        }
        c = Cell::boxed(Cell::Formula, slot);
    }
    m_formulaValues[c.slot()] = v;
}

void GridStore::releaseCells(Row& r, size_t fromCol)
{
    // Only Text and Formula cells hold slots, so the others are skipped. The cells themselves stay
    // in the row.
    for (size_t i = fromCol; i < r.cells.size(); ++i) {
        const Cell::Kind k = r.cells[i].kind();
        if (k == Cell::Text || k == Cell::Formula)
            releaseCell(r.cells[i]);
    }
}
