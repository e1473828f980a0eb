#include "app/mainwindow/frmMain.h"
#include "app/startup/Startup.h"
#include "masterdata/MasterDataForms.h"
#include "reports/frame/ReportForms.h"
#include "tools/ToolCommands.h"
#include "vouchers/VoucherForms.h"

int main(int argc, char** argv)
{
    RegisterMasterDataForms();
    RegisterVoucherForms();
    RegisterReportForms();
    RegisterToolCommands();
    setMainWindowOpener([] { ShowMainWindow(); });
    return Main(argc, argv);
}
