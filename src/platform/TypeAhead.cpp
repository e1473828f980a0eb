/*
 * Builds the X11 key handler only when an XCB connection is available; otherwise the object holds
 * nothing.
 */
#include "platform/TypeAhead.h"

#include "platform/x11/XcbConnection.h"
#include "platform/x11/XcbTypeAhead.h"

TypeAhead::TypeAhead()
{
    if (xcb_connection_t* c = XcbConnection())
        m_x11 = std::make_unique<XcbTypeAhead>(c);
}

TypeAhead::~TypeAhead() = default;
