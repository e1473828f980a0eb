#include "controls/Beep.h"

#include <QApplication>

namespace {
std::function<void()>& hook()
{
    static std::function<void()> h;
    return h;
}
}

void Beep()
{
    if (hook())
        hook()();
    else
        QApplication::beep();
}

void setBeepHook(std::function<void()> h)
{
    hook() = std::move(h);
}
