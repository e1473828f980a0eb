/*
 * Runs each benchmark check on the program's connection or the scripted message boxes, and ends
 * the run through qFatal, with what was found, when the result is not the expected one.
 */
#include "BenchChecks.h"

#include "core/AppContext.h"
#include "core/db/DaySummary.h"
#include "platform/MessageService.h"

#include <QtGlobal>

namespace BenchCheck {

void value(const char* what, const QString& sql, qint64 expected, const SqlParams& params)
{
    const qint64 found = app().conn()->query(sql, params).first().toLongLong();
    if (found != expected)
        qFatal("%s: %lld where %lld was written (%s)", what, found, expected, qPrintable(sql));
}

void summaryMatchesLines(const char* what, const QString& where)
{
    const QString diff = DaySummary::difference(*app().conn(), where);
    // The difference is cut to 2000 characters before it goes into the fatal message.
    if (!diff.isEmpty())
        qFatal("%s: the day summary differs from the lines:\n%s", what, qPrintable(diff.left(2000)));
}

void noMessageShown(const char* what, const ScriptedMessageService& messages)
{
    if (messages.count() > 0)
        qFatal("%s: refused with \"%s\"", what, qPrintable(messages.last().text));
}
}
