/*
 * Keeps one GridPrintSettings per grid by attaching a named holder object as a direct child of the
 * grid. PrintSettings creates the holder on first use and hands back a reference to edit.
 * PrintSettingsOf only reads, returning a copy, or defaults when no holder exists.
 */
#include "gridservices/print/GridPrintSettings.h"

#include "platform/grid/GridStore.h"

namespace {
// Lives as a child of the grid, so that the settings go with it.
class PrintSettingsHolder : public QObject {
public:
    explicit PrintSettingsHolder(QObject* parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("gridPrintSettings"));
    }
    GridPrintSettings settings;
};

PrintSettingsHolder* holderOf(const GridStore& grid)
{
    // The lookup checks both the holder's type and its object name, and searches direct children
    // only.
    return grid.findChild<PrintSettingsHolder*>(QStringLiteral("gridPrintSettings"),
                                                Qt::FindDirectChildrenOnly);
}
}

GridPrintSettings& PrintSettings(GridStore& grid)
{
    PrintSettingsHolder* h = holderOf(grid);
    // The new holder's parent is the grid, so Qt deletes it with the grid, and later calls find
    // the same holder.
    if (!h)
        h = new PrintSettingsHolder(&grid);
    return h->settings;
}

GridPrintSettings PrintSettingsOf(const GridStore& grid)
{
    const PrintSettingsHolder* h = holderOf(grid);
    return h ? h->settings : GridPrintSettings();
}
