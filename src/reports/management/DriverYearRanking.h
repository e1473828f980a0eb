#pragma once

#include "reports/engine/ReportDefinition.h"

// FR31215: per driver and month of the year, the driver's rank among the
// drivers listed and the driver's trip-voucher income, two rows per driver.
const report::ReportDefinition& FR31215Definition();
