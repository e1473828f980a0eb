/*
 * Saves through the current context's settings and, when that fails, warns with the file path in
 * the platform's separators; the caller gets false and decides what follows.
 */
#include "core/SettingsWrite.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "platform/Settings.h"

#include <QDir>

bool SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value)
{
    if (app().settings().save(appName, section, key, value))
        return true;
    ShowSettingsNotSaved(appName);
    return false;
}

void ShowSettingsNotSaved(const QString& appName)
{
    MsgWarn(QStringLiteral("설정을 저장하지 못했습니다.\r\n")
            + QDir::toNativeSeparators(app().settings().filePath(appName))
            + QStringLiteral("\r\n\r\n설정 파일이 읽기 전용이거나 디스크에 빈 공간이 없는지 확인하세요."));
}
