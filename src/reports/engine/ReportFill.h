#pragma once

#include "core/db/Connection.h"
#include "core/db/DataAccess.h"
#include "reports/engine/ReportDefinition.h"
#include "reports/engine/ReportInputs.h"

#include <QByteArray>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/grid/GridStore.h"

namespace report {

// What a fill strategy works with: the definition, the inputs of the query,
// the rows of the report's statement (read whole into memory), the grid
// (whose row count is the record count when the fill begins), and a way to
// run the definition's second statement.
struct FillContext {
    const ReportDefinition& def;
    const ReportInputs& inputs;
    const QueryResult& rows;
    GridStore& grid;
    // Runs secondStatement with the same inputs; false after the data layer
    // has shown its error.
    std::function<bool(QueryResult& out)> openSecond;
};

// Writes records into grid rows by the definition's columns (every column
// whose source is not Computed or Nothing). The field names are resolved
// once; a text equal to the one above it in its column (a date, a name, a
// route on every line of a voucher) is shared rather than made again. Where
// the grid takes rows as cells, each column's distinct values are made into
// cells once, found again by the record's bytes, and held until the writer
// goes (the grid must outlive it).
class ColumnWriter {
public:
    ColumnWriter(const ReportDefinition& def, const QueryResult& rows);
    // For rows stepped from a statement with these columns.
    ColumnWriter(const ReportDefinition& def, const QStringList& columns);
    ~ColumnWriter();
    ColumnWriter(const ColumnWriter&) = delete;
    ColumnWriter& operator=(const ColumnWriter&) = delete;
    void write(GridStore& grid, int record, int gridRow);
    // A stepped record: read once, then written (where it goes may take a
    // look at it first).
    void read(const RowView& row);
    void writeRead(GridStore& grid, int gridRow);
    // Watches the fields that make these grid columns' texts: after each
    // read, keyRepeats() says whether they hold the values of the record
    // read before (so the columns' texts are the same).
    void watchKey(const std::vector<int>& cols);
    bool keyRepeats() const { return m_keyRepeats; }
    // The number the last row written holds at col, where the writer knows
    // it (the row was written as cells, and the cell is a number or empty).
    bool lastNumber(int col, double& out) const;
    // The record's value of a field by name (Null when the statement has none).
    QVariant value(int record, const QString& field) const;

private:
    struct Slot {
        int col = 0;
        ColumnSource source = ColumnSource::Nothing;
        bool number = false;
        int field = -1;
        int field2 = -1;
        std::string lastKey;   // what made lastText
        QString lastText;
        bool hasLast = false;
        std::unordered_map<std::string, QString> seen;   // texts made, by their bytes
        // The cells made for the grid, by the bytes that decide them.
        GridStore::PlainColumn kind;
        std::unordered_map<std::string, GridStore::HeldCell> cells;
        std::string lastCellKey;
        GridStore::HeldCell lastCell = 0;
        bool hasLastCell = false;
        bool lastCellOwned = false;   // not in cells: dropped when replaced
    };
    const QString& textFor(Slot& s, const QueryResult::RawValue& a,
                           const QueryResult::RawValue& b);
    GridStore::HeldCell cellFor(Slot& s, const QueryResult::RawValue& a,
                                const QueryResult::RawValue& b);
    // Writes the row read into m_values.
    void writeValues(GridStore& grid, int gridRow);
    void writeCells(int gridRow);
    // Ties the held cells to the grid (dropping those of another).
    void bind(GridStore& grid);
    // Gives the held cells back to their grid, or only forgets them where
    // the grid has let them go already.
    void dropCells();

    const QueryResult* m_rows = nullptr;
    std::vector<Slot> m_slots;
    std::vector<QueryResult::RawValue> m_values;
    std::vector<GridValue> m_cells;   // one row's values, column 1 on
    GridStore* m_grid = nullptr;      // the grid the held cells are of
    uint64_t m_generation = 0;        // its held-cells generation then
    std::vector<GridStore::HeldCell> m_rowCells;
    bool m_lastAsCells = false;
    std::string m_key;                // scratch for a computed text's key
    std::vector<int> m_keyFields;     // the watched fields
    std::string m_keyBytes, m_lastKeyBytes;
    bool m_hasKey = false, m_keyRepeats = false;
};

}  // namespace report

// How a report's rows reach the grid. The engine empties the grid, has read
// run the statement, sets the row count to the record count and calls fill;
// then it adds the total row and the subtotal levels and calls afterTotals.
class FillStrategy {
public:
    virtual ~FillStrategy() = default;
    // Reads the records of the built statement into rs: by default every row
    // of it. Returns the record count, or -1 after the data layer has shown
    // the failing statement's error.
    virtual long read(Recordset& rs, const QString& sql, const SqlParams& params) const
    {
        return OpenRecordset(rs, sql, params);
    }
    // Writes the rows; returns the number of grid rows that hold them (the
    // engine cuts the grid to it).
    virtual int fill(const report::FillContext& ctx) const = 0;
    // Work that needs the total row (a rank computed from the grid).
    virtual void afterTotals(const report::FillContext& ctx) const {}
};

// One grid row per record, in the statement's order.
class PlainRowsFill : public FillStrategy {
public:
    int fill(const report::FillContext& ctx) const override;
};
