#include "platform/InputHold.h"

#include "platform/InputOrder.h"

#ifdef TESSARA_X11_INPUT_ORDER
#include "platform/x11/HeldCalls.h"
#endif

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
    if (--g_holds == 0) {
#ifdef TESSARA_X11_INPUT_ORDER
        // The calls queued meanwhile come first, as they were made first.
        HeldCalls::letGo();
#endif
        InputOrder::inputGoesOn();
    }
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
    const struct Served {
        ~Served() { g_serving = false; }
    } served;
#ifdef TESSARA_X11_INPUT_ORDER
    // A repaint runs Qt's posted events; the queued calls among them would
    // run program code in the middle of the held step. Built with another
    // Qt they run (a statement they start on the waiting connection is
    // refused).
    HeldCalls::holdBack();
#endif
    // Qt keeps back the window system's input events while it is told to
    // leave them out, and hands them out first, in order, once it is not.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers
                                    | QEventLoop::X11ExcludeTimers);
}

void InputHold::dropInputSoFar()
{
    InputOrder::dropInputSoFar();
}
