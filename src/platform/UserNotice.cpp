/*
 * Keeps one replaceable hook per kind of notice in a function-local static, and falls back to the
 * desktop beep when no hook is set.
 */
#include "platform/UserNotice.h"

#include <QApplication>

namespace {
std::function<void()>& beepHook()
{
    static std::function<void()> h;
    return h;
}

std::function<void(const QString&)>& refusalHook()
{
    static std::function<void(const QString&)> h;
    return h;
}
}

void refusedKeyBeep()
{
    if (beepHook())
        beepHook()();
    else
        QApplication::beep();
}

void setRefusedKeyBeepHook(std::function<void()> hook)
{
    beepHook() = std::move(hook);
}

void explainRefusal(const QString& text)
{
    // The fallback goes through refusedKeyBeep, so a beep hook set by a test also catches refusals
    // that have no explanation hook.
    if (refusalHook())
        refusalHook()(text);
    else
        refusedKeyBeep();
}

void setRefusalHook(std::function<void(const QString&)> hook)
{
    refusalHook() = std::move(hook);
}
