#pragma once

#include "reports/engine/ReportFill.h"

#include <QHash>
#include <QStringList>

namespace report {

// Amounts of a second result by key: each record's key is made of the values
// of its key fields (never of a criterion text, so any character a code holds
// matches itself), the amount is its amount field. Text parts compare without
// regard to letter case, as the database compares codes; numbers by value
// (7 and 7.0 are one key). A key with a Null part matches nothing.
class KeyedAmounts {
public:
    KeyedAmounts() = default;
    KeyedAmounts(const QueryResult& result, const QStringList& keyFields, const QString& amountField);

    // The amount of the key the first time it is asked for, 0 afterwards and
    // for a key the result does not hold: an amount is counted once.
    double takeOnce(const QStringList& key);
    bool isEmpty() const { return m_amounts.isEmpty(); }

    // The key of a record of any result, by the same rule: empty when a part
    // is Null or the result lacks a key field.
    static QStringList keyOf(const QueryResult& result, const QList<int>& fieldIndexes, int record);
    static QList<int> fieldIndexes(const QueryResult& result, const QStringList& fields);

private:
    QHash<QStringList, double> m_amounts;
};

}  // namespace report

// One grid row per record of the report's statement (as PlainRowsFill), and
// one column that takes an amount from the definition's second statement:
// the amount of the record's key (the key fields, named alike in both
// statements), 0 when the second result has none. Rows that share a key
// (the report's statement groups by more than the key) show the amount on the
// first of them and 0 on the others, so that subtotals and totals count it
// once. When the second statement fails (the data layer has shown its error)
// the rows stay, with 0 in the column.
class KeyedAmountFill : public FillStrategy {
public:
    KeyedAmountFill(QStringList keyFields, QString amountField, int column)
        : m_keyFields(std::move(keyFields)), m_amountField(std::move(amountField)), m_column(column)
    {
    }
    int fill(const report::FillContext& ctx) const override;

private:
    QStringList m_keyFields;
    QString m_amountField;
    int m_column;
};
