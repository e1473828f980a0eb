#include "core/notice/TransientNotice.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "platform/Launcher.h"

#include <QDir>
#include <QFileInfo>

namespace {
enum class Check { Untested, Present, Missing };

// Looked for once per run. The state belongs to the application folder it
// was found in, so that a new application context starts untested.
struct CheckState {
    QString folder;
    Check check = Check::Untested;
};

CheckState& state()
{
    static CheckState s;
    return s;
}
}

QString TransientNoticeProgram()
{
    return QDir::toNativeSeparators(app().appFolder() + QStringLiteral("/Nimbrel.exe"));
}

QStringList TransientNoticeArguments(const QString& text, int milliseconds)
{
    return {text + QStringLiteral("/T") + QString::number(milliseconds)};
}

void ShowTransientNotice(const QString& text, int milliseconds)
{
    CheckState& s = state();
    if (s.folder != app().appFolder()) {
        s.folder = app().appFolder();
        s.check = Check::Untested;
    }
    if (s.check == Check::Missing)
        return;
    const QString program = TransientNoticeProgram();
    if (s.check == Check::Untested) {
        if (!QFileInfo(program).isFile()) {
            s.check = Check::Missing;
            MsgBox(QStringLiteral("플로팅 메시지박스 파일을 찾을 수 없습니다.\r\n") + program);
            return;
        }
        s.check = Check::Present;
    }
    // A notice that cannot be started is dropped: it needs no answer and
    // must not interrupt the work that asked for it.
    app().launcher().startDetached(program, TransientNoticeArguments(text, milliseconds));
}
