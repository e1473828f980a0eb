#pragma once

#include "reports/engine/ReportDefinition.h"

// Trip-voucher totals per vehicle from the voucher headers: the daily run
// sheet by date, vehicle and distance (FR31105) and the period's totals per
// vehicle (FR31110).
const report::ReportDefinition& FR31105Definition();
const report::ReportDefinition& FR31110Definition();
