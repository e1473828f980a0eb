#include "app/startup/modMain.h"

#include "app/core/AppContext.h"
#include "app/db/DataAccess.h"
#include "platform/Settings.h"

// Filled in with the start-up sequence; for now only what the main window needs.
bool InitApp()
{
    return false;
}

void StartApp()
{
}

void DestroyApp()
{
    CloseDB();
}

void SetDBPath(const QString& folder)
{
    app().gDBPath = folder;
    app().settings().save(app().gAppTitle, QStringLiteral("Config"), QStringLiteral("DB경로"), folder);
}

void GetLoginUserInfo()
{
}
