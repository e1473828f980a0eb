/*
 * Reaches the X server through Qt's native interfaces. XcbConnection, XcbRootWindow and
 * XcbServerTimeNow return null, XCB_NONE or XCB_CURRENT_TIME when the program is not on X, and
 * XcbAtom makes a blocking round trip.
 */
#include "platform/x11/XcbConnection.h"

#include <QGuiApplication>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>
#include <cstdlib>
#include <cstring>

xcb_connection_t* XcbConnection()
{
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!gui)
        return nullptr;
    auto* x11 = gui->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t XcbRootWindow()
{
    if (!XcbConnection())
        return XCB_NONE;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    // Qt hands the root window back as a pointer-sized value, which is narrowed to an X window id.
    return native ? static_cast<xcb_window_t>(
               reinterpret_cast<quintptr>(native->nativeResourceForIntegration(QByteArrayLiteral("rootwindow"))))
                  : XCB_NONE;
}

xcb_atom_t XcbAtom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    // A failed request gives XCB_NONE; the reply is freed either way, and free does nothing on
    // null.
    const xcb_atom_t a = reply ? reply->atom : XCB_NONE;
    free(reply);
    return a;
}

xcb_timestamp_t XcbServerTimeNow()
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!native || !screen || !XcbConnection())
        return XCB_CURRENT_TIME;
    return xcb_timestamp_t(reinterpret_cast<quintptr>(native->nativeResourceForScreen("gettimestamp", screen)));
}
