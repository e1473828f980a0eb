#pragma once

#include "reports/engine/ReportDefinition.h"

// The year-by-month crosstabs: one row per vehicle (FR31125, net income),
// driver (FR31210, trip-voucher income) or stop (FR31410, ticket income),
// one column per month of the year in the year box.
const report::ReportDefinition& FR31125Definition();
const report::ReportDefinition& FR31210Definition();
const report::ReportDefinition& FR31410Definition();
