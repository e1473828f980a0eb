/*
 * Registers the master data, voucher and report forms, the tool commands and the main window
 * opener, then runs Main, or Main with the network setup when the arguments ask for it.
 */
#include "app/mainwindow/frmMain.h"
#include "app/startup/Startup.h"
#include "masterdata/MasterDataForms.h"
#include "reports/frame/ReportForms.h"
#include "tools/ToolCommands.h"
#include "tools/network/NetworkSetup.h"
#include "vouchers/VoucherForms.h"

int main(int argc, char** argv)
{
    RegisterMasterDataForms();
    RegisterVoucherForms();
    RegisterReportForms();
    RegisterToolCommands();
    setMainWindowOpener([] { ShowMainWindow(); });
    if (WantsNetworkSetup(argc, argv))
        return Main(argc, argv, RunNetworkSetup);
    return Main(argc, argv);
}
