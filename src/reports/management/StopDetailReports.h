#pragma once

#include "reports/engine/ReportDefinition.h"

// The two stop detail reports: the trip-voucher lines of a period stop by
// stop, with date, time and course (FR31415, limited by departure times) or
// with course, date and fare and a subtotal per stop (FR31430, limited by
// fares).
const report::ReportDefinition& FR31415Definition();
const report::ReportDefinition& FR31430Definition();
