#pragma once

class Connection;

// The trip lines summed per day, route and stop (sale_day), which the schema
// file creates with the triggers that keep it equal to the lines. A database
// made before it gets it, filled from its lines, when opened.
namespace DaySummary {

// Adds the table and its triggers when any of them is missing, and fills the
// table, all in one transaction. Throws AppError.
void ensure(Connection& conn);

// The summary as the lines give it: a GROUP BY over the lines joined to
// their voucher, in the table's columns.
extern const char* const kFromLines;
}
