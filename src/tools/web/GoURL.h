#pragma once

#include "core/WebAddress.h"

#include <QString>

// The main window's commands "홈페이지(&H)" and "원격지원(&E)": after a
// question, the support home page or the remote-support page opens in the
// desktop's browser. Both addresses are settings of the program
// ("Config" / "HomePageURL" and "Config" / "RemoteSupportURL").

void GoHomePage();
void GoRemoteSupport();
// Asks the question (unless skipQuestion) and opens the address.
void GoURL(const QString& address, const QString& question, bool skipQuestion);

// The remote-support page: the setting, or the program's default address.
QString RemoteSupportUrl();
