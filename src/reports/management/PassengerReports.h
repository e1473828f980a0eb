#pragma once

#include "reports/engine/ReportDefinition.h"

// Tickets sold (passengers carried) and income from the trip-voucher
// headers: per vehicle and date (FR31120), per month and vehicle (FR31135)
// and per driver and date (FR31200).
const report::ReportDefinition& FR31120Definition();
const report::ReportDefinition& FR31135Definition();
const report::ReportDefinition& FR31200Definition();
