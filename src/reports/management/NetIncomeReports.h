#pragma once

#include "reports/engine/ReportDefinition.h"

// Income set against the travel expense booked for the same key, with the
// net income beside it: per vehicle, date and course number (FR31100) and
// per date (FR31420).
const report::ReportDefinition& FR31100Definition();
const report::ReportDefinition& FR31420Definition();
