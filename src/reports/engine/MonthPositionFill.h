#pragma once

#include "reports/engine/ReportFill.h"

// One grid row per record, in the statement's order (as PlainRowsFill), and
// each row's position within its month: the statement orders the records by
// month and then by the ranked amount, highest first; the first record of a
// month gets 1, each further one of the same month one more. Records with
// equal amounts take consecutive, different positions in the order the
// statement returns them. Only data rows get a position: the subtotal and
// total rows come after the fill.
class MonthPositionFill : public FillStrategy {
public:
    MonthPositionFill(QString monthField, int positionColumn)
        : m_monthField(std::move(monthField)), m_positionColumn(positionColumn)
    {
    }
    int fill(const report::FillContext& ctx) const override;

private:
    QString m_monthField;
    int m_positionColumn;
};
