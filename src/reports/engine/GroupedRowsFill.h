#pragma once

#include "reports/engine/ReportFill.h"

#include <memory>

// Grouping in memory: for reports whose statement would group and sort far
// more rows than it returns (a year of voucher lines summed per weekday,
// stop, route and date), the statement selects the rows ungrouped and the
// records are summed per key in a hash table as the rows are stepped, then
// ordered. What the records look like is what GROUP BY and ORDER BY over
// the same fields would give; the grid is filled from them as usual.
namespace report {

// Fields that the records take by one of the statement's key columns: the
// statement, with one ? for the column's value, runs once per distinct value,
// and its first row gives the fields under its column names; no row gives
// Nulls, as a LEFT JOIN would.
//   {"csno", "SELECT code3, csname FROM course_m WHERE sn = ?"}
//   {"dealdate", "SELECT WEEKDAY(?) AS week"}
struct GroupLookup {
    QString key;
    QString statement;
};

// How the statement's rows become records.
//   keyCount  the statement's first keyCount columns are its keys; every
//             further column is summed as SUM does (a whole number while all
//             values are whole numbers, Null when no value is given)
//   lookups   fields looked up by a key column
//   groupBy   the records' keys, each a key column or a looked-up field by
//             name; the records are ordered by the same fields in order
// A record holds the groupBy fields, then the summed columns, under their
// names. Keys compare as the schema's columns do: Null first, numbers by
// value, texts ignoring the case of ASCII letters (NOCASE), then blobs.
struct GroupedRows {
    int keyCount = 0;
    QList<GroupLookup> lookups;
    QStringList groupBy;
};

// Sums rows into records by GroupedRows. Rows are given one at a time with
// the statement's column names; records() runs the lookups and returns the
// ordered records. A groupBy name that is neither a key column nor a
// looked-up field, or a lookup by a column that is no key, throws
// std::invalid_argument (definitions are code; their tests run them).
class RowGrouper {
public:
    RowGrouper(const GroupedRows& spec, const QStringList& columns);
    ~RowGrouper();
    // One row: a value per statement column, valid only during the call.
    void add(const QueryResult::RawValue* row);
    // The records in order; false after the data layer has shown a failing
    // lookup's error.
    bool records(QueryResult& out);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace report

// A fill whose records are grouped in memory by RowGrouper: the statement's
// rows are stepped one by one and never held; the records are written as
// PlainRowsFill writes them.
class GroupedRowsFill : public PlainRowsFill {
public:
    explicit GroupedRowsFill(report::GroupedRows spec) : m_spec(std::move(spec)) {}
    long read(Recordset& rs, const QString& sql, const SqlParams& params) const override;

private:
    report::GroupedRows m_spec;
};
