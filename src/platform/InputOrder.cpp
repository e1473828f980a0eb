#include "platform/InputOrder.h"

#ifdef TESSARA_X11_INPUT_ORDER
#include "platform/x11/XcbConnection.h"
#include "platform/x11/XcbInputOrder.h"
#else
// Built for a Qt whose private interface the X11 part was not written for:
// Qt's own input behaviour, as on other window systems.
class XcbInputOrder {};
#endif

#include <QByteArray>

InputOrder::InputOrder()
{
#ifdef TESSARA_X11_INPUT_ORDER
    if (xcb_connection_t* c = XcbConnection())
        m_x11 = std::make_unique<XcbInputOrder>(c);
#endif
}

InputOrder::~InputOrder() = default;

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
