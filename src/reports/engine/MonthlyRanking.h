#pragma once

#include "reports/engine/YearMonthCrosstab.h"

// The rank of each row (a driver) among the rows of the table, month by
// month, from the figures themselves.
namespace report {

using MonthRanks = std::array<std::optional<int>, 12>;

// For every row and month with a figure:
// - a month whose figures add up to 0 or less is not ranked: rank 1 for all;
// - otherwise a non-zero figure ranks 1 + the number of rows whose figure in
//   that month is non-zero and strictly greater (equal figures share a rank
//   and the next rank skips: 500, 500, 300 give 1, 1, 3; a negative figure
//   ranks below every positive one);
// - a figure of exactly 0 ranks 1 and moves no other rank.
// A month without a figure has no rank.
std::vector<MonthRanks> RankByMonth(const std::vector<MonthFigures>& rows);

}  // namespace report
