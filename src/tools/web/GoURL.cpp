/*
 * Opens the support pages after a Yes/No question. The remote-support address is read from the
 * settings under the program's title on each call, falling back to the built-in default.
 */
#include "tools/web/GoURL.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "app/mainwindow/frmMain.h"
#include "platform/Settings.h"

namespace {
const QString kDefaultRemoteSupport = QStringLiteral("https://help.korvell.co.kr/tessara");
}

QString RemoteSupportUrl()
{
    return app().settings().value(app().gAppTitle, QStringLiteral("Config"),
                                  QStringLiteral("RemoteSupportURL"), kDefaultRemoteSupport);
}

void GoURL(const QString& address, const QString& question, bool skipQuestion)
{
    // With skipQuestion the address opens at once; otherwise any answer but Yes leaves it
    // unopened.
    if (!skipQuestion
        && MsgBox(question, MsgIcon::Question, MsgButtons::YesNo, QString(), 0) != MsgYes)
        return;
    OpenURL(address);
}

void GoHomePage()
{
    GoURL(frmMain::supportHomePageUrl(), QStringLiteral("고객지원센터 홈페이지로 이동하시겠습니까?"),
          false);
}

void GoRemoteSupport()
{
    GoURL(RemoteSupportUrl(), QStringLiteral("원격지원서비스를 실행하시겠습니까?"), false);
}
