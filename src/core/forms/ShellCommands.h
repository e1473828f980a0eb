#pragma once

#include <QString>
#include <functional>

// The maintenance tools that the main window's menus call: the update
// launcher and the two support pages. The tools register them at start; an
// unregistered command stays disabled in the menus.
struct MaintenanceCommands {
    // True when the reinstaller has been started.
    std::function<bool(const QString& dbFolderName, const QString& setupFileName)> goReInst;
    std::function<void()> goHomePage;
    std::function<void()> goRemoteSupport;
};

void RegisterMaintenanceCommands(const MaintenanceCommands& commands);
const MaintenanceCommands& RegisteredMaintenanceCommands();
