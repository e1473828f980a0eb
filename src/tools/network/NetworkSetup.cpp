/*
 * Detects the --network-setup switch and, when given, loads the connection type setting into the
 * app context and runs the setup dialog modally.
 */
#include "tools/network/NetworkSetup.h"

#include "core/AppContext.h"
#include "app/startup/Startup.h"
#include "platform/Settings.h"
#include "tools/network/FrmTool_NTSetup.h"

#include <cstring>

bool WantsNetworkSetup(int argc, char** argv)
{
    // Index 0 is the program's name, so the scan starts at 1; the switch must match exactly.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--network-setup") == 0)
            return true;
    }
    return false;
}

int RunNetworkSetup()
{
    AppContext& a = app();
    a.gCSType = settingNumber(a.settings().value(a.gAppTitle, QStringLiteral("환경설정"),
                                                 QStringLiteral("CSType"), QStringLiteral("0")));
    FrmTool_NTSetup dialog;
    dialog.exec();
    return 0;
}
