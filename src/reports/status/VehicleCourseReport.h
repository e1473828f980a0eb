#pragma once

#include "reports/engine/ReportDefinition.h"

// FR21140: per vehicle, date, course number and distance, the trip vouchers'
// income, the travel expense of the same vehicle, date and course number,
// and the net income.
const report::ReportDefinition& FR21140Definition();
