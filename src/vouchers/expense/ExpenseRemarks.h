#pragma once

#include <QString>
#include <QStringList>

// The remarks already used on expense lines: each distinct non-blank remark
// once, sorted. With a word that is not blank, only the remarks that begin
// with the word exactly as typed (leading blanks, quotes, % and _ match
// themselves). Empty after the data layer's message when the query fails.
QStringList FindExpenseRemarks(const QString& word);
