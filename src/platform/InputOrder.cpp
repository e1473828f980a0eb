#include "platform/InputOrder.h"

#ifdef TESSARA_X11_INPUT_ORDER
#include "platform/x11/XcbConnection.h"
#include "platform/x11/XcbInputOrder.h"
#else
// Built for a Qt whose private interface the X11 part was not written for:
// Qt's own input behaviour, as on other window systems.
class XcbInputOrder {};
#endif

#include <QAbstractEventDispatcher>
#include <QByteArray>

namespace {
// The one the program keeps (a test's, the latest made).
InputOrder* g_live = nullptr;
}

InputOrder::InputOrder()
{
#ifdef TESSARA_X11_INPUT_ORDER
    if (xcb_connection_t* c = XcbConnection())
        m_x11 = std::make_unique<XcbInputOrder>(c);
#endif
    g_live = this;
}

InputOrder::~InputOrder()
{
    if (g_live == this)
        g_live = nullptr;
}

void InputOrder::inputGoesOn()
{
#ifdef TESSARA_X11_INPUT_ORDER
    if (g_live && g_live->m_x11)
        g_live->m_x11->inputGoesOn();
#endif
    // The window system hands out what it kept at its next turn, which
    // comes once something wakes the event loop.
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
        loop->wakeUp();
}

void InputOrder::dropInputSoFar()
{
#ifdef TESSARA_X11_INPUT_ORDER
    if (g_live && g_live->m_x11)
        g_live->m_x11->dropInputSoFar();
#endif
}

void InputOrder::setInputMethodTimeout(std::chrono::milliseconds timeout)
{
#ifdef TESSARA_X11_INPUT_ORDER
    InputMethodAnswers::setTimeout(timeout);
#else
    (void)timeout;
#endif
}

void InputOrder::prepare()
{
#ifdef TESSARA_X11_INPUT_ORDER
    qputenv("QT_XCB_NO_XI2", "1");
#endif
}
