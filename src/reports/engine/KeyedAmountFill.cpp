/*
 * Sums the amounts of a second result by a key made from its key fields, then writes into one grid
 * column each written row's amount, counting each key's amount once. KeyedAmounts turns each
 * record's key fields into text parts with textPart and keyPart, and adds up the amounts per key.
 * KeyedAmountFill::fill builds that table before PlainRowsFill writes the rows. It then builds
 * each row's key by the same keyOf rule and calls takeOnce, so only the first row of a key gets
 * its amount.
 */
#include "reports/engine/KeyedAmountFill.h"

#include "platform/grid/GridStore.h"

#include <cmath>

namespace report {

namespace {
// Whole-number types print as plain digits. A double with no fractional part goes through qint64,
// so 7.0 gives "7" just as the integer 7 does. Any other double keeps 17 significant digits, so
// 2.5 gives "2.5". Every other type uses its text, case-folded so that "ab" and "AB" give the same
// part.
QString textPart(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Below 1e15 a double holds each whole number exactly, so the qint64 conversion loses
        // nothing.
        if (std::floor(d) == d && std::abs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    default:
        return v.toString().toCaseFolded();
    }
}

// One part of a key: a number as its value in plain digits (an integral
// value without a decimal part), a text case-folded. False for Null.
bool keyPart(const QVariant& v, QString& part)
{
    // A Null part makes keyOf drop the whole key, so the record matches nothing.
    if (v.isNull() || !v.isValid())
        return false;
    part = textPart(v);
    return true;
}
}

// Each field maps to the first column whose name matches it, ignoring case, or to -1. The list
// keeps the order of the fields, so keys from two results line up part by part.
QList<int> KeyedAmounts::fieldIndexes(const QueryResult& result, const QStringList& fields)
{
    QList<int> indexes;
    for (const QString& f : fields) {
        int found = -1;
        for (int i = 0; i < result.columns.size() && found < 0; ++i)
            if (result.columns[i].compare(f, Qt::CaseInsensitive) == 0)
                found = i;
        indexes << found;
    }
    return indexes;
}

QStringList KeyedAmounts::keyOf(const QueryResult& result, const QList<int>& fieldIndexes,
                                int record)
{
    QStringList key;
    for (int i : fieldIndexes) {
        QString part;
        // A field the result lacks (-1), or a Null value, ends the key as an empty list; takeOnce
        // then returns 0 for it.
        if (i < 0 || !keyPart(result.value(record, i), part))
            return {};
        key << part;
    }
    return key;
}

// Without the amount column the table stays empty. Records sharing a key add up: two records with
// key ("A1") and amounts 100 and 50 give 150. An amount that is Null reads as 0.
KeyedAmounts::KeyedAmounts(const QueryResult& result, const QStringList& keyFields,
                           const QString& amountField)
{
    const QList<int> keys = fieldIndexes(result, keyFields);
    const int amount = fieldIndexes(result, {amountField}).first();
    if (amount < 0)
        return;
    for (int r = 0; r < result.rowCount(); ++r) {
        const QStringList key = keyOf(result, keys, r);
        if (!key.isEmpty())
            m_amounts[key] += result.value(r, amount).toDouble();
    }
}

double KeyedAmounts::takeOnce(const QStringList& key)
{
    if (key.isEmpty())
        return 0;
    const auto it = m_amounts.find(key);
    if (it == m_amounts.end())
        return 0;
    // The entry is set to 0 rather than removed, so each later ask for the key finds it and gets
    // 0.
    const double amount = *it;
    *it = 0;
    return amount;
}

}  // namespace report

int KeyedAmountFill::fill(const report::FillContext& ctx) const
{
    using report::KeyedAmounts;
    // The second statement runs once, before the first row is written.
    KeyedAmounts amounts;
    QueryResult second;
    // If the second statement fails, amounts stays empty and every row gets 0.
    if (ctx.openSecond(second))
        amounts = KeyedAmounts(second, m_keyFields, m_amountField);

    const int n = PlainRowsFill().fill(ctx);
    const QList<int> keyFields = KeyedAmounts::fieldIndexes(ctx.rows, m_keyFields);
    for (int r = 0; r < n; ++r) {
        const double amount =
            amounts.isEmpty() ? 0 : amounts.takeOnce(KeyedAmounts::keyOf(ctx.rows, keyFields, r));
        // Grid data rows start at 1, so record r goes to grid row r + 1.
        ctx.grid.setValue(m_column, r + 1, amount);
    }
    return n;
}
