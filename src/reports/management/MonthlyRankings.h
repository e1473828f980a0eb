#pragma once

#include "reports/engine/ReportDefinition.h"

// Net income (trip-voucher totals less travel expense) per month, ranked
// within each month: per vehicle and driver (FR31115) and per driver
// (FR31205).
const report::ReportDefinition& FR31115Definition();
const report::ReportDefinition& FR31205Definition();
