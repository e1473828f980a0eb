#pragma once

#include "platform/grid/GridTypes.h"

#include <QString>

class GridStore;

// What to print of a grid.
enum class PrintType : int {
    All = 0,          // every page
    CellRange = 1,    // the block in GridPrintSettings::block
    CurrentPage = 2,  // the page holding the active cell
    PageRange = 3,    // pageStart..pageEnd
};

// The print properties of one grid: they stay on the grid from one print to
// the next, as the print service and the print dialogs left them.
struct GridPrintSettings {
    // Margins in twips (1440 to the inch).
    int marginLeft = 720;
    int marginRight = 720;
    int marginTop = 720;
    int marginBottom = 720;
    int orientation = 1;            // 1 portrait, 2 landscape
    QString header;                 // page header code string
    QString footer;                 // page footer code string
    bool colHeaders = true;
    bool rowHeaders = true;
    bool gridLines = true;
    bool border = true;
    bool color = true;
    bool shadows = true;            // shading of the header cells
    bool useDataMax = false;        // false: every row up to MaxRows prints
    int scalingMethod = 0;          // 0 none, 1 shrink the sheet to fit one page
    PrintType printType = PrintType::All;
    GridBlock block;                // for PrintType::CellRange
    qint16 pageStart = 1;           // for PrintType::PageRange
    qint16 pageEnd = 1;
};

// The print properties kept on the grid (made with the defaults on first use).
GridPrintSettings& PrintSettings(GridStore& grid);
// A copy; the defaults for a grid that never had any.
GridPrintSettings PrintSettingsOf(const GridStore& grid);
