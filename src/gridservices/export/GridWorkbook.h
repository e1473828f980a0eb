#pragma once

#include <QString>

class GridStore;

// How a grid becomes one worksheet.
struct GridSheetOptions {
    QString sheetName = QStringLiteral("Sheet1");
    // The grid's column-header rows become the sheet's first rows, in bold
    // and centred, above the data rows.
    bool withHeaders = true;
    // Cells stay editable in the spreadsheet program. Without it the sheet
    // is protected and every cell keeps the grid's own lock.
    bool unlocked = true;
};

// What the export wrote, for the log and the caller.
struct GridWorkbookResult {
    bool ok = false;
    QString error;          // why it failed, in Korean
    int headerRows = 0;
    int dataRows = 0;
    int columns = 0;
    int mergedRanges = 0;
};

// Writes the grid as it shows its cells into a new .xlsx workbook: numbers
// as numbers with their decimals and separators, texts as texts, bold and
// alignment, column widths, row heights, hidden rows and columns, merged key
// cells and spans. An existing file of the same name is replaced only once
// the new one is complete. The log file records what was written, or why it
// failed; it is not written when logPath is empty.
GridWorkbookResult WriteGridWorkbook(const GridStore& grid, const QString& path,
                                     const QString& logPath,
                                     const GridSheetOptions& options = GridSheetOptions());
