/*
 * Turns query records into grid rows, column by column, following the report definition's columns.
 * ColumnWriter resolves each column's field names once into slots and reads a record's raw values
 * into m_values. It then writes the row in one of two ways: as plain values, with texts shared
 * through textFor, or, when the grid row takes cells, as held cells made once per distinct value
 * through cellFor and given back by dropCells. The helpers in the anonymous namespace turn a raw
 * value into comparable bytes, so repeats are found without building text. PlainRowsFill drives
 * the writer over every record in order, one grid row each.
 */
#include "reports/engine/ReportFill.h"

#include "core/text/TextHelpers.h"
#include "platform/grid/GridStore.h"
#include "reports/engine/ReportWeekdays.h"

#include <QDate>

#include <algorithm>
#include <cstring>

namespace report {

namespace {
using Raw = QueryResult::RawValue;

// How many different texts a column keeps to share.
constexpr size_t kSeenTexts = 4096;

// Matches case-insensitively and returns the first match. An empty name or no match gives -1,
// which the writers' at() helpers later read as Null.
int fieldIndex(const QStringList& columns, const QString& name)
{
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A value as the text a database cell shows ("" for Null).
QString plainText(const Raw& v)
{
    // Type 1 prints its integer, type 2 its real with 15 significant digits (2.5 reads "2.5"), and
    // type 3 its UTF-8 bytes. Any other type gives an empty text.
    switch (v.type) {
    case 1: return QString::number(v.integer);
    case 2: return QString::number(v.real, 'g', 15);
    case 3: return QString::fromUtf8(v.bytes, v.size);
    default: return QString();
    }
}

// The bytes that decide a computed text, to tell when it repeats.
void appendKey(std::string& key, const Raw& v)
{
    // The type byte goes first, so the same payload bytes under another type never give an equal
    // key.
    key.push_back(char(v.type));
    switch (v.type) {
    case 1: key.append(reinterpret_cast<const char*>(&v.integer), sizeof v.integer); break;
    case 2: key.append(reinterpret_cast<const char*>(&v.real), sizeof v.real); break;
    case 3:
    case 4: key.append(v.bytes, size_t(v.size)); break;
    default: break;
    }
}

// Whether key is what appendKey makes of v.
bool sameKey(const std::string& key, const Raw& v)
{
    // Reads the layout appendKey writes (type byte, then payload) and compares in place, so a
    // repeat is told without copying the value. An empty key never matches.
    if (key.empty() || static_cast<unsigned char>(key[0]) != unsigned(v.type))
        return false;
    switch (v.type) {
    case 1: return key.size() == 1 + sizeof v.integer && std::memcmp(key.data() + 1, &v.integer, sizeof v.integer) == 0;
    case 2: return key.size() == 1 + sizeof v.real && std::memcmp(key.data() + 1, &v.real, sizeof v.real) == 0;
    case 3:
    case 4: return key.size() == 1 + size_t(v.size) && std::memcmp(key.data() + 1, v.bytes, size_t(v.size)) == 0;
    default: return key.size() == 1;
    }
}

QString computedText(ColumnSource source, const Raw& a, const Raw& b)
{
    switch (source) {
    case ColumnSource::WeekdayOfDate: {
        // Only a text that QDate reads as an ISO date gives a weekday; anything else gives an
        // empty text.
        const QDate d = QDate::fromString(plainText(a), Qt::ISODate);
        return d.isValid() ? GetWeekdayText(d, true) : QString();
    }
    case ColumnSource::WeekdayName:
        // A float is cut to its whole part before naming the weekday; other types read the integer
        // member.
        return WeekdayName(int(a.type == QueryResult::RawValue::Float ? a.real : a.integer), false);
    case ColumnSource::CodeAndName:
        return plainText(a) + u' ' + plainText(b);
    case ColumnSource::TwoDigits:
        if (a.isNull())
            return QString();
        // Truncates the number toward zero and pads it to two digits with a leading zero: 7.9
        // gives "07", 12 gives "12", and 123 stays "123".
        return QStringLiteral("%1").arg(qint64(a.toDouble()), 2, 10, QLatin1Char('0'));
    case ColumnSource::Field:
        return plainText(a);
    case ColumnSource::Nothing:
    case ColumnSource::Computed:
        break;
    }
    return QString();
}
}

ColumnWriter::ColumnWriter(const ReportDefinition& def, const QueryResult& rows)
    : ColumnWriter(def, rows.columns)
{
    m_rows = &rows;
}

ColumnWriter::ColumnWriter(const ReportDefinition& def, const QStringList& columns)
{
    // highest tracks the largest resolved field index, so that m_values holds just enough raw
    // values. Fields at indexes 0 and 5 size it to 6; with no resolved field it stays -1 and the
    // vector is empty.
    int highest = -1;
    for (int c = 0; c < def.columns.size(); ++c) {
        const ReportColumn& col = def.columns[c];
        if (col.source == ColumnSource::Nothing || col.source == ColumnSource::Computed)
            continue;
        Slot s;
        // Slots carry 1-based grid columns; col - 1 indexes the per-row buffers m_cells and
        // m_rowCells.
        s.col = c + 1;
        s.source = col.source;
        s.number = col.isNumber();
        s.field = fieldIndex(columns, col.field);
        s.field2 = fieldIndex(columns, col.field2);
        highest = std::max({highest, s.field, s.field2});
        m_slots.push_back(std::move(s));
    }
    m_values.resize(size_t(highest + 1));
    m_cells.resize(size_t(def.columns.size()));
    // Every column starts as kKeepCell, the value writeCells also gives a Null field. Columns
    // without a slot are never touched afterwards and keep it for every row.
    m_rowCells.resize(size_t(def.columns.size()), GridStore::kKeepCell);
}

ColumnWriter::~ColumnWriter()
{
    dropCells();
}

void ColumnWriter::dropCells()
{
    if (!m_grid)
        return;
    // Cells are given back only while the grid's held-cells generation still equals the one
    // recorded at bind. Otherwise the handles are only forgotten.
    const bool held = m_grid->heldCellsGeneration() == m_generation;
    for (Slot& s : m_slots) {
        if (held) {
            for (const auto& [key, cell] : s.cells)
                m_grid->dropCell(cell);
            // A last cell that is also in cells was dropped by the loop above, so only an owned
            // one is dropped here.
            if (s.hasLastCell && s.lastCellOwned)
                m_grid->dropCell(s.lastCell);
        }
        s.cells.clear();
        s.hasLastCell = s.lastCellOwned = false;
    }
    m_grid = nullptr;
}

void ColumnWriter::bind(GridStore& grid)
{
    // Binding the same grid in the same generation keeps every cached cell. A different grid or a
    // new generation drops the old cells first and reads each slot's column kind again.
    if (m_grid == &grid && grid.heldCellsGeneration() == m_generation)
        return;
    dropCells();
    m_grid = &grid;
    m_generation = grid.heldCellsGeneration();
    for (Slot& s : m_slots)
        s.kind = grid.plainColumn(s.col);
}

GridStore::HeldCell ColumnWriter::cellFor(Slot& s, const Raw& a, const Raw& b)
{
    // Most cells repeat the one above them: told without making the key.
    if (s.hasLastCell && s.field2 < 0 && sameKey(s.lastCellKey, a))
        return s.lastCell;
    std::string& key = m_key;
    key.clear();
    appendKey(key, a);
    if (s.field2 >= 0)
        appendKey(key, b);
    if (s.hasLastCell && key == s.lastCellKey)
        return s.lastCell;
    // An owned last cell is in no map, so it is given back when replaced. A mapped one stays held
    // until dropCells.
    if (s.hasLastCell && s.lastCellOwned)
        m_grid->dropCell(s.lastCell);
    s.hasLastCell = true;
    s.lastCellOwned = false;
    if (const auto found = s.cells.find(key); found != s.cells.end()) {
        s.lastCell = found->second;
    } else {
        // A plain text field is decoded straight from its bytes, without going through
        // computedText.
        const QString text = s.source == ColumnSource::Field && a.type == Raw::Text
                                 ? QString::fromUtf8(a.bytes, a.size)
                                 : computedText(s.source, a, b);
        s.lastCell = m_grid->holdCell(s.kind, GridValue{GridValue::Text, 0, &text});
        // Past kSeenTexts distinct values the map stops growing. The new cell is then owned by
        // lastCell alone and is dropped at the next different value.
        if (s.cells.size() < kSeenTexts)
            s.cells.emplace(key, s.lastCell);
        else
            s.lastCellOwned = true;
    }
    // The swap leaves the old last key in m_key as scratch for the next call, so the key string's
    // buffer is reused rather than made again on every row.
    s.lastCellKey.swap(key);
    return s.lastCell;
}

void ColumnWriter::writeCells(int gridRow)
{
    static const Raw null;
    // A slot with no resolved field reads a shared Null value.
    auto at = [&](int i) -> const Raw& { return i >= 0 ? m_values[size_t(i)] : null; };
    for (Slot& s : m_slots) {
        const Raw& v = at(s.field);
        GridStore::HeldCell& cell = m_rowCells[size_t(s.col - 1)];
        if (s.source == ColumnSource::Field) {
            // A Null field becomes kKeepCell, and a number column holding an integer or float
            // becomes a number cell. Everything else, computed sources included, goes through the
            // shared text cells.
            if (v.isNull()) {
                cell = GridStore::kKeepCell;
                continue;
            }
            if (s.number && (v.type == Raw::Integer || v.type == Raw::Float)) {
                cell = GridStore::numberCell(s.kind, v.toDouble());
                continue;
            }
        }
        cell = cellFor(s, v, at(s.field2));
    }
    m_grid->setRowCells(gridRow, m_rowCells.data(), int(m_rowCells.size()));
}

QVariant ColumnWriter::value(int record, const QString& field) const
{
    // Only a writer made from a whole QueryResult has m_rows; the columns-only writer always
    // answers Null.
    const int i = m_rows ? fieldIndex(m_rows->columns, field) : -1;
    return i < 0 ? QVariant() : m_rows->value(record, i);
}

const QString& ColumnWriter::textFor(Slot& s, const Raw& a, const Raw& b)
{
    // Compare the deciding bytes with the last ones without building a key
    // for the common case of a plain text field.
    if (s.source == ColumnSource::Field && a.type == QueryResult::RawValue::Text) {
        // For a plain text field, lastKey holds the raw bytes alone, with no type byte in front.
        if (s.hasLast && s.lastKey.size() == size_t(a.size)
            && std::memcmp(s.lastKey.data(), a.bytes, size_t(a.size)) == 0)
            return s.lastText;
        s.lastKey.assign(a.bytes, size_t(a.size));
        s.hasLast = true;
        // A name that came before (a stop, a driver) shares the text made then.
        const auto seen = s.seen.find(s.lastKey);
        if (seen != s.seen.end()) {
            s.lastText = seen->second;
            return s.lastText;
        }
        // After kSeenTexts distinct texts, new ones are still made but no longer remembered.
        s.lastText = QString::fromUtf8(a.bytes, a.size);
        if (s.seen.size() < kSeenTexts)
            s.seen.emplace(s.lastKey, s.lastText);
        return s.lastText;
    }
    std::string& key = m_key;
    key.clear();
    appendKey(key, a);
    if (s.field2 >= 0)
        appendKey(key, b);
    // A computed text is remembered only for the value just before: a run of equal keys reuses
    // lastText, and any change computes it again.
    if (!s.hasLast || key != s.lastKey) {
        s.lastKey.swap(key);
        s.lastText = computedText(s.source, a, b);
        s.hasLast = true;
    }
    // The reference points into the slot and stays valid until that slot's next textFor call.
    // writeValues relies on this when it stores the pointer in m_cells for setRowValues.
    return s.lastText;
}

void ColumnWriter::write(GridStore& grid, int record, int gridRow)
{
    // Needs the QueryResult constructor, since m_rows is null otherwise.
    m_rows->readRawRow(record, m_values.data(), int(m_values.size()));
    writeValues(grid, gridRow);
}

void ColumnWriter::read(const RowView& row)
{
    row.readRawRow(m_values.data(), int(m_values.size()));
    // With no watched fields no key is built, and keyRepeats keeps its last value (false after
    // watchKey).
    if (m_keyFields.empty())
        return;
    m_keyBytes.clear();
    for (int f : m_keyFields)
        appendKey(m_keyBytes, m_values[size_t(f)]);
    // The first record after watchKey never repeats. After the swap, m_lastKeyBytes holds this
    // record's key for the next read.
    m_keyRepeats = m_hasKey && m_keyBytes == m_lastKeyBytes;
    m_keyBytes.swap(m_lastKeyBytes);
    m_hasKey = true;
}

void ColumnWriter::writeRead(GridStore& grid, int gridRow)
{
    writeValues(grid, gridRow);
}

bool ColumnWriter::lastNumber(int col, double& out) const
{
    // Answers only for a row written as cells. col is 1-based, and a column outside the row
    // answers false.
    return m_lastAsCells && col >= 1 && size_t(col) <= m_rowCells.size()
           && GridStore::heldNumber(m_rowCells[size_t(col - 1)], out);
}

void ColumnWriter::watchKey(const std::vector<int>& cols)
{
    m_keyFields.clear();
    for (const Slot& s : m_slots) {
        if (std::find(cols.begin(), cols.end(), s.col) == cols.end())
            continue;
        // Both fields of a two-field column are watched, so a change in either one ends the
        // repeat.
        for (int f : {s.field, s.field2})
            if (f >= 0)
                m_keyFields.push_back(f);
    }
    m_hasKey = m_keyRepeats = false;
}

void ColumnWriter::writeValues(GridStore& grid, int gridRow)
{
    // This is asked again for every row, so one writer may write some rows as cells and others as
    // values.
    m_lastAsCells = grid.rowTakesCells(gridRow);
    if (m_lastAsCells) {
        bind(grid);
        writeCells(gridRow);
        return;
    }
    static const Raw null;
    auto at = [&](int i) -> const Raw& { return i >= 0 ? m_values[size_t(i)] : null; };
    // Resetting on each row clears the previous row's values; columns without a slot are sent as
    // default values.
    std::fill(m_cells.begin(), m_cells.end(), GridValue());
    for (Slot& s : m_slots) {
        const Raw& v = at(s.field);
        GridValue& cell = m_cells[size_t(s.col - 1)];
        if (s.source == ColumnSource::Field) {
            if (v.isNull())
                continue;
            if (s.number && (v.type == QueryResult::RawValue::Integer || v.type == QueryResult::RawValue::Float)) {
                cell.kind = GridValue::Number;
                cell.num = v.toDouble();
                continue;
            }
        }
        cell.kind = GridValue::Text;
        cell.text = &textFor(s, v, at(s.field2));
    }
    grid.setRowValues(gridRow, 1, m_cells.data(), int(m_cells.size()));
}

}  // namespace report

int PlainRowsFill::fill(const report::FillContext& ctx) const
{
    report::ColumnWriter writer(ctx.def, ctx.rows);
    const int n = ctx.rows.rowCount();
    // Grid rows are 1-based: record 0 goes to row 1, and the count returned equals the rows
    // filled.
    for (int r = 0; r < n; ++r)
        writer.write(ctx.grid, r, r + 1);
    return n;
}
