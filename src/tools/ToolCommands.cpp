/*
 * Fills the shell's maintenance command table with the reinstall, home page and remote support
 * handlers, then registers that table.
 */
#include "tools/ToolCommands.h"

#include "core/forms/ShellCommands.h"
#include "tools/reinstall/ReInstall.h"
#include "tools/web/GoURL.h"

void RegisterToolCommands()
{
    MaintenanceCommands commands;
    commands.goReInst = GoReInst;
    commands.goHomePage = GoHomePage;
    commands.goRemoteSupport = GoRemoteSupport;
    RegisterMaintenanceCommands(commands);
}
