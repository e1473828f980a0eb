#pragma once

#include "app/db/Connection.h"
#include "reports/engine/ReportDefinition.h"
#include "reports/engine/ReportInputs.h"

#include <functional>
#include <vector>

class GridStore;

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

// Writes one record's fields into the grid row by the definition's columns.
// Resolves the field names once; then each row costs one pass over the
// record's values.
class ColumnWriter {
public:
    ColumnWriter(const ReportDefinition& def, const QueryResult& rows);
    void write(GridStore& grid, int record, int gridRow) const;
    // The record's value of a field by name (Null when the statement has none).
    QVariant value(int record, const QString& field) const;

private:
    struct Slot {
        int col;
        ColumnSource source;
        bool number;
        int field;
        int field2;
    };
    const QueryResult& m_rows;
    std::vector<Slot> m_slots;
    int m_highestField = -1;
};

}  // namespace report

// How a report's rows reach the grid. The engine empties the grid, runs the
// statement, sets the row count to the record count and calls fill; then it
// adds the total row and the subtotal levels and calls afterTotals.
class FillStrategy {
public:
    virtual ~FillStrategy() = default;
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
