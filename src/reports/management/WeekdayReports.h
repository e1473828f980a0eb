#pragma once

#include "reports/engine/ReportDefinition.h"

// The weekday reports: trip-voucher income over a period broken down by the
// weekday of the voucher date, within a range of weekdays, with a "[요일계]"
// row per weekday and, in the four with a second key (route, course number,
// stop, vehicle), an inner subtotal per key within its weekday.
const report::ReportDefinition& FR31300Definition();
const report::ReportDefinition& FR31305Definition();
const report::ReportDefinition& FR31310Definition();
const report::ReportDefinition& FR31315Definition();
const report::ReportDefinition& FR31320Definition();
