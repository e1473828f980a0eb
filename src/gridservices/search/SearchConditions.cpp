/*
 * Builds SQL condition text for the grid search and checks, before a delete, whether a value is
 * still referenced. FindOpCode reduces an operator's display text to its code. MakeLikeExpr turns
 * that code and the user's word into the comparison that follows a column name. MakeFindCond
 * attaches that comparison to one column or to several joined by OR. IsDataInUse builds an
 * equality condition on its own, counts the matching rows through GetRecordCount and can tell the
 * user why the delete is refused.
 */
#include "gridservices/search/SearchConditions.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/db/DataAccess.h"

#include <cmath>

bool FindOp::isCode(const QString& code)
{
    return code == Contains || code == StartsWith || code == EndsWith || code == Equals;
}

QString FindOpCode(const QString& opText)
{
    // Taking three characters covers both the display texts and the bare codes: "*s*: 검색어를 포함"
    // gives "*s*", "s* : 검색어로 시작" gives "s* " and trims to "s*", and "=  : 검색어와 일치" trims to "=".
    return opText.left(3).trimmed();
}

QString MakeLikeExpr(const QString& opCode, const QString& word)
{
    // Equality uses no LIKE pattern, so the word is only quoted and needs no wildcard escaping.
    if (opCode == FindOp::Equals)
        return QStringLiteral(" = '") + SQLText(word) + QLatin1Char('\'');
    // Escaping leaves a NUL where it is, so SQLText still cuts the word there.
    const QString w = SQLText(LikeEscape(word));
    // Declares the backslash as the escape character, matching the backslashes that LikeEscape
    // puts before %, _ and \.
    const QString escape = QStringLiteral(" ESCAPE '\\'");
    if (opCode == FindOp::Contains)
        return QStringLiteral(" LIKE '%") + w + QStringLiteral("%'") + escape;
    if (opCode == FindOp::EndsWith)
        return QStringLiteral(" LIKE '%") + w + QLatin1Char('\'') + escape;
    if (opCode == FindOp::StartsWith)
        return QStringLiteral(" LIKE '") + w + QStringLiteral("%'") + escape;
    MsgBox(QStringLiteral("fixme"));
    return QString();
}

QString MakeFindCond(const QString& fieldText, const QString& word, const QString& op)
{
    const QString tail = MakeLikeExpr(FindOpCode(op), word);
    // The comparison text is built once and then reused for every column name.
    if (!fieldText.contains(QLatin1Char(',')))
        return fieldText + tail;
    // Names are used as split, so blanks around the commas stay in the statement; "telno,hpno"
    // with "*s*" and "12" gives "(telno LIKE '%12%' ESCAPE '\' OR hpno LIKE '%12%' ESCAPE '\')".
    const QStringList names = fieldText.split(QLatin1Char(','));
    QString cond = QStringLiteral("(") + names.first() + tail;
    for (qsizetype i = 1; i < names.size(); ++i)
        cond += QStringLiteral(" OR ") + names[i] + tail;
    return cond + QLatin1Char(')');
}

bool IsDataInUse(const QString& table, const QString& column, const QVariant& value, bool quoted,
                 const QString& usedIn, bool showMessage, const QString& furtherCondition)
{
    QString cond = column + QStringLiteral(" = ");
    if (quoted) {
        cond += QLatin1Char('\'') + SQLText(value.toString()) + QLatin1Char('\'');
    } else {
        // A numeric key is written as a number and nothing else.
        bool ok = false;
        // Blanks around the value are ignored, and infinity or NaN is refused like text.
        const double d = value.toString().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d))
            throw AppError(13, QStringLiteral("형식이 일치하지 않습니다."));
        // Whole numbers below 9e15 stay under 2^53, where a double holds every integer exactly, so
        // the qint64 cast is exact: "42.0" gives "42" and "1.5" gives "1.5".
        cond += (d == std::floor(d) && std::fabs(d) < 9e15) ? QString::number(qint64(d))
                                                             : QString::number(d, 'g', 17);
    }
    if (!furtherCondition.isEmpty())
        cond += QStringLiteral(" AND ") + furtherCondition;
    // A count of zero means no row uses the value, so the delete may go ahead and no message is
    // shown.
    if (GetRecordCount(table, cond) <= 0)
        return false;
    if (showMessage)
        MsgInfo(QStringLiteral("해당 데이터가 「") + usedIn
                + QStringLiteral("」에서 사용중이기 때문에 삭제할 수 없습니다."));
    return true;
}
