#pragma once

#include <QString>
#include <QVariant>

// Search conditions and the delete guard. Column names, table names and
// operators come from the program; only the user's word or key value is
// data, and it reaches the statement quoted (quotes doubled, cut at a NUL)
// and, in a LIKE pattern, with %, _ and \ escaped so that every character
// of the word matches itself.

// The four search operators by their codes.
namespace FindOp {
inline const QString Contains = QStringLiteral("*s*");
inline const QString StartsWith = QStringLiteral("s*");
inline const QString EndsWith = QStringLiteral("*s");
inline const QString Equals = QStringLiteral("=");
bool isCode(const QString& code);
}

// The code of an operator given by its display text or its code: the first
// three characters without surrounding blanks.
QString FindOpCode(const QString& opText);

// The comparison and quoted word that follow a column name:
//   "*s*" -> " LIKE '%w%' ESCAPE '\'", "s*" -> " LIKE 'w%' ESCAPE '\'",
//   "*s" -> " LIKE '%w' ESCAPE '\'", "=" -> " = 'w'".
// Any other code shows "fixme" and gives an empty text.
QString MakeLikeExpr(const QString& opCode, const QString& word);

// One column, or several separated by commas ("telno,hpno"), tested against
// the word with the operator (display text or code); several columns are
// joined by " OR " inside parentheses.
QString MakeFindCond(const QString& fieldText, const QString& word, const QString& op);

// True when at least one row of table has column = value (a text key when
// quoted, a number otherwise) and meets the further condition; with
// showMessage the user is told that the record is used in usedIn. A value
// given unquoted that is not a number, or a failing count, throws AppError.
bool IsDataInUse(const QString& table, const QString& column, const QVariant& value, bool quoted,
                 const QString& usedIn, bool showMessage = true,
                 const QString& furtherCondition = QString());
