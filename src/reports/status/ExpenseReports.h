#pragma once

#include "reports/engine/ReportDefinition.h"

// The travel-expense voucher reports: one grid row per expense line over a
// period, grouped by voucher (FR22100), day (FR22105) or vehicle (FR22110).
const report::ReportDefinition& FR22100Definition();
const report::ReportDefinition& FR22105Definition();
const report::ReportDefinition& FR22110Definition();
