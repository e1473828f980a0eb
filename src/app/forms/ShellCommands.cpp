/*
 * Holds one process-wide MaintenanceCommands set; registering replaces it and emits FormRegistry's
 * maintenanceCommandsChanged, and readers get a reference.
 */
#include "app/forms/ShellCommands.h"

#include "app/forms/FormRegistry.h"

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
