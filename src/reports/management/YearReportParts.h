#pragma once

#include "reports/engine/ReportDefinition.h"

// What the year reports share: the year box in the top panel, the wide
// landscape window, the driver range and the statement of the drivers'
// trip-voucher income per month.
namespace report {

// A wide landscape report with the year box "기준년도:" in the top panel.
ReportDefinition yearReport(const QString& name, const QString& caption);

// The driver range ufDriv at the left end of the bottom panel, printed as
// ", 기사: " with codes and names when either box shows a text.
FilterDef yearDriverRange();

// The note beside the year box.
NoteLabel yearNote(const QString& text);

// Trip-voucher income per driver and month of the year: dvcode, dvname,
// yyyymm, total, by driver code. A driver without a driver row counts with
// an empty name.
QString driverYearIncomeStatement();

}  // namespace report
