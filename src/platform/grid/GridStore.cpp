// The sheet: size, values, formulas, tags, search and sort, look, geometry,
// merges and spans, switches, and the active cell. Where cells, rows and
// texts are kept lives in GridCellMemory.cpp and GridTextPool.cpp; reading and
// writing numbers as text in GridNumbers.cpp.
#include "platform/grid/GridStore.h"

#include "platform/grid/GridMemory.h"
#include "platform/grid/GridNumbers.h"

#include <algorithm>
#include <numeric>

namespace {
// recalcCellFormulas stops after this many passes even while results still change, as when
// formulas read each other in a loop.
constexpr int kMaxFormulaPasses = 10;
// Nested column-formula evaluations deeper than this give 0 instead of recursing further.
constexpr int kMaxEvalDepth = 32;

using GridNumbers::roundTo;

bool isNumberType(CellType t)
{
    return t == CellType::Number || t == CellType::Integer;
}

bool textMatches(const QString& cell, const QString& word, int flags)
{
    // Bit 2 of flags looks for the word inside the text; otherwise the whole text must equal it.
    // Both ignore case.
    if (flags & 2)
        return cell.contains(word, Qt::CaseInsensitive);
    return cell.compare(word, Qt::CaseInsensitive) == 0;
}
}

// ---- styles ---------------------------------------------------------------

void CellStyle::takeFrom(const CellStyle& f)
{
    // Only fields whose bit is set in f's mask are copied, so a finer style overrides just what it
    // sets; the number format travels with the Type bit.
    if (f.has(Lock)) lock = f.lock;
    if (f.has(Back)) back = f.back;
    if (f.has(Fore)) fore = f.fore;
    if (f.has(Bold)) bold = f.bold;
    if (f.has(FontSize)) fontSize = f.fontSize;
    if (f.has(Type)) {
        type = f.type;
        number = f.number;
    }
    if (f.has(HAlignF)) hAlign = f.hAlign;
    if (f.has(VAlignF)) vAlign = f.vAlign;
    if (f.has(MaxLength)) maxLength = f.maxLength;
    mask |= f.mask;
}

Qt::Alignment CellLook::alignment() const
{
    Qt::Alignment a;
    switch (hAlign) {
    case HAlign::Left: a = Qt::AlignLeft; break;
    case HAlign::Right: a = Qt::AlignRight; break;
    case HAlign::Center: a = Qt::AlignHCenter; break;
    }
    switch (vAlign) {
    case VAlign::Top: a |= Qt::AlignTop; break;
    case VAlign::Bottom: a |= Qt::AlignBottom; break;
    case VAlign::Center: a |= Qt::AlignVCenter; break;
    }
    return a;
}

bool GridStore::RowExtra::empty() const
{
    return !hasRowStyle && cellStyles.isEmpty() && blockStyle.mask == 0 && tags.isEmpty() && formulas.isEmpty()
           && spans.isEmpty();
}

GridStore::RowExtra& GridStore::Row::ex()
{
    // Extras are made on first need; rows that never get a look, tag, formula or span keep none,
    // and the plain-row fast paths test for that.
    if (!extra)
        extra = std::make_unique<RowExtra>();
    return *extra;
}

// ---- construction -----------------------------------------------------------

GridStore::GridStore(QObject* parent) : QObject(parent)
{
    // A store starts with one header row. m_cols is indexed by column, with entry 0 for the
    // row-header column, and setMaxCols keeps it at maxCols + 1 entries.
    m_header.push_back(newRow());
    m_cols.resize(1);
}

GridStore::~GridStore()
{
    // Rows and text slots are destroyed in place, and then each block is released with its fixed
    // size: kBlock for row blocks and a chunk's bytes for text chunks.
    for (Row* r : m_rows)
        r->~Row();
    for (Row* r : m_header)
        r->~Row();
    for (void* b : m_rowBlocks)
        GridMemory::release(b, GridMemory::kBlock);
    for (uint32_t i = 0; i < m_textCount; ++i)
        textSlot(i).~QString();
    for (QString* chunk : m_textChunks)
        GridMemory::release(chunk, (size_t(1) << kTextChunkBits) * sizeof(QString));
}

void GridStore::addListener(GridListener* l)
{
    // A listener added twice is kept once.
    if (std::find(m_listeners.begin(), m_listeners.end(), l) == m_listeners.end())
        m_listeners.push_back(l);
}

void GridStore::removeListener(GridListener* l)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), l), m_listeners.end());
}

template <class F> void GridStore::notify(F&& f)
{
    // While drawing is off nothing is sent, neither begin nor end callbacks; setReDraw later sends
    // one reset, at which the model rereads its counts.
    if (!m_reDraw) {
        m_pendingReset = true;
        return;
    }
    if (m_listeners.empty())
        return;
    // The list is copied so a listener may add or remove listeners from inside its callback.
    const auto listeners = m_listeners;
    for (GridListener* l : listeners)
        f(l);
}

void GridStore::notifyCells(int c1, int r1, int c2, int r2)
{
    notify([&](GridListener* l) { l->gridCellsChanged(c1, r1, c2, r2); });
}
void GridStore::notifyGeometry()
{
    notify([](GridListener* l) { l->gridGeometryChanged(); });
}
void GridStore::notifyColumnGeometry()
{
    notify([](GridListener* l) { l->gridColumnGeometryChanged(); });
}

void GridStore::notifyHeader()
{
    notify([](GridListener* l) { l->gridHeaderChanged(); });
}
void GridStore::notifyReset()
{
    notify([](GridListener* l) { l->gridReset(); });
}

// ---- addressing -------------------------------------------------------------

int GridStore::headerIndex(int row) const
{
    // Row 0 is header row 0, header-row addresses count up from GridAddr::HeaderRowBase, and any
    // other row number gives -1.
    if (row == 0)
        return 0;
    if (GridAddr::isHeaderRowAddress(row))
        return row - GridAddr::HeaderRowBase;
    return -1;
}

bool GridStore::isHeaderRow(int row) const
{
    const int h = headerIndex(row);
    return h >= 0 && h < colHeaderRows();
}

GridStore::Row* GridStore::rowAt(int row) const
{
    // Rows from 1 up are data rows; every other row goes through the header index.
    if (row >= 1)
        return dataRow(row);
    const int h = headerIndex(row);
    return (h >= 0 && h < colHeaderRows()) ? m_header[size_t(h)] : nullptr;
}

GridStore::Cell* GridStore::cellAt(int col, int row) const
{
    Row* r = rowAt(row);
    // A row's cells grow on first write, so a cell past its stored length gives null and reads as
    // empty.
    if (!r || col < 0 || col > m_maxCols || size_t(col) >= r->cells.size())
        return nullptr;
    return &r->cells[size_t(col)];
}

void GridStore::ensureIndexes() const
{
    // Inserts, removals and sorts only set the dirty flag; each row's index is renumbered here,
    // 1-based, before code that reads Row::index.
    if (!m_indexesDirty)
        return;
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i]->index = int(i) + 1;
    m_indexesDirty = false;
}

// ---- size -------------------------------------------------------------------

void GridStore::setMaxCols(int n)
{
    n = std::max(0, n);
    if (n == m_maxCols)
        return;
    const int old = m_maxCols;
    // Listeners hear the old and new counts before anything moves, and gridColumnsChanged after
    // every change is done.
    notify([&](GridListener* l) { l->gridColumnsAboutToChange(old, n); });
    m_maxCols = n;
    m_cols.resize(size_t(n) + 1);
    if (n < old) {
        auto trim = [this, n](Row* r) {
            // Cells past the new width are released and the row's length is cut, without freeing
            // its memory.
            if (r->cells.size() > size_t(n) + 1) {
                releaseCells(*r, size_t(n) + 1);
                r->cells.n = uint32_t(n) + 1;
            }
        };
        for (Row* r : m_rows)
            trim(r);
        for (Row* r : m_header)
            trim(r);
        // The resize dropped the formulas of the cut columns, so the count of column formulas is
        // taken anew.
        int count = 0;
        for (const Column& c : m_cols)
            count += c.formula ? 1 : 0;
        m_columnFormulaCount = count;
    }
    // The active column moves to the new last column, or to 1 when no column is left.
    if (m_activeCol > n)
        m_activeCol = std::max(n, 1);
    invalidateMerges();
    structureChanged();
    notify([](GridListener* l) { l->gridColumnsChanged(); });
}

void GridStore::forgetRow(Row* r)
{
    // Cell slots are released before the cell memory is given back, and a listed row leaves the
    // formula list.
    releaseCells(*r);
    giveCells(r->cells);
    if (r->extra && r->extra->listed)
        m_formulaRows.erase(std::remove(m_formulaRows.begin(), m_formulaRows.end(), r),
                            m_formulaRows.end());
    deleteRow(r);
}

void GridStore::appendRows(int count)
{
    if (count <= 0)
        return;
    const int old = maxRows();
    notify([&](GridListener* l) { l->gridRowsAboutToBeInserted(old + 1, count); });
    // Rows added one at a time (a report growing as its records come) do
    // not move the whole list each time.
    if (m_rows.capacity() < size_t(old + count))
        m_rows.reserve(std::max(size_t(old + count), m_rows.capacity() * 2));
    // New rows at the end get their indexes directly, so no renumbering is flagged.
    for (int i = 0; i < count; ++i) {
        Row* r = newRow();
        r->index = old + i + 1;
        m_rows.push_back(r);
    }
    notify([&](GridListener* l) { l->gridRowsInserted(old + 1, count); });
}

void GridStore::dropRows(int from, int count)
{
    if (count <= 0)
        return;
    // from is a 0-based index: dropRows(7, 3) removes rows 8..10 and tells listeners from + 1 = 8.
    notify([&](GridListener* l) { l->gridRowsAboutToBeRemoved(from + 1, count); });
    // The free lists take every row and text at once rather than growing.
    m_freeRows.reserve(m_freeRows.size() + size_t(count));
    m_freeTexts.reserve(m_textCount);
    for (int i = 0; i < count; ++i)
        forgetRow(m_rows[size_t(from + i)]);
    m_rows.erase(m_rows.begin() + from, m_rows.begin() + from + count);
    // The rows after the gap shift up, so indexes are renumbered on the next read.
    m_indexesDirty = true;
    notify([&](GridListener* l) { l->gridRowsRemoved(from + 1, count); });
}

void GridStore::dropAllRows()
{
    const int count = maxRows();
    notify([&](GridListener* l) { l->gridRowsAboutToBeRemoved(1, count); });
    // The header rows keep their texts; every other text goes with the pool,
    // emptied in one sweep instead of slot by slot (a report's next query
    // starts with this).
    std::vector<std::pair<Cell*, QString>> kept;
    // Header texts are copied out before the pool is emptied and are kept again at the end in new
    // slots; the header rows themselves are untouched, so the saved cell pointers stay valid.
    for (Row* h : m_header)
        for (size_t c = 0; c < h->cells.size(); ++c)
            if (h->cells[c].kind() == Cell::Text)
                kept.emplace_back(&h->cells[c], textOf(h->cells[c]));
    // Only listed rows that are header rows stay on the formula list; every data row leaves it.
    m_formulaRows.erase(std::remove_if(m_formulaRows.begin(), m_formulaRows.end(),
                                       [this](Row* r) {
                                           return std::find(m_header.begin(), m_header.end(), r)
                                                  == m_header.end();
                                       }),
                        m_formulaRows.end());
    m_freeRows.reserve(m_freeRows.size() + size_t(count));
    // Cells are not released one by one, because the whole text pool is emptied below.
    for (Row* r : m_rows) {
        giveCells(r->cells);
        deleteRow(r);
    }
    m_rows.clear();
    // The slots' memory stays; they are taken again from slot 0 on.
    for (uint32_t i = 0; i < m_textCount; ++i)
        textSlot(i).~QString();
    m_textCount = 0;
    ++m_textGeneration;
    m_freeTexts.clear();
    m_textRefs.clear();
    m_textIndex.clear();
    // The recent-text cache and the formula value lists are emptied together with the pool.
    std::fill(std::begin(m_recentTexts), std::end(m_recentTexts), RecentText());
    m_formulaValues.clear();
    m_freeFormulaValues.clear();
    for (auto& [cell, text] : kept)
        *cell = Cell::boxed(Cell::Text, keepText(text));
    m_indexesDirty = true;
    notify([&](GridListener* l) { l->gridRowsRemoved(1, count); });
}

void GridStore::setMaxRows(int n)
{
    n = std::max(0, n);
    const int old = maxRows();
    if (n == old)
        return;
    // 0 takes the bulk path; shrinking from 10 rows to 7 calls dropRows(7, 3), which removes rows
    // 8..10.
    if (n == 0)
        dropAllRows();
    else if (n < old)
        dropRows(n, old - n);
    else
        appendRows(n - old);
    structureChanged();
}

void GridStore::setColHeaderRows(int n)
{
    // At least one header row is kept.
    n = std::max(1, n);
    while (colHeaderRows() < n)
        m_header.push_back(newRow());
    while (colHeaderRows() > n) {
        releaseCells(*m_header.back());
        giveCells(m_header.back()->cells);
        deleteRow(m_header.back());
        m_header.pop_back();
    }
    notifyHeader();
}

int GridStore::dataRowCnt() const
{
    // Scanning from the bottom, this finds the last row with a number or text in columns
    // 1..maxCols; formula results, empty cells and the row header do not count. If rows 1..5 are
    // filled, it gives 5.
    for (int r = maxRows(); r >= 1; --r) {
        const Row* row = m_rows[size_t(r - 1)];
        const size_t n = std::min(row->cells.size(), size_t(m_maxCols) + 1);
        for (size_t c = 1; c < n; ++c) {
            const Cell& cell = row->cells[c];
            if (cell.kind() == Cell::Number || cell.kind() == Cell::Text)
                return r;
        }
    }
    return 0;
}

void GridStore::insertRows(int row, int count)
{
    if (count <= 0)
        return;
    if (row <= 0) {
        const int h = headerIndex(row);
        // For header rows, h may equal the count, which appends; only the header is repainted.
        if (h < 0 || h > colHeaderRows())
            return;
        for (int i = 0; i < count; ++i)
            m_header.insert(m_header.begin() + h, newRow());
        notifyHeader();
        return;
    }
    const int old = maxRows();
    if (row > old)
        return;
    // At most the rows from row to the end: inserting 5 at row 9 of 10 inserts 2.
    count = std::min(count, old - row + 1);
    notify([&](GridListener* l) { l->gridRowsAboutToBeInserted(row, count); });
    std::vector<Row*> fresh(static_cast<size_t>(count));
    for (Row*& r : fresh)
        r = newRow();
    m_rows.insert(m_rows.begin() + (row - 1), fresh.begin(), fresh.end());
    m_indexesDirty = true;
    notify([&](GridListener* l) { l->gridRowsInserted(row, count); });
    // MaxRows stays: the rows pushed past the end go.
    dropRows(old, count);
    structureChanged();
}

void GridStore::insertRowsBefore(const std::vector<int>& rows)
{
    if (rows.empty())
        return;
    const int old = maxRows();
    std::vector<Row*> merged;
    merged.reserve(m_rows.size() + rows.size());
    size_t next = 0;
    // rows must be ascending. Each value r puts a new row before existing row r, and old + 1
    // appends. With 4 rows and {2, 2, 5}, the order becomes 1, new, new, 2, 3, 4, new, so the grid
    // grows to 7. Values above old + 1 are never reached by the loop, and listeners get a reset
    // rather than insert calls.
    for (int r = 1; r <= old + 1; ++r) {
        while (next < rows.size() && rows[next] <= r) {
            merged.push_back(newRow());
            ++next;
        }
        if (r <= old)
            merged.push_back(m_rows[size_t(r - 1)]);
    }
    m_rows.swap(merged);
    m_indexesDirty = true;
    structureChanged();
    notifyReset();
}

void GridStore::deleteRows(int row, int count)
{
    if (count <= 0)
        return;
    if (row <= 0) {
        const int h = headerIndex(row);
        // When deleting header rows, count is cut to the rows from h on; if every header row went,
        // a fresh one is added.
        if (h < 0 || h >= colHeaderRows())
            return;
        count = std::min(count, colHeaderRows() - h);
        for (int i = 0; i < count; ++i) {
            releaseCells(*m_header[size_t(h)]);
            giveCells(m_header[size_t(h)]->cells);
            deleteRow(m_header[size_t(h)]);
            m_header.erase(m_header.begin() + h);
        }
        if (m_header.empty())
            m_header.push_back(newRow());
        notifyHeader();
        return;
    }
    const int old = maxRows();
    if (row > old)
        return;
    // The row count stays the same: rows row..row + count - 1 go, and as many empty rows are
    // appended.
    count = std::min(count, old - row + 1);
    dropRows(row - 1, count);
    // MaxRows stays: empty rows come in at the end.
    appendRows(count);
    structureChanged();
}

void GridStore::structureChanged()
{
    invalidateMerges();
    // With drawing on, row formulas are worked out at once; with drawing off they wait for the
    // next read or for setReDraw.
    if (!m_formulaRows.empty()) {
        m_formulasDirty = true;
        if (m_reDraw)
            ensureCalculated();
    }
}

// ---- values -----------------------------------------------------------------

const CellStyle* GridStore::plainRowTypeStyle(int col) const
{
    // For a row with no extras, only the column's and the grid's styles can give a type.
    const Column& column = m_cols[size_t(col)];
    if (column.hasStyle && column.style.has(CellStyle::Type))
        return &column.style;
    return m_gridStyle.has(CellStyle::Type) ? &m_gridStyle : nullptr;
}

CellType GridStore::typeAt(int col, int row, NumberFormat* fmt) const
{
    if (row <= 0 || col <= 0) {
        // Header cells hold text, unless a static cell was asked for.
        return CellType::Text;
    }
    const Row* r = dataRow(row);
    const CellStyle* found = nullptr;
    // The type comes from the first level that sets one: the cell's entry, the row style, the
    // column style, then the grid style. If none sets it, the cell is text.
    if (r && r->extra) {
        auto it = r->extra->cellStyles.constFind(col);
        if (it != r->extra->cellStyles.constEnd() && it->has(CellStyle::Type))
            found = &*it;
        else if (r->extra->hasRowStyle && r->extra->rowStyle.has(CellStyle::Type))
            found = &r->extra->rowStyle;
    }
    if (!found) {
        const CellStyle* cs = columnStyle(col);
        if (cs && cs->has(CellStyle::Type))
            found = cs;
        else if (m_gridStyle.has(CellStyle::Type))
            found = &m_gridStyle;
    }
    if (!found)
        return CellType::Text;
    if (fmt)
        *fmt = found->number;
    return found->type;
}

double GridStore::leadingNumber(int col, int row) const
{
    col = resolveCol(col);
    row = resolveRow(row);
    const Row* r = rowAt(row);
    if (!r || col < 0 || col > m_maxCols)
        return 0;
    // dec -1 leaves a value unrounded, since roundTo ignores a negative count; integers round to 0
    // places.
    int dec = -1;
    if (row >= 1 && col >= 1 && !r->extra && !m_cols[size_t(col)].formula) {
        // A plain data row (a sum walk reads these): the type is the column's.
        const CellStyle* style = plainRowTypeStyle(col);
        if (style && isNumberType(style->type))
            dec = style->type == CellType::Integer ? 0 : style->number.decPlaces;
    } else {
        NumberFormat fmt;
        const CellType t = typeAt(col, row, &fmt);
        dec = isNumberType(t) ? (t == CellType::Integer ? 0 : fmt.decPlaces) : -1;
        // A formula result is rounded to the cell's places: 10 / 3 in a 2-place number column
        // reads as 3.33.
        if (row >= 1 && col >= 1 && followsFormula(*r, col))
            return roundTo(number(col, row), dec);
    }
    if (size_t(col) >= r->cells.size())
        return 0;
    const Cell& c = r->cells[size_t(col)];
    switch (c.kind()) {
    case Cell::Number:
    case Cell::Formula:
        return roundTo(cellNumber(c), dec);
    case Cell::Text:
        // Text gives its leading number: "12 pcs" reads as 12, where numberAt gives 0 for it.
        return leadingNumber(QStringView(textOf(c)));
    case Cell::Empty:
        break;
    }
    return 0;
}

bool GridStore::followsFormula(const Row& r, int col) const
{
    // The row's entry wins; a null entry means the cell holds its own value over the column
    // formula.
    if (r.extra) {
        auto it = r.extra->formulas.constFind(col);
        if (it != r.extra->formulas.constEnd())
            return *it != nullptr;
    }
    return col >= 0 && col <= m_maxCols && m_cols[size_t(col)].formula != nullptr;
}

std::shared_ptr<const GridFormula> GridStore::effectiveFormula(const Row& r, int col) const
{
    if (r.extra) {
        auto it = r.extra->formulas.constFind(col);
        if (it != r.extra->formulas.constEnd())
            return *it;
    }
    if (col >= 0 && col <= m_maxCols)
        return m_cols[size_t(col)].formula;
    return nullptr;
}

bool GridStore::hasFormula(int col, int row) const
{
    col = resolveCol(col);
    row = resolveRow(row);
    if (row == GridAddr::All)
        return col >= 1 && col <= m_maxCols && m_cols[size_t(col)].formula != nullptr;
    const Row* r = dataRow(row);
    return r && col >= 1 && col <= m_maxCols && followsFormula(*r, col);
}

double GridStore::evalColumnFormula(const GridFormula& f, int col, int row)
{
    // Past the depth limit a nested evaluation gives 0.
    if (m_evalDepth >= kMaxEvalDepth)
        return 0;
    ++m_evalDepth;
    const double v = f.evaluate(*this, col, row);
    --m_evalDepth;
    return v;
}

double GridStore::numberAt(int col, int row)
{
    const Row* r = dataRow(row);
    if (!r || col < 1 || col > m_maxCols)
        return 0;
    if (r->extra) {
        auto it = r->extra->formulas.constFind(col);
        if (it != r->extra->formulas.constEnd() && *it) {
            // Row formulas read their stored result, calculated first if stale. During a
            // calculation the read is only noted, so recalcCellFormulas runs another pass.
            if (!m_calculating)
                ensureCalculated();
            else
                m_readFormulaCell = true;
            if (size_t(col) >= r->cells.size())
                return 0.0;
            const Cell& c = r->cells[size_t(col)];
            return c.kind() == Cell::Number || c.kind() == Cell::Formula ? cellNumber(c) : 0.0;
        }
        // A null row entry, which marks a cell overriding its column formula, falls through to the
        // stored value. Column formulas are evaluated on every read and never stored.
        if (it == r->extra->formulas.constEnd() && m_cols[size_t(col)].formula)
            return evalColumnFormula(*m_cols[size_t(col)].formula, col, row);
    } else if (m_cols[size_t(col)].formula) {
        return evalColumnFormula(*m_cols[size_t(col)].formula, col, row);
    }
    if (size_t(col) >= r->cells.size())
        return 0;
    const Cell& c = r->cells[size_t(col)];
    switch (c.kind()) {
    case Cell::Number:
    case Cell::Formula:
        return cellNumber(c);
    case Cell::Text: {
        double v = 0;
        // Text must parse whole: "1,234" gives 1234, and "12 pcs" gives 0.
        return parseNumber(textOf(c), v) ? v : 0.0;
    }
    case Cell::Empty:
        break;
    }
    return 0;
}

QString GridStore::formatValue(const Cell& c, int col, int row, bool grouped) const
{
    // A text or an empty cell reads as it is, whatever its type.
    if (c.kind() == Cell::Empty)
        return QString();
    if (c.kind() == Cell::Text)
        return textOf(c);
    NumberFormat fmt;
    const CellType t = typeAt(col, row, &fmt);
    // Integer types show 0 places and number types their format's places. Any other type gets -1,
    // the shortest plain form, so 2.5 in a text column reads "2.5".
    const int dec = isNumberType(t) ? (t == CellType::Integer ? 0 : fmt.decPlaces) : -1;
    const double v = cellNumber(c);
    if (grouped && isNumberType(t) && fmt.showSep)
        return groupedNumber(v, dec);
    // A walk down a column (a key, a search) reads the same number row
    // after row: its text is made once.
    if (m_lastPlain.valid && m_lastPlain.num == v && m_lastPlain.dec == dec
        && std::signbit(m_lastPlain.num) == std::signbit(v))
        return m_lastPlain.text;
    // The cache is a member written from this const method, so it must be mutable; a different
    // value or place count replaces it.
    m_lastPlain = {true, v, dec, plainNumber(v, dec)};
    return m_lastPlain.text;
}

bool GridStore::getText(int col, int row, QString& value) const
{
    col = resolveCol(col);
    row = resolveRow(row);
    // value is cleared first. The result is false only for a row or column out of range; a missing
    // cell gives true with empty text.
    value.clear();
    Row* r = rowAt(row);
    if (!r || col < 0 || col > m_maxCols)
        return false;
    if (row >= 1 && col >= 1) {
        if (followsFormula(*r, col)) {
            // A formula cell is formatted from its computed number, without separators.
            const Cell c = Cell::number(const_cast<GridStore*>(this)->numberAt(col, row));
            value = formatValue(c, col, row, false);
            return true;
        }
    }
    if (size_t(col) < r->cells.size())
        value = formatValue(r->cells[size_t(col)], col, row, false);
    return true;
}

QString GridStore::text(int col, int row) const
{
    QString v;
    getText(col, row, v);
    return v;
}

QString GridStore::displayText(int col, int row) const
{
    col = resolveCol(col);
    row = resolveRow(row);
    Row* r = rowAt(row);
    if (!r || col < 0 || col > m_maxCols)
        return QString();
    // Like getText, but with separators where the format asks for them: 1234.5 in a 2-place column
    // with showSep reads "1,234.50".
    if (row >= 1 && col >= 1 && followsFormula(*r, col)) {
        const Cell c = Cell::number(const_cast<GridStore*>(this)->numberAt(col, row));
        return formatValue(c, col, row, true);
    }
    if (size_t(col) >= r->cells.size())
        return QString();
    return formatValue(r->cells[size_t(col)], col, row, true);
}

QString GridStore::rowHeaderText(int row) const
{
    QString t;
    getText(0, row, t);
    // An empty row header shows the row's number.
    return t.isEmpty() ? QString::number(resolveRow(row)) : t;
}

bool GridStore::isEmptyCell(int col, int row) const
{
    // A formula cell always formats a number, so it never counts as empty.
    return text(col, row).isEmpty();
}

void GridStore::storeValue(Row& r, int col, const Cell& value, bool isDataRow)
{
    // The old value's text slot is released before the new value is set.
    Cell& cell = cellFor(r, col);
    releaseCell(cell);
    cell = value;
    if (!isDataRow || col < 1)
        return;
    // A value takes the place of the cell's formula, and of the column's.
    const bool columnFormula = m_cols[size_t(col)].formula != nullptr;
    if (r.extra) {
        auto it = r.extra->formulas.find(col);
        if (it != r.extra->formulas.end()) {
            // With a column formula the entry becomes null, marking the cell's own value; without
            // one the entry is dropped.
            if (columnFormula)
                *it = nullptr;
            else
                r.extra->formulas.erase(it);
            return;
        }
    }
    // Writing nothing into a cell that follows its column formula leaves it so.
    if (columnFormula && value.kind() != Cell::Empty)
        r.ex().formulas.insert(col, nullptr);
}

void GridStore::writeText(int col, int row, const QString& text)
{
    Row* r = rowAt(row);
    if (!r || col < 0 || col > m_maxCols)
        return;
    Cell v;
    NumberFormat fmt;
    // Header rows always hold text. A number type parses and rounds: "1,234.567" into a 2-place
    // column stores 1234.57, while "abc" leaves the cell empty.
    const CellType t = row >= 1 ? typeAt(col, row, &fmt) : CellType::Text;
    if (isNumberType(t)) {
        double d = 0;
        if (parseNumber(text, d))
            v = Cell::number(roundTo(d, t == CellType::Integer ? 0 : fmt.decPlaces));
    } else if (!text.isEmpty()) {
        // Only non-empty text takes a slot; empty text leaves an empty cell.
        v = Cell::boxed(Cell::Text, keepText(text));
    }
    storeValue(*r, col, v, row >= 1);
}

void GridStore::writeNumber(int col, int row, double d)
{
    Row* r = rowAt(row);
    if (!r || col < 0 || col > m_maxCols)
        return;
    NumberFormat fmt;
    const CellType t = row >= 1 ? typeAt(col, row, &fmt) : CellType::Text;
    // A number in a non-number cell is kept unrounded.
    const Cell v =
        Cell::number(isNumberType(t) ? roundTo(d, t == CellType::Integer ? 0 : fmt.decPlaces) : d);
    storeValue(*r, col, v, row >= 1);
}

// One resolved cell in range. A header cell only repaints the header; a data cell
// recalculates and raises Change for the column-formula cells its write moved (and,
// when the user typed it, for the cell itself first).
template <class W> void GridStore::writeCell(int col, int row, bool byUser, W&& write)
{
    // Header writes only repaint the header, with no recalculation and no change signal.
    if (row <= 0) {
        write();
        notifyHeader();
        return;
    }
    // This row's column-formula results are read before the write, so those the write moves can
    // raise change afterwards.
    const auto before = columnFormulaValues(row, col);
    write();
    valueChanged(col, row);
    if (byUser)
        emit change(col, row);
    raiseColumnFormulaChanges(row, before);
}

void GridStore::setText(int col, int row, const QString& value)
{
    col = resolveCol(col);
    row = resolveRow(row);
    if (col == GridAddr::All || row == GridAddr::All) {
        const int c1 = col == GridAddr::All ? 1 : col, c2 = col == GridAddr::All ? m_maxCols : col;
        const int r1 = row == GridAddr::All ? 1 : row, r2 = row == GridAddr::All ? maxRows() : row;
        // Each cell is written directly: no change signal is raised, and one notification follows
        // the whole range.
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                writeText(c, r, value);
        invalidateMerges();
        if (row == GridAddr::All) {
            structureChanged();
            notifyCells(c1, 1, c2, maxRows());
        } else if (row <= 0) {
            notifyHeader();
        } else {
            valueChanged(c1, row);
        }
        return;
    }
    GridValue v;
    v.kind = GridValue::Text;
    v.text = &value;
    // With drawing off, a plain row is written in place and only a pending reset is noted.
    if (writeWhileNotDrawing(col, row, v))
        return;
    if (!rowAt(row) || col < 0 || col > m_maxCols)
        return;
    writeCell(col, row, false, [&] { writeText(col, row, value); });
}

void GridStore::setText(int col, int row, const QVariant& value)
{
    // A null or invalid variant clears the cell.
    if (value.isNull() || !value.isValid()) {
        setText(col, row, QString());
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Double:
    case QMetaType::Float:
        // Numeric variants go through setValue, so they round by the cell's type instead of being
        // parsed.
        setValue(col, row, value.toDouble());
        return;
    default:
        setText(col, row, value.toString());
    }
}

void GridStore::setValue(int col, int row, double value)
{
    col = resolveCol(col);
    row = resolveRow(row);
    if (col == GridAddr::All || row == GridAddr::All) {
        // A range goes through text: each cell parses the plainly formatted number under its own
        // type.
        setText(col, row, plainNumber(value, -1));
        return;
    }
    GridValue v;
    v.kind = GridValue::Number;
    v.num = value;
    if (writeWhileNotDrawing(col, row, v))
        return;
    if (!rowAt(row) || col < 0 || col > m_maxCols)
        return;
    writeCell(col, row, false, [&] { writeNumber(col, row, value); });
}

GridStore::Cell GridStore::valueCell(const GridValue& v, CellType t, int dec)
{
    // Numbers round only in number cells; text written into a number cell must parse, or the cell
    // stays empty.
    if (v.kind == GridValue::Number)
        return Cell::number(isNumberType(t) ? roundTo(v.num, dec) : v.num);
    if (isNumberType(t)) {
        double d = 0;
        if (parseNumber(*v.text, d))
            return Cell::number(roundTo(d, dec));
    } else if (!v.text->isEmpty()) {
        return Cell::boxed(Cell::Text, keepText(*v.text));
    }
    return Cell();
}

GridStore::PlainColumn GridStore::plainColumn(int col) const
{
    const CellStyle* style = col >= 1 && col <= m_maxCols ? plainRowTypeStyle(col) : nullptr;
    const CellType t = style ? style->type : CellType::Text;
    // With no type set, the column is text, with 2 given as its places.
    return {t, t == CellType::Integer ? 0 : (style ? style->number.decPlaces : 2), isNumberType(t)};
}

void GridStore::writePlainCell(Row& r, int col, const GridValue& v)
{
    const PlainColumn k = plainColumn(col);
    const Cell cell = valueCell(v, k.type, k.dec);
    Cell& at = cellFor(r, col);
    // A replaced text cell gives back its slot.
    if (at.holdsSlot())
        releaseCell(at);
    at = cell;
}

bool GridStore::writeWhileNotDrawing(int col, int row, const GridValue& v)
{
    // This path is taken only with drawing off, no column formulas and a valid column, on a data
    // row with no extras; anything else returns false, leaving the write to the general path.
    if (m_reDraw || m_columnFormulaCount > 0 || col < 1 || col > m_maxCols)
        return false;
    Row* r = dataRow(row);
    if (!r || r->extra)
        return false;
    writePlainCell(*r, col, v);
    invalidateMerges();
    // No change signal is raised; listed formulas go stale, and the reset waits for setReDraw.
    if (!m_formulaRows.empty())
        m_formulasDirty = true;
    m_pendingReset = true;
    return true;
}

void GridStore::setRowValues(int row, int firstCol, const GridValue* values, int count)
{
    row = resolveRow(row);
    Row* r = dataRow(row);
    if (!r)
        return;
    // While formulas are live each write recalculates and raises its own
    // changes: then cell by cell.
    if (m_reDraw && (m_columnFormulaCount > 0 || !m_formulaRows.empty())) {
        for (int i = 0; i < count; ++i) {
            const GridValue& v = values[i];
            if (v.kind == GridValue::Text)
                setText(firstCol + i, row, *v.text);
            else if (v.kind == GridValue::Number)
                setValue(firstCol + i, row, v.num);
        }
        return;
    }
    int c1 = -1, c2 = -1;
    // A row with nothing of its own (no look, tag or formula) in a grid
    // without column formulas, as a fresh report row: its cells are written
    // in place, each column's type read once.
    const int last = std::min(firstCol + count - 1, m_maxCols);
    // Plain-row path: the row grows once, then each cell is written with its column's type,
    // skipping entries marked None.
    if (!r->extra && m_columnFormulaCount == 0 && firstCol >= 1 && last >= firstCol) {
        if (r->cells.size() <= size_t(last))
            cellFor(*r, last);
        for (int col = firstCol; col <= last; ++col) {
            const GridValue& v = values[col - firstCol];
            if (v.kind == GridValue::None)
                continue;
            writePlainCell(*r, col, v);
            if (c1 < 0)
                c1 = col;
            c2 = col;
        }
        if (c1 >= 0) {
            structureChanged();
            notifyCells(c1, row, c2, row);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        const GridValue& v = values[i];
        const int col = firstCol + i;
        if (v.kind == GridValue::None || col < 0 || col > m_maxCols)
            continue;
        if (col == 0) {   // the row header: the general path's rules
            if (v.kind == GridValue::Text)
                writeText(col, row, *v.text);
            else
                writeNumber(col, row, v.num);
        } else {
            NumberFormat fmt;
            const CellType t = typeAt(col, row, &fmt);
            const int dec = t == CellType::Integer ? 0 : fmt.decPlaces;
            // The type is read per cell, and storeValue handles formula entries and overrides.
            storeValue(*r, col, valueCell(v, t, dec), true);
        }
        if (c1 < 0)
            c1 = col;
        c2 = col;
    }
    if (c1 < 0)
        return;
    structureChanged();
    // A column formula may read any cell of the row, so the whole row repaints.
    if (m_columnFormulaCount > 0)
        notifyCells(1, row, m_maxCols, row);
    else
        notifyCells(c1, row, c2, row);
}

bool GridStore::setTextByUser(int col, int row, const QString& value)
{
    Row* r = dataRow(row);
    if (!r || col < 1 || col > m_maxCols)
        return false;
    const CellLook lk = look(col, row);
    // These are the same kinds GridModel::flags keeps from editing.
    if (lk.locked || lk.type == CellType::Static || lk.type == CellType::Button)
        return false;
    QString shown = value;
    if (isNumberType(lk.type)) {
        if (!value.trimmed().isEmpty()) {
            double d = 0;
            // Numbers must parse and lie within the format's min and max.
            if (!parseNumber(value, d) || d < lk.number.min || d > lk.number.max)
                return false;
            shown = plainNumber(d, lk.number.decPlaces);
        } else {
            shown.clear();
        }
    } else if (lk.maxLength > 0 && value.size() > lk.maxLength) {
        return false;
    }
    // Unchanged text counts as success without a write: typing "1.004" into a 2-place cell showing
    // "1.00" compares "1.00" with "1.00" and writes nothing. A formula cell is always written, so
    // typing overrides it.
    if (text(col, row) == shown && !hasFormula(col, row))
        return true;
    writeCell(col, row, true, [&] { writeText(col, row, value); });
    return true;
}

std::vector<std::pair<int, double>> GridStore::columnFormulaValues(int row, int exceptCol)
{
    std::vector<std::pair<int, double>> out;
    // The list is empty while drawing is off or when there are no column formulas, so no change
    // signals are raised then.
    if (m_columnFormulaCount == 0 || !m_reDraw)
        return out;
    const Row* r = dataRow(row);
    if (!r)
        return out;
    for (int c = 1; c <= m_maxCols; ++c) {
        if (c == exceptCol || !m_cols[size_t(c)].formula)
            continue;
        // Cells with a row entry, whether their own formula or an override, do not follow the
        // column formula and are skipped, as is the column written.
        if (r->extra && r->extra->formulas.contains(c))
            continue;
        out.emplace_back(c, numberAt(c, row));
    }
    return out;
}

void GridStore::raiseColumnFormulaChanges(int row, const std::vector<std::pair<int, double>>& before)
{
    if (before.empty())
        return;
    // Results compare as exact doubles, and each column that moved raises change.
    for (const auto& [c, v] : before)
        if (numberAt(c, row) != v)
            emit change(c, row);
}

void GridStore::valueChanged(int col, int row)
{
    // Merges and formulas go stale just as after a change of rows.
    structureChanged();
    if (m_columnFormulaCount > 0)
        notifyCells(1, row, m_maxCols, row);
    else
        notifyCells(col, row, col, row);
}

// ---- formulas ---------------------------------------------------------------

void GridStore::registerFormulaRow(Row* r)
{
    // The listed flag keeps a row on the formula list only once.
    if (!r->ex().listed) {
        r->extra->listed = true;
        m_formulaRows.push_back(r);
    }
}

void GridStore::freezeCell(Row& r, int col)
{
    auto f = effectiveFormula(r, col);
    if (!f)
        return;
    ensureIndexes();
    // The current result, read through numberAt after renumbering, becomes a plain number; with a
    // column formula, a null entry then keeps the cell on that value.
    const double v = numberAt(col, r.index);
    Cell& c = cellFor(r, col);
    releaseCell(c);
    c = Cell::number(v);
    if (m_cols[size_t(col)].formula)
        r.ex().formulas.insert(col, nullptr);
    else if (r.extra)
        r.extra->formulas.remove(col);
}

bool GridStore::setFormula(int col, int row, const QString& formula)
{
    col = resolveCol(col);
    row = resolveRow(row);
    // Formulas go only on data rows or on whole columns.
    if (row <= 0 && row != GridAddr::All)
        return false;
    if (col != GridAddr::All && (col < 1 || col > m_maxCols))
        return false;
    if (row != GridAddr::All && !dataRow(row))
        return false;
    // Pending results are left for the next read: a report setting several
    // total formulas with drawing off has them all worked out once.
    ensureIndexes();
    // Blank text clears; a formula that does not parse returns false and changes nothing.
    const bool clear = formula.trimmed().isEmpty();
    std::shared_ptr<const GridFormula> f;
    if (!clear) {
        f = GridFormula::parse(formula);
        if (!f)
            return false;
    }
    const int c1 = col == GridAddr::All ? 1 : col, c2 = col == GridAddr::All ? m_maxCols : col;
    if (row == GridAddr::All) {
        for (int c = c1; c <= c2; ++c) {
            Column& column = m_cols[size_t(c)];
            if (clear) {
                // The column keeps what its formulas showed, as plain values.
                for (Row* r : m_rows)
                    freezeCell(*r, c);
                // Row formulas in the column go too, overrides included.
                for (Row* r : m_rows)
                    if (r->extra)
                        r->extra->formulas.remove(c);
                if (column.formula)
                    --m_columnFormulaCount;
                column.formula = nullptr;
            } else {
                // A new column formula drops every cell's own value and row entry in that column.
                for (Row* r : m_rows) {
                    if (r->extra)
                        r->extra->formulas.remove(c);
                    if (size_t(c) < r->cells.size())
                        releaseCell(r->cells[size_t(c)]);
                }
                if (!column.formula)
                    ++m_columnFormulaCount;
                column.formula = f;
            }
        }
        // Rows left with no non-null formula leave the list; a listed row always has extras, since
        // registerFormulaRow creates them.
        m_formulaRows.erase(std::remove_if(m_formulaRows.begin(), m_formulaRows.end(),
                                           [](Row* r) {
                                               for (const auto& x : r->extra->formulas)
                                                   if (x)
                                                       return false;
                                               r->extra->listed = false;
                                               return true;
                                           }),
                            m_formulaRows.end());
        structureChanged();
        notifyCells(c1, 1, c2, maxRows());
        return true;
    }
    Row& r = *dataRow(row);
    for (int c = c1; c <= c2; ++c) {
        if (clear) {
            freezeCell(r, c);
        } else {
            r.ex().formulas.insert(c, f);
            // The cell becomes a formula cell at its first evaluation, which
            // therefore raises change even when the result is 0.
            releaseCell(cellFor(r, c));
            registerFormulaRow(&r);
        }
    }
    // Formulas are stale only if some row holds a formula.
    m_formulasDirty = !m_formulaRows.empty();
    invalidateMerges();
    if (m_reDraw)
        ensureCalculated();
    notifyCells(c1, row, c2, row);
    return true;
}

QString GridStore::formula(int col, int row) const
{
    col = resolveCol(col);
    row = resolveRow(row);
    if (col < 1 || col > m_maxCols)
        return QString();
    if (row == GridAddr::All) {
        const auto& f = m_cols[size_t(col)].formula;
        return f ? f->text() : QString();
    }
    const Row* r = dataRow(row);
    if (!r)
        return QString();
    auto f = effectiveFormula(*r, col);
    return f ? f->text() : QString();
}

void GridStore::ensureCalculated() const
{
    if (!m_formulasDirty || m_calculating)
        return;
    const_cast<GridStore*>(this)->recalcCellFormulas();
}

void GridStore::recalc()
{
    m_formulasDirty = true;
    recalcCellFormulas();
}

void GridStore::recalcCellFormulas()
{
    // The flag is cleared first; m_calculating keeps numberAt reads from starting a nested
    // calculation.
    m_formulasDirty = false;
    if (m_formulaRows.empty())
        return;
    ensureIndexes();
    m_calculating = true;
    std::vector<std::pair<int, int>> changed;
    // Each pass evaluates every row formula within the column range and stores changed results.
    // Another pass follows only if something changed and some formula read a formula cell, up to
    // kMaxFormulaPasses.
    for (int pass = 0; pass < kMaxFormulaPasses; ++pass) {
        bool any = false;
        m_readFormulaCell = false;
        for (Row* r : m_formulaRows) {
            if (!r->extra)
                continue;
            for (auto it = r->extra->formulas.cbegin(); it != r->extra->formulas.cend(); ++it) {
                if (!*it || it.key() > m_maxCols)
                    continue;
                const double v = (*it)->evaluate(*this, it.key(), r->index);
                Cell& c = cellFor(*r, it.key());
                // A cell not yet of formula kind counts as changed even when its value matches.
                if (c.kind() != Cell::Formula || cellNumber(c) != v) {
                    any = true;
                    changed.emplace_back(it.key(), r->index);
                    setFormulaResult(c, v);
                }
            }
        }
        // Results that read no formula cell are final after one pass.
        if (!any || !m_readFormulaCell)
            break;
    }
    m_calculating = false;
    if (changed.empty())
        return;
    // A cell changed in several passes is reported once; notifications and change signals come
    // after the calculation, so they carry settled values.
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    invalidateMerges();
    for (const auto& [c, r] : changed) {
        notifyCells(c, r, c, r);
        emit change(c, r);
    }
}

// ---- tags -------------------------------------------------------------------

QString GridStore::cellTag(int col, int row) const
{
    col = resolveCol(col);
    row = resolveRow(row);
    const Row* r = rowAt(row);
    if (!r || !r->extra)
        return QString();
    // A missing tag reads as empty text.
    return r->extra->tags.value(col);
}

void GridStore::setCellTag(int col, int row, const QString& tag)
{
    col = resolveCol(col);
    row = resolveRow(row);
    Row* r = rowAt(row);
    if (!r || col < 0 || col > m_maxCols)
        return;
    // An empty tag removes the entry.
    if (tag.isEmpty()) {
        if (r->extra)
            r->extra->tags.remove(col);
    } else {
        r->ex().tags.insert(col, tag);
    }
}

// ---- search and sort ----------------------------------------------------------

int GridStore::searchRow(int row, int startCol, int endCol, const QString& word, int flags) const
{
    row = resolveRow(row);
    if (!rowAt(row))
        return -1;
    if (endCol < 0 || endCol > m_maxCols)
        endCol = m_maxCols;
    // The search starts after startCol: 3 searches from 4, and -1 from the row header. A negative
    // or too large endCol means the last column. The result is the column found, or -1.
    for (int c = std::max(startCol + 1, 0); c <= endCol; ++c)
        if (textMatches(text(c, row), word, flags))
            return c;
    return -1;
}

int GridStore::searchCol(int col, int startRow, int endRow, const QString& word, int flags) const
{
    col = resolveCol(col);
    if (col < 0 || col > m_maxCols)
        return -1;
    if (endRow < 0 || endRow > maxRows())
        endRow = maxRows();
    // Likewise from startRow + 1, and at least from row 1; the result is the row found, or -1.
    for (int r = std::max(startRow + 1, 1); r <= endRow; ++r)
        if (textMatches(text(col, r), word, flags))
            return r;
    return -1;
}

void GridStore::sortRows(int col, bool ascending)
{
    if (col < 1 || col > m_maxCols)
        return;
    // Only rows up to the last with a number or text are sorted; the empty rows below stay where
    // they are.
    const int n = dataRowCnt();
    if (n < 2)
        return;
    ensureCalculated();
    struct Key {
        bool numeric;
        double num;
        QString text;
    };
    std::vector<Key> keys(static_cast<size_t>(n));
    for (int r = 1; r <= n; ++r) {
        Key& k = keys[size_t(r - 1)];
        const Row* row = m_rows[size_t(r - 1)];
        // A key is numeric for number types, formula cells and number cells, provided its text is
        // not empty; empty cells sort with texts.
        const bool numCell = isNumberType(typeAt(col, r))
                             || followsFormula(*row, col)
                             || (size_t(col) < row->cells.size()
                                 && row->cells[size_t(col)].kind() == Cell::Number);
        k.numeric = numCell && !text(col, r).isEmpty();
        k.num = k.numeric ? number(col, r) : 0;
        k.text = text(col, r);
    }
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // The sort is stable, so equal keys keep their order. Ascending puts numbers before texts;
    // descending reverses this, putting texts first.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Key& x = keys[size_t(a)];
        const Key& y = keys[size_t(b)];
        int cmp;
        if (x.numeric && y.numeric)
            cmp = x.num < y.num ? -1 : (x.num > y.num ? 1 : 0);
        else if (x.numeric != y.numeric)
            cmp = x.numeric ? -1 : 1;   // numbers before texts and empty cells
        else
            cmp = x.text.compare(y.text, Qt::CaseInsensitive);
        return ascending ? cmp < 0 : cmp > 0;
    });
    std::vector<Row*> sorted(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        sorted[size_t(i)] = m_rows[size_t(order[size_t(i)])];
    // Rows move as pointers, taking their cells, styles and formulas with them; indexes are
    // renumbered later, and listeners get a reset.
    std::copy(sorted.begin(), sorted.end(), m_rows.begin());
    m_indexesDirty = true;
    structureChanged();
    notifyReset();
}

// ---- look -------------------------------------------------------------------

const CellStyle* GridStore::columnStyle(int col) const
{
    if (col < 0 || col > m_maxCols || !m_cols[size_t(col)].hasStyle)
        return nullptr;
    return &m_cols[size_t(col)].style;
}

void GridStore::spreadBlockStyle(RowExtra& x)
{
    // The block becomes per-cell entries for its columns, with the cells' own settings winning
    // over the block's, and then the block is cleared.
    if (x.blockStyle.mask == 0)
        return;
    for (int c = x.blockCol1; c <= x.blockCol2; ++c) {
        CellStyle s = x.blockStyle;
        auto it = x.cellStyles.constFind(c);
        if (it != x.cellStyles.constEnd())
            s.takeFrom(*it);
        x.cellStyles.insert(c, s);
    }
    x.blockStyle = CellStyle();
    x.blockCol1 = 0;
    x.blockCol2 = -1;
}

void GridStore::clearFinerStyles(int col, int row, uint32_t bits)
{
    // Before a setting at one level, finer levels lose its bits so that the new setting shows. For
    // the whole grid this clears columns, row styles, blocks and cell entries; for a whole row,
    // its block and cell entries; for a whole column, that column's cell entries in data rows. A
    // single cell clears nothing.
    auto clearIn = [bits](CellStyle& s) { s.mask &= ~bits; };
    auto clearBlock = [&](Row* r) {
        if (r->extra && r->extra->blockStyle.mask != 0) {
            clearIn(r->extra->blockStyle);
            if (r->extra->blockStyle.mask == 0) {
                r->extra->blockCol1 = 0;
                r->extra->blockCol2 = -1;
            }
        }
    };
    auto clearCells = [&](Row* r, int onlyCol) {
        if (!r->extra || r->extra->cellStyles.isEmpty())
            return;
        for (auto it = r->extra->cellStyles.begin(); it != r->extra->cellStyles.end();) {
            if (onlyCol < 0 || it.key() == onlyCol)
                clearIn(*it);
            // Entries left with no bits are removed.
            if (it->mask == 0)
                it = r->extra->cellStyles.erase(it);
            else
                ++it;
        }
    };
    if (col == GridAddr::All && row == GridAddr::All) {
        for (Column& c : m_cols)
            clearIn(c.style);
        for (Row* r : m_rows) {
            if (r->extra)
                clearIn(r->extra->rowStyle);
            clearBlock(r);
            clearCells(r, -1);
        }
        for (Row* r : m_header) {
            if (r->extra)
                clearIn(r->extra->rowStyle);
            clearCells(r, -1);
        }
    } else if (col == GridAddr::All) {
        if (Row* r = rowAt(row)) {
            clearBlock(r);
            clearCells(r, -1);
        }
    } else if (row == GridAddr::All) {
        for (Row* r : m_rows) {
            // One column of a block loses the setting: the block becomes
            // the cells' own entries first.
            if (r->extra && (r->extra->blockStyle.mask & bits) && col >= r->extra->blockCol1
                && col <= r->extra->blockCol2)
                spreadBlockStyle(*r->extra);
            clearCells(r, col);
        }
    }
}

template <class F> void GridStore::applyStyle(int col, int row, uint32_t bits, F&& set)
{
    col = resolveCol(col);
    row = resolveRow(row);
    if (col != GridAddr::All && (col < 0 || col > m_maxCols))
        return;
    if (row != GridAddr::All && !rowAt(row))
        return;
    // Finer settings are cleared first; then the chosen level's style is set and its bit marked.
    clearFinerStyles(col, row, bits);
    if (col == GridAddr::All && row == GridAddr::All) {
        set(m_gridStyle);
        m_gridStyle.mask |= bits;
    } else if (col == GridAddr::All) {
        Row* r = rowAt(row);
        RowExtra& x = r->ex();
        set(x.rowStyle);
        x.rowStyle.mask |= bits;
        x.hasRowStyle = true;
    } else if (row == GridAddr::All) {
        Column& c = m_cols[size_t(col)];
        set(c.style);
        c.style.mask |= bits;
        c.hasStyle = true;
    } else {
        CellStyle& s = rowAt(row)->ex().cellStyles[col];
        set(s);
        s.mask |= bits;
    }
    invalidateMerges();
    // Header rows repaint the header, and font-size and type changes send a reset. Any other
    // setting repaints the cells covered, starting from column 0 for a whole row.
    if (row <= 0 && row != GridAddr::All)
        notifyHeader();
    else if (bits & (CellStyle::FontSize | CellStyle::Type))
        notifyReset();
    else if (row == GridAddr::All)
        notifyCells(col == GridAddr::All ? 0 : col, 1, col == GridAddr::All ? m_maxCols : col,
                    maxRows());
    else
        notifyCells(col == GridAddr::All ? 0 : col, row, col == GridAddr::All ? m_maxCols : col,
                    row);
}

void GridStore::setLock(int col, int row, bool lock)
{
    applyStyle(col, row, CellStyle::Lock, [&](CellStyle& s) { s.lock = lock; });
}
void GridStore::setBackColor(int col, int row, const QColor& c)
{
    applyStyle(col, row, CellStyle::Back, [&](CellStyle& s) { s.back = c.rgb(); });
}
void GridStore::setForeColor(int col, int row, const QColor& c)
{
    applyStyle(col, row, CellStyle::Fore, [&](CellStyle& s) { s.fore = c.rgb(); });
}
void GridStore::setFontBold(int col, int row, bool bold)
{
    applyStyle(col, row, CellStyle::Bold, [&](CellStyle& s) { s.bold = bold; });
}
void GridStore::setFontSize(int col, int row, double points)
{
    applyStyle(col, row, CellStyle::FontSize, [&](CellStyle& s) { s.fontSize = float(points); });
}
void GridStore::setCellType(int col, int row, CellType type)
{
    applyStyle(col, row, CellStyle::Type, [&](CellStyle& s) {
        // Setting the same type again keeps its number format; a new type starts with a default
        // format, and integers get 0 places.
        if (s.type != type || !s.has(CellStyle::Type)) {
            s.type = type;
            s.number = NumberFormat();
            if (type == CellType::Integer)
                s.number.decPlaces = 0;
        }
    });
}
void GridStore::setNumberFormat(int col, int row, const NumberFormat& f)
{
    applyStyle(col, row, CellStyle::Type, [&](CellStyle& s) {
        // Giving a number format makes a non-number cell a Number cell.
        if (!s.has(CellStyle::Type) || !isNumberType(s.type))
            s.type = CellType::Number;
        s.number = f;
        if (s.type == CellType::Integer)
            s.number.decPlaces = 0;
    });
}
void GridStore::setTypeHAlign(int col, int row, HAlign a)
{
    applyStyle(col, row, CellStyle::HAlignF, [&](CellStyle& s) { s.hAlign = a; });
}
void GridStore::setTypeVAlign(int col, int row, VAlign a)
{
    applyStyle(col, row, CellStyle::VAlignF, [&](CellStyle& s) { s.vAlign = a; });
}
void GridStore::setTypeMaxEditLen(int col, int row, int n)
{
    applyStyle(col, row, CellStyle::MaxLength, [&](CellStyle& s) { s.maxLength = n; });
}

template <class F> void GridStore::applyBlockStyle(const GridBlock& b, uint32_t bit, F&& set)
{
    // Columns are clamped to 0..maxCols, and rows that do not exist are skipped.
    const int c1 = std::max(b.col, 0);
    const int c2 = std::min(b.col2, m_maxCols);
    for (int r = b.row; r <= b.row2; ++r) {
        Row* row = rowAt(r);
        if (!row)
            continue;
        // A data row's cells from column 1 on take the setting as one block
        // entry (a total or subtotal row over the whole width) instead of an
        // entry a cell, unless the row already holds a block over other
        // columns.
        if (r >= 1 && c1 >= 1 && c1 <= c2) {
            RowExtra& x = row->ex();
            // A row with no block, or with a block over exactly these columns, takes or extends a
            // block; later settings on the same range add their bits to it.
            if (x.blockStyle.mask == 0 || (x.blockCol1 == c1 && x.blockCol2 == c2)) {
                // The cells' own entries lose the setting the block now writes
                // (an empty hash is left alone: a mutable iterator would
                // allocate it).
                if (!x.cellStyles.isEmpty()) {
                    for (auto it = x.cellStyles.begin(); it != x.cellStyles.end();) {
                        if (it.key() >= c1 && it.key() <= c2)
                            it->mask &= ~bit;
                        if (it->mask == 0)
                            it = x.cellStyles.erase(it);
                        else
                            ++it;
                    }
                }
                set(x.blockStyle);
                x.blockStyle.mask |= bit;
                x.blockCol1 = c1;
                x.blockCol2 = c2;
                continue;
            }
        }
        // Header rows, ranges from column 0, and rows with a block over other columns get an entry
        // per cell.
        for (int c = c1; c <= c2; ++c) {
            CellStyle& s = row->ex().cellStyles[c];
            set(s);
            s.mask |= bit;
        }
    }
    // The repaint covers the block as given, not as clamped.
    notifyCells(b.col, b.row, b.col2, b.row2);
}

void GridStore::setBlockLock(const GridBlock& b, bool lock)
{
    applyBlockStyle(b, CellStyle::Lock, [&](CellStyle& s) { s.lock = lock; });
}

void GridStore::setBlockBackColor(const GridBlock& b, const QColor& color)
{
    applyBlockStyle(b, CellStyle::Back, [&](CellStyle& s) { s.back = color.rgb(); });
}

void GridStore::resolve(int col, int row, CellStyle& out, bool& usedOddEven) const
{
    // The style starts as white on black, then takes the grid, column (data rows only), row, block
    // and cell styles in order, each overriding what it sets. fineMask gathers the bits set below
    // grid level.
    out = CellStyle();
    out.back = qRgb(255, 255, 255);
    out.fore = qRgb(0, 0, 0);
    out.takeFrom(m_gridStyle);
    usedOddEven = false;
    const bool header = row <= 0;
    const Row* r = rowAt(row);
    uint32_t fineMask = 0;
    if (!header) {
        if (const CellStyle* cs = columnStyle(col)) {
            out.takeFrom(*cs);
            fineMask |= cs->mask;
        }
    }
    if (r && r->extra) {
        if (r->extra->hasRowStyle) {
            out.takeFrom(r->extra->rowStyle);
            fineMask |= r->extra->rowStyle.mask;
        }
        const RowExtra& x = *r->extra;
        if (x.blockStyle.mask != 0 && col >= x.blockCol1 && col <= x.blockCol2) {
            out.takeFrom(x.blockStyle);
            fineMask |= x.blockStyle.mask;
        }
        auto it = r->extra->cellStyles.constFind(col);
        if (it != r->extra->cellStyles.constEnd()) {
            out.takeFrom(*it);
            fineMask |= it->mask;
        }
    }
    // Headers return early from this branch, so odd-even colours and number alignment never apply
    // to them.
    if (header || col == 0) {
        // Header cells keep the header colours unless the cell itself sets one.
        uint32_t own = 0;
        if (r && r->extra) {
            auto it = r->extra->cellStyles.constFind(col);
            if (it != r->extra->cellStyles.constEnd())
                own = it->mask;
        }
        if (!(own & CellStyle::Back))
            out.back = m_settings.shadowColor.rgb();
        if (!(own & CellStyle::Fore))
            out.fore = m_settings.shadowText.rgb();
        if (!(own & CellStyle::HAlignF))
            out.hAlign = HAlign::Center;
        if (!(own & CellStyle::VAlignF))
            out.vAlign = VAlign::Center;
        return;
    }
    // Odd-even colours replace only what no column, row, block or cell style set. Row 1 counts as
    // odd, and an invalid colour leaves the colour as it is.
    if (m_settings.oddEven) {
        const bool odd = (row % 2) == 1;
        if (!(fineMask & CellStyle::Back)) {
            const QColor& c = odd ? m_settings.oddBack : m_settings.evenBack;
            if (c.isValid()) {
                out.back = c.rgb();
                usedOddEven = true;
            }
        }
        if (!(fineMask & CellStyle::Fore)) {
            const QColor& c = odd ? m_settings.oddFore : m_settings.evenFore;
            if (c.isValid())
                out.fore = c.rgb();
        }
    }
    // Number types align right unless some level, the grid's included, set an alignment.
    if (isNumberType(out.type) && !(out.mask & CellStyle::HAlignF))
        out.hAlign = HAlign::Right;
}

CellLook GridStore::look(int col, int row) const
{
    col = resolveCol(col);
    row = resolveRow(row);
    CellStyle s;
    bool oddEven = false;
    resolve(col, row, s, oddEven);
    CellLook lk;
    lk.locked = s.lock;
    lk.back = QColor::fromRgb(s.back);
    lk.fore = QColor::fromRgb(s.fore);
    lk.bold = s.bold;
    lk.fontSize = s.fontSize;
    // Header rows always report text.
    lk.type = (row <= 0) ? CellType::Text : s.type;
    lk.number = s.number;
    if (lk.type == CellType::Integer)
        lk.number.decPlaces = 0;
    lk.hAlign = s.hAlign;
    lk.vAlign = s.vAlign;
    lk.maxLength = s.maxLength;
    // negRed turns negative numbers red; number() here reads formula results too.
    if (row >= 1 && col >= 1 && isNumberType(lk.type) && lk.number.negRed
        && number(col, row) < 0)
        lk.fore = QColor(255, 0, 0);
    return lk;
}

double GridStore::fontSize(int col, int row) const
{
    const double s = look(col, row).fontSize;
    // A size of 0 or less means the grid's base size.
    return s > 0 ? s : m_fontSize;
}

void GridStore::setFont(const QString& name, double points)
{
    m_fontName = name;
    // points of 0 or less keep the current size; listeners get a reset.
    if (points > 0)
        m_fontSize = points;
    notifyReset();
}

void GridStore::setOddEvenRowColor(const QColor& oddBack, const QColor& oddFore,
                                   const QColor& evenBack, const QColor& evenFore)
{
    m_settings.oddEven = true;
    m_settings.oddBack = oddBack;
    m_settings.oddFore = oddFore;
    m_settings.evenBack = evenBack;
    m_settings.evenFore = evenFore;
    // The repaint includes the row-header column.
    notifyCells(0, 1, m_maxCols, maxRows());
}

// ---- geometry -----------------------------------------------------------------

double GridStore::rowHeight(int row) const
{
    row = resolveRow(row);
    if (row == GridAddr::All)
        return m_rowHeight;
    const Row* r = rowAt(row);
    // A height below 0 means the default; header rows default to the header height.
    if (!r)
        return row <= 0 ? m_headerRowHeight : m_rowHeight;
    if (r->height >= 0)
        return r->height;
    return row <= 0 ? m_headerRowHeight : m_rowHeight;
}

void GridStore::setRowHeight(int row, double height)
{
    row = resolveRow(row);
    if (height < 0)
        return;
    if (row == GridAddr::All) {
        m_rowHeight = height;
        // Every data row drops its own height, while header rows keep theirs.
        for (Row* r : m_rows)
            r->height = -1;
    } else if (Row* r = rowAt(row)) {
        r->height = float(height);
        // A single data row gets the narrow notification; header rows and the whole grid get a
        // full geometry notification.
        if (row >= 1) {
            notify([row](GridListener* l) { l->gridRowGeometryChanged(row); });
            return;
        }
    } else {
        return;
    }
    notifyGeometry();
}

double GridStore::colWidth(int col) const
{
    col = resolveCol(col);
    if (col == GridAddr::All)
        return m_defaultColWidth;
    // Column 0 gives the row-header width, which is kept apart from m_cols.
    if (col == 0)
        return m_rowHeaderWidth;
    if (col < 0 || col > m_maxCols)
        return m_defaultColWidth;
    const double w = m_cols[size_t(col)].width;
    return w >= 0 ? w : m_defaultColWidth;
}

void GridStore::setColWidth(int col, double width)
{
    col = resolveCol(col);
    if (width < 0)
        return;
    if (col == GridAddr::All) {
        m_defaultColWidth = width;
        // All sets the default and drops every column's own width.
        for (Column& c : m_cols)
            c.width = -1;
    } else if (col == 0) {
        m_rowHeaderWidth = width;
    } else if (col >= 1 && col <= m_maxCols) {
        m_cols[size_t(col)].width = width;
    } else {
        return;
    }
    notifyColumnGeometry();
}

bool GridStore::colHidden(int col) const
{
    col = resolveCol(col);
    // Column 0 hidden means the row headers are off.
    if (col == 0)
        return !m_settings.rowHeadersShow;
    return col >= 1 && col <= m_maxCols && m_cols[size_t(col)].hidden;
}

void GridStore::setColHidden(int col, bool hidden)
{
    col = resolveCol(col);
    if (col == GridAddr::All) {
        // All leaves the row-header column alone.
        for (size_t c = 1; c < m_cols.size(); ++c)
            m_cols[c].hidden = hidden;
    } else if (col >= 1 && col <= m_maxCols) {
        m_cols[size_t(col)].hidden = hidden;
    } else {
        return;
    }
    notifyColumnGeometry();
}

bool GridStore::rowHidden(int row) const
{
    // Only data rows can be hidden.
    const Row* r = dataRow(resolveRow(row));
    return r && r->hidden;
}

void GridStore::setRowHidden(int row, bool hidden)
{
    row = resolveRow(row);
    if (row == GridAddr::All) {
        for (Row* r : m_rows)
            r->hidden = hidden;
    } else if (Row* r = dataRow(row)) {
        r->hidden = hidden;
        notify([row](GridListener* l) { l->gridRowGeometryChanged(row); });
        return;
    } else {
        return;
    }
    notifyGeometry();
}

// ---- merges and spans -----------------------------------------------------------

int GridStore::colMerge(int col) const
{
    col = resolveCol(col);
    // Each column has its own merge mode; 0 or below means no merging.
    return col >= 1 && col <= m_maxCols ? m_cols[size_t(col)].merge : 0;
}

void GridStore::setColMerge(int col, int mode)
{
    col = resolveCol(col);
    if (col == GridAddr::All) {
        for (size_t c = 1; c < m_cols.size(); ++c)
            m_cols[c].merge = mode;
    } else if (col >= 1 && col <= m_maxCols) {
        m_cols[size_t(col)].merge = mode;
    } else {
        return;
    }
    invalidateMerges();
    notifyColumnGeometry();
}

QString GridStore::mergeKey(int col, int row) const
{
    const Row* r = m_rows[size_t(row - 1)];
    // Formula cells and numbers compare by their shown text, text cells by their raw text, and
    // missing cells as empty.
    if (r->extra && r->extra->formulas.contains(col))
        return text(col, row);
    if (m_cols[size_t(col)].formula)
        return text(col, row);
    if (size_t(col) >= r->cells.size())
        return QString();
    const Cell& c = r->cells[size_t(col)];
    if (c.kind() == Cell::Text)
        return textOf(c);
    if (c.kind() == Cell::Empty)
        return QString();
    return text(col, row);
}

bool GridStore::sameMergeKey(int col, int row) const
{
    // Cells are compared as they are held where that decides: one pooled
    // slot is one text, and equal numbers read alike. Anything else (a
    // formula, a number beside a text, numbers that differ but may read
    // alike) compares the texts shown.
    const Row* a = m_rows[size_t(row - 2)];
    const Row* b = m_rows[size_t(row - 1)];
    // Only a column without a formula between rows without extras takes the direct comparison, and
    // there an empty cell on either side never merges.
    if (!m_cols[size_t(col)].formula && !a->extra && !b->extra) {
        const Cell x = size_t(col) < a->cells.size() ? a->cells[size_t(col)] : Cell();
        const Cell y = size_t(col) < b->cells.size() ? b->cells[size_t(col)] : Cell();
        const Cell::Kind kx = x.kind(), ky = y.kind();
        if (kx == Cell::Empty || ky == Cell::Empty)
            return false;
        if (kx == Cell::Text && ky == Cell::Text)
            return x.slot() == y.slot();
        if (kx == Cell::Number && ky == Cell::Number && x.num() == y.num())
            return true;
    }
    const QString key = mergeKey(col, row);
    // Empty texts never join.
    return !key.isEmpty() && key == mergeKey(col, row - 1);
}

void GridStore::buildMerges() const
{
    // Formulas are settled first. Runs are [first, last] row pairs in ascending order, built
    // column by column from left to right so that mode 2 reads the previous column's finished
    // runs. Keys A, A, B, B, B give runs {1, 2} and {3, 5}.
    ensureCalculated();
    const int n = maxRows();
    m_mergeRuns.assign(size_t(m_maxCols) + 1, {});
    for (int col = 1; col <= m_maxCols; ++col) {
        const int mode = m_cols[size_t(col)].merge;
        if (mode <= 0)
            continue;
        // Mode 2 joins rows only inside one run of the column to the left.
        const std::vector<MergeRun>* left = mode == 2 && col > 1 ? &m_mergeRuns[size_t(col - 1)] : nullptr;
        if (mode == 2 && (!left || left->empty()))
            continue;
        size_t l = 0;
        std::vector<MergeRun>& runs = m_mergeRuns[size_t(col)];
        for (int r = 2; r <= n; ++r) {
            if (left) {
                while (l < left->size() && (*left)[l].last < r)
                    ++l;
                // No run of the left column reaches row r, so no later row can join.
                if (l == left->size())
                    break;
                if ((*left)[l].first >= r)   // r - 1 and r not in one run
                    continue;
            }
            if (!sameMergeKey(col, r))
                continue;
            if (!runs.empty() && runs.back().last == r - 1)
                runs.back().last = r;
            else
                runs.push_back({r - 1, r});
        }
        // Runs stay until merges are rebuilt, so their spare capacity is returned.
        runs.shrink_to_fit();
    }
    m_mergeValid = true;
}

std::pair<int, int> GridStore::mergeRange(int col, int row) const
{
    col = resolveCol(col);
    row = resolveRow(row);
    // Outside the grid, or in an unmerged column, a row is its own range.
    if (col < 1 || col > m_maxCols || row < 1 || row > maxRows() || m_cols[size_t(col)].merge <= 0)
        return {row, row};
    if (!m_mergeValid)
        buildMerges();
    const std::vector<MergeRun>& runs = m_mergeRuns[size_t(col)];
    // This finds the first run starting after row; the run before it contains row if it ends at or
    // past it. Runs {1, 2} and {3, 5} with row 4 give {3, 5}.
    auto it = std::upper_bound(runs.begin(), runs.end(), row,
                               [](int r, const MergeRun& run) { return r < run.first; });
    if (it == runs.begin() || std::prev(it)->last < row)
        return {row, row};
    --it;
    return {it->first, it->last};
}

void GridStore::addCellSpan(int col, int row, int numCols, int numRows)
{
    Row* r = dataRow(resolveRow(row));
    col = resolveCol(col);
    if (!r || col < 1 || col > m_maxCols || numCols < 1 || numRows < 1)
        return;
    // A span at the same column replaces the old one.
    r->ex().spans.insert(col, QSize(numCols, numRows));
    notifyGeometry();
}

QSize GridStore::cellSpan(int col, int row) const
{
    const Row* r = dataRow(resolveRow(row));
    if (!r || !r->extra)
        return QSize(1, 1);
    // Rows without extras, and cells without a span, span 1 by 1.
    return r->extra->spans.value(resolveCol(col), QSize(1, 1));
}

std::vector<GridBlock> GridStore::spans() const
{
    std::vector<GridBlock> out;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row* r = m_rows[i];
        if (!r->extra)
            continue;
        for (auto it = r->extra->spans.cbegin(); it != r->extra->spans.cend(); ++it)
            out.push_back({it.key(), int(i) + 1, it->width(), it->height()});
    }
    return out;
}

// ---- switches -------------------------------------------------------------------

void GridStore::setSettings(const GridSettings& s)
{
    m_settings = s;
    // All settings are replaced at once.
    notify([](GridListener* l) { l->gridSettingsChanged(); });
}

// Each generated setter stores one setting and tells listeners the settings changed.
#define GRID_SETTING(setter, field, type)                                    \
    void GridStore::setter(type v)                                           \
    {                                                                        \
        m_settings.field = v;                                                \
        notify([](GridListener* l) { l->gridSettingsChanged(); });           \
    }
GRID_SETTING(setRowHeadersShow, rowHeadersShow, bool)
GRID_SETTING(setOperationMode, operationMode, int)
GRID_SETTING(setSelectBlockOptions, selectBlockOptions, int)
GRID_SETTING(setUserColAction, userColAction, int)
GRID_SETTING(setEditModePermanent, editModePermanent, bool)
GRID_SETTING(setEditModeReplace, editModeReplace, bool)
GRID_SETTING(setSelBackColor, selBackColor, const QColor&)
GRID_SETTING(setGrayAreaBackColor, grayAreaBackColor, const QColor&)
#undef GRID_SETTING

void GridStore::setShadowColors(const QColor& back, const QColor& text)
{
    m_settings.shadowColor = back;
    m_settings.shadowText = text;
    notify([](GridListener* l) { l->gridSettingsChanged(); });
}

// ---- active cell, selection, drawing ----------------------------------------------

void GridStore::setActiveCell(int col, int row)
{
    // 0 is allowed for both, meaning the header row and the row-header column.
    m_activeCol = std::clamp(col, 0, std::max(m_maxCols, 0));
    m_activeRow = std::clamp(row, 0, std::max(maxRows(), 0));
    notify([](GridListener* l) { l->gridActiveCellChanged(); });
}

GridBlock GridStore::selection() const
{
    // In row mode the selection is the active row across its full width.
    if (m_settings.rowMode() && m_activeRow >= 1)
        return {1, m_activeRow, m_maxCols, m_activeRow};
    if (m_selection.isValid())
        return m_selection;
    if (m_activeCol >= 1 && m_activeRow >= 1)
        return {m_activeCol, m_activeRow, m_activeCol, m_activeRow};
    return {};
}

void GridStore::setTopRow(int row)
{
    // The top row is at least row 1.
    m_topRow = std::max(1, row);
    notify([&](GridListener* l) { l->gridTopRowRequested(m_topRow); });
}

void GridStore::setReDraw(bool on)
{
    if (on == m_reDraw)
        return;
    m_reDraw = on;
    if (!on)
        return;
    // Turning drawing on calculates stale formulas, then sends one reset for everything skipped
    // while drawing was off.
    ensureCalculated();
    if (m_pendingReset) {
        m_pendingReset = false;
        notifyReset();
    }
}

void GridStore::refresh()
{
    // A repaint with the layout re-read, keeping the view's place and edits.
    ensureCalculated();
    notifyGeometry();
    // Every cell from the row-header column on is repainted, then the header.
    notifyCells(0, 1, m_maxCols, maxRows());
    notifyHeader();
}
