#pragma once

#include "core/db/DataAccess.h"

class ScriptedMessageService;

// What a benchmark wrote, checked outside its timed part. A check that fails
// ends the run with what it found: no figure may stand for a write that did
// not happen.
namespace BenchCheck {

// Ends the run unless the one-value query gives expected.
void value(const char* what, const QString& sql, qint64 expected, const SqlParams& params = {});

// Ends the run unless the day summary equals the lines; where, when given,
// keeps the comparison to the summary rows it matches (a condition on
// dealdate, csno, stcode).
void summaryMatchesLines(const char* what, const QString& where = QString());

// Ends the run when a message box was shown: a refusal, not a save.
void noMessageShown(const char* what, const ScriptedMessageService& messages);
}
