#pragma once

#include "reports/engine/YearMonthCrosstab.h"

// The year-by-month crosstab with a rank: two grid rows per key, first its
// rank row, then its figure row, both with the key's text in column 1 and
// the months in columns 2 to 13. The "[합 계]" row sums the figure rows only;
// the ranks are computed from the records (RankByMonth) once it exists.
// The definition gives the total row no sum columns.
class CrosstabRankFill : public FillStrategy {
public:
    explicit CrosstabRankFill(report::CrosstabFields fields) : m_fields(std::move(fields)) {}
    int fill(const report::FillContext& ctx) const override;
    void afterTotals(const report::FillContext& ctx) const override;

private:
    report::CrosstabFields m_fields;
};
