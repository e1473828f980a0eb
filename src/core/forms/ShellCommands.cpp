/*
 * Keeps one set of maintenance commands for the process; registering replaces the whole set and
 * announces it through the form registry.
 */
#include "core/forms/ShellCommands.h"

#include "core/forms/FormRegistry.h"

namespace {
MaintenanceCommands& commands()
{
    static MaintenanceCommands c;
    return c;
}
}

void RegisterMaintenanceCommands(const MaintenanceCommands& c)
{
    commands() = c;
    emit FormRegistry::instance().maintenanceCommandsChanged();
}

const MaintenanceCommands& RegisteredMaintenanceCommands()
{
    return commands();
}
