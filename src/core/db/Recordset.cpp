/*
 * Implements the in-memory cursor over a QueryResult. open takes the rows and builds a lower-cased
 * index from name to column, and m_row is the current row. field reads the value at that row after
 * requireRow checks that the set is open and not at EOF. find scans forward for a "field = value"
 * criterion and leaves the cursor on the match or at EOF.
 */
#include "core/db/Recordset.h"

#include <QRegularExpression>

void Recordset::open(QueryResult result)
{
    m_result = std::move(result);
    m_index.clear();
    for (int i = 0; i < m_result.columns.size(); ++i) {
        const QString key = m_result.columns[i].toLower();
        // When two columns share a name, ignoring case, the leftmost keeps it: CODE and code both
        // resolve to the first.
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
    m_row = 0;
    m_open = true;
}

void Recordset::close()
{
    m_result = QueryResult();
    m_index.clear();
    m_row = 0;
    m_open = false;
}

void Recordset::moveNext()
{
    // The row stops at rowCount, one past the last row, which eof reports; further calls do
    // nothing.
    if (m_row < m_result.rowCount())
        ++m_row;
}

int Recordset::fieldIndex(const QString& name) const
{
    return m_index.value(name.toLower(), -1);
}

void Recordset::requireRow() const
{
    if (!m_open)
        throw AppError(3704, QStringLiteral("개체가 닫혀 있으면 작업이 허용되지 않습니다."));
    // move can set a negative row, and that also counts as no current record.
    if (eof() || m_row < 0)
        throw AppError(3021, QStringLiteral("현재 레코드가 없습니다."));
}

QVariant Recordset::field(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw AppError(3265, QStringLiteral("요청한 이름의 항목이 없습니다: ") + name);
    return field(i);
}

QVariant Recordset::field(int index) const
{
    requireRow();
    if (index < 0 || index >= fieldCount())
        throw AppError(3265, QStringLiteral("요청한 순서의 항목이 없습니다."));
    return m_result.value(m_row, index);
}

QVariant Recordset::valueAt(int row, int column) const
{
    return m_result.value(row, column);
}

namespace {
bool sameValue(const QVariant& v, const QString& wanted, bool quoted)
{
    // An invalid or Null field never matches, not even a criterion of empty quotes.
    if (!v.isValid() || v.isNull())
        return false;
    if (quoted)
        return v.toString().compare(wanted, Qt::CaseInsensitive) == 0;
    bool ok = false;
    const double n = wanted.toDouble(&ok);
    // An unquoted value that parses as a number is compared numerically, so qty = 5 matches 5.0.
    // Otherwise the value is compared as text, ignoring case.
    return ok ? v.toDouble() == n : v.toString().compare(wanted, Qt::CaseInsensitive) == 0;
}
}

bool Recordset::find(const QString& criterion)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*\\[?([^\\]=\\s]+)\\]?\\s*=\\s*(?:'((?:[^']|'')*)'|(.*?))\\s*$"));
    const auto m = re.match(criterion);
    if (!m.hasMatch())
        throw AppError(3001, QStringLiteral("인수가 잘못되었습니다: ") + criterion);
    const int col = fieldIndex(m.captured(1));
    if (col < 0)
        throw AppError(3265, QStringLiteral("요청한 이름의 항목이 없습니다: ") + m.captured(1));
    const bool quoted = m.capturedStart(2) >= 0;
    // Doubled quotes are undone, so the criterion name = 'a''b' looks for a'b.
    const QString wanted = quoted ? m.captured(2).replace(QStringLiteral("''"), QStringLiteral("'"))
                                  : m.captured(3);
    // The scan starts at the current row, so after moveNext a repeated call finds the next match.
    // A negative row starts the scan at 0.
    for (int r = qMax(0, m_row); r < m_result.rowCount(); ++r) {
        if (sameValue(valueAt(r, col), wanted, quoted)) {
            m_row = r;
            return true;
        }
    }
    m_row = m_result.rowCount();
    return false;
}
