/*
 * For each of the twelve months, ranks every row that has a figure by counting the non-zero
 * figures strictly greater than its own. A month whose total is not above 0 gives rank 1 to every
 * figure it has.
 */
#include "reports/engine/MonthlyRanking.h"

namespace report {

std::vector<MonthRanks> RankByMonth(const std::vector<MonthFigures>& rows)
{
    std::vector<MonthRanks> ranks(rows.size());
    for (size_t m = 0; m < 12; ++m) {
        double total = 0;
        std::vector<double> nonZero;
        for (const MonthFigures& r : rows) {
            if (!r[m])
                continue;
            total += *r[m];
            // Zeros are kept out of nonZero, so a zero figure never pushes another row's rank
            // down.
            if (*r[m] != 0)
                nonZero.push_back(*r[m]);
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i][m])
                continue;
            const double mine = *rows[i][m];
            int rank = 1;
            if (total > 0 && mine != 0)
                for (double other : nonZero)
                    if (other > mine)
                        ++rank;
            ranks[i][m] = rank;
        }
    }
    return ranks;
}

}  // namespace report
