#pragma once

#include "reports/engine/ReportDefinition.h"

// The four trip-voucher line reports: one grid row per voucher line over a
// period, grouped by voucher (FR21100), day (FR21105), vehicle (FR21125) or
// driver (FR21130).
const report::ReportDefinition& FR21100Definition();
const report::ReportDefinition& FR21105Definition();
const report::ReportDefinition& FR21125Definition();
const report::ReportDefinition& FR21130Definition();
