#pragma once

class Connection;

// The trip lines summed per day, route and stop (sale_day), which the schema
// file creates with the triggers that keep it equal to the lines. A database
// made before it gets it, filled from its lines, when opened; one holding it
// as an older program made it (other triggers, other tables) gets it made
// again and filled anew.
namespace DaySummary {

// Makes the summary's tables and triggers again, and fills them, when the
// database does not hold exactly the program's: one missing, one made by
// another statement, or one no longer part of it. All in one transaction.
// Throws AppError.
void ensure(Connection& conn);

// The summary as the lines give it: a GROUP BY over the lines joined to
// their voucher, in the table's columns.
extern const char* const kFromLines;
}
