#pragma once

#include <QString>
#include <QStringList>

// A one-line notice that shows for a moment and closes by itself without
// taking the focus, drawn by the companion program "Nimbrel.exe" in the
// application folder. Returns at once; never waits for the notice.
void ShowTransientNotice(const QString& text, int milliseconds);

// The companion program's path, and the argument it is given: the text with
// "/T" and the milliseconds directly after it.
QString TransientNoticeProgram();
QStringList TransientNoticeArguments(const QString& text, int milliseconds);
