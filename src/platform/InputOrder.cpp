#include "platform/InputOrder.h"

#include "platform/x11/XcbConnection.h"
#include "platform/x11/XcbInputOrder.h"

#include <QByteArray>

InputOrder::InputOrder()
{
    if (xcb_connection_t* c = XcbConnection())
        m_x11 = std::make_unique<XcbInputOrder>(c);
}

InputOrder::~InputOrder() = default;

void InputOrder::setInputMethodTimeout(std::chrono::milliseconds timeout)
{
    InputMethodAnswers::setTimeout(timeout);
}

void InputOrder::prepare()
{
    qputenv("QT_XCB_NO_XI2", "1");
}
