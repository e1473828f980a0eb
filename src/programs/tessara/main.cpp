#include "app/mainwindow/frmMain.h"
#include "app/startup/Startup.h"

int main(int argc, char** argv)
{
    setMainWindowOpener([] { ShowMainWindow(); });
    return Main(argc, argv);
}
