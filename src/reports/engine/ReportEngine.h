#pragma once

#include "reports/engine/ReportDefinition.h"
#include "reports/engine/ReportInputs.h"

class GridStore;

// The report engine: runs a report definition into a grid store, with no
// widget. The report window calls it; tests and benchmarks call it directly.
namespace report {

// The report's grid design: columns with their header texts and widths, the
// common report look (locked, single row selection, alternating colours),
// number cells, merged key columns, hidden columns and column formulas.
// Leaves no rows.
void SetupReportGrid(const ReportDefinition& def, GridStore& sp);

// The query: empties the grid, runs the statement with its bound values,
// fills the rows, adds the "[합 계]" row with its sums and the subtotal
// levels, makes (1, last row) the active cell. Drawing is off throughout and
// on again at the end. Returns the record count, 0 for no record (no total
// row then), or -1 after the data layer has shown the failing statement's
// error (the grid stays empty). A year report whose year box holds no
// four-digit year runs no query: an information box, -1, an empty grid.
long RunReport(const ReportDefinition& def, const ReportInputs& in, GridStore& sp);

// The print's centre header: "( 기간: from ~ to" or "( 기준년도: year", the
// filters' parts in order, then " )".
QString PrintCentreHeader(const ReportDefinition& def, const ReportInputs& in);

}  // namespace report
