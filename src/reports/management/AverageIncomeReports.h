#pragma once

#include "reports/engine/ReportDefinition.h"

// The two average income reports: for the trip vouchers of a period, the sum
// and the average of the voucher totals per course number (FR31400) or per
// course route (FR31405). One voucher counts once, whatever its lines.
const report::ReportDefinition& FR31400Definition();
const report::ReportDefinition& FR31405Definition();
