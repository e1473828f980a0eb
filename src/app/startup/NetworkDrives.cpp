/*
 * Gives the program free functions for mapping, adding and cancelling network drives, and for
 * finding where a path lies locally. Each call builds a new DriveTable over the settings folder
 * and, where a connection changes, a NetDriveConnector with the current mounter, the message
 * service and the application title. Nothing is kept from one call to the next.
 */
#include "app/startup/NetworkDrives.h"

#include "core/AppContext.h"
#include "platform/Settings.h"
#include "platform/netdrive/DriveTable.h"
#include "platform/netdrive/Mounter.h"
#include "platform/netdrive/NetDriveConnector.h"

namespace {
DriveTable driveTable()
{
    return DriveTable(app().settings().folder());
}
}

QString MapNetworkDrive(const QString& remotePath, const QString& password, const QString& drive,
                        bool retry)
{
    DriveTable table = driveTable();
    NetDriveConnector c(table, currentMounter(), app().messages(), app().gAppTitle);
    return c.mapNetworkDrive(remotePath, password, drive, retry);
}

bool AddNetConnection(const QString& drive, const QString& remotePath, const QString& password,
                      const QString& userName)
{
    DriveTable table = driveTable();
    NetDriveConnector c(table, currentMounter(), app().messages(), app().gAppTitle);
    return c.addNetConnection(drive, remotePath, password, userName);
}

bool CancelNetConnection(const QString& drive)
{
    DriveTable table = driveTable();
    NetDriveConnector c(table, currentMounter(), app().messages(), app().gAppTitle);
    return c.cancelNetConnection(drive);
}

QString LocalPath(const QString& path)
{
    // Only the table is needed here, so no connector is built.
    return driveTable().localPath(path);
}
