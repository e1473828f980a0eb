#pragma once

#include "reports/engine/ReportFill.h"

#include <array>
#include <optional>
#include <vector>

// The year-by-month crosstab: the records of a year report (one per key and
// month) laid out as one grid row per key, column 1 the key's text and
// columns 2 to 13 the figures of January to December.
namespace report {

// A figure per month, January first; no value where the key has no record.
using MonthFigures = std::array<std::optional<double>, 12>;

// The fields of a year report's records.
struct CrosstabFields {
    QString key;                                   // a new row begins where it changes
    QString text;                                  // what column 1 shows
    QString month = QStringLiteral("yyyymm");      // "YYYY-MM"
    QString value = QStringLiteral("total");
};

struct CrosstabRow {
    QString text;
    MonthFigures months;
};

// The month of a "YYYY-MM" text: the number its characters from the sixth on
// begin with; 0 when that is not 1..12.
int MonthOfYearMonth(const QString& yyyymm);

// The records in the statement's order (by key), one row per run of equal
// keys. A record whose month is not 1..12 is left out.
std::vector<CrosstabRow> ReadYearMonthTable(const QueryResult& rows, const CrosstabFields& f);

// The grid column of a month (January: column 2).
constexpr int monthColumn(int month) { return month + 1; }

}  // namespace report

// One grid row per key: the key's text in column 1, each month's figure in
// its column; a month without a record stays empty.
class YearMonthCrosstabFill : public FillStrategy {
public:
    explicit YearMonthCrosstabFill(report::CrosstabFields fields) : m_fields(std::move(fields)) {}
    int fill(const report::FillContext& ctx) const override;

private:
    report::CrosstabFields m_fields;
};
