#include "platform/InputHold.h"

#include "platform/InputOrder.h"

#include <QCoreApplication>

namespace {
int g_holds = 0;
bool g_serving = false;
}

InputHold::InputHold()
{
    ++g_holds;
}

InputHold::~InputHold()
{
    if (--g_holds == 0)
        InputOrder::inputGoesOn();
}

bool InputHold::active()
{
    return g_holds > 0;
}

void InputHold::serveWindows()
{
    if (g_serving)
        return;
    g_serving = true;
    // Qt keeps back the window system's input events while it is told to
    // leave them out, and hands them out first, in order, once it is not.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers
                                    | QEventLoop::X11ExcludeTimers);
    g_serving = false;
}

void InputHold::dropInputSoFar()
{
    InputOrder::dropInputSoFar();
}
