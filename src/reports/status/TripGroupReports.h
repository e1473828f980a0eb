#pragma once

#include "reports/engine/ReportDefinition.h"

// The trip-voucher reports by stop, route and course: voucher lines grouped
// by stop (FR21120), vouchers grouped by course route (FR21110), and the
// vouchers' sums per course number, date, vehicle and distance (FR21115).
const report::ReportDefinition& FR21120Definition();
const report::ReportDefinition& FR21110Definition();
const report::ReportDefinition& FR21115Definition();
