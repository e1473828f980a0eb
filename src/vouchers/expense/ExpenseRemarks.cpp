/*
 * Builds one query over the remarks of the expense lines, adds an escaped prefix match only for a
 * non-blank word, and copies each row's remark into the returned list.
 */
#include "vouchers/expense/ExpenseRemarks.h"

#include "core/db/DataAccess.h"
#include "core/text/TextHelpers.h"

QStringList FindExpenseRemarks(const QString& word)
{
    QString sql = QStringLiteral("SELECT DISTINCT remarks FROM expense_d WHERE trim(remarks) <> ''");
    SqlParams params;
    if (!word.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND remarks LIKE ? ESCAPE '\\'");
        // The word is escaped untrimmed, so its leading blanks must match too.
        params << LikeEscape(word) + QLatin1Char('%');
    }
    sql += QStringLiteral(" ORDER BY remarks");
    QStringList remarks;
    Recordset rs;
    const long n = OpenRecordset(rs, sql, params);
    for (long i = 0; i < n; ++i)
        remarks << NullToStr(rs.valueAt(int(i), 0));
    CloseAdoObject(rs);
    return remarks;
}
