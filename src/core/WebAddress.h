#pragma once

#include <QString>

// Web addresses that come from settings are opened only when they are http
// or https addresses with a host; anything else (a "file:" address, a
// program's path) never reaches the desktop's launcher.

// The web address an address setting stands for, when it is an http or
// https address with a host; otherwise empty.
QString WebAddress(const QString& setting);
// Opens the address with the desktop's browser; an address that is no web
// address is refused with a box. True when it was handed to the browser.
bool OpenURL(const QString& address);
