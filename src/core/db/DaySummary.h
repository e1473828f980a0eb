#pragma once

#include <QString>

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

// The rows where the summary and the lines differ, each way, one a line
// ("missing from the summary: " or "only in the summary: ", then its values);
// empty when they agree. where, when given, is a condition on the summary's
// columns (dealdate, csno, stcode) that keeps the comparison to those rows.
// Throws AppError.
QString difference(Connection& conn, const QString& where = QString());
}
