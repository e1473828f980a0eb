#pragma once

#include <QString>

class GridStore;
class QDateTime;

// Sends a grid to a new Excel workbook ExpExcel/Exp<YYMMDD_HHMMSS>.xlsx with
// its log Exp<YYMMDD_HHMMSS>LOG.TXT beside it, after asking, and opens it
// with the desktop's program (or, when none opens it, says where it is). Returns the workbook's path, or an empty text
// when nothing was written. The grid itself is only read: it ends exactly
// as it was, whatever happens.
//  - bUnlock: the sheet's cells stay editable (otherwise the sheet is
//    protected and keeps the grid's locks);
//  - bNoQuestion: no question first;
//  - bWholeBook: the grid's whole book, which is its one sheet;
//  - bOpen: open the workbook afterwards;
//  - bWithHeaders: the column-header rows head the sheet, bold and centred.
QString ExportToExcelFile(const GridStore& sp, const QString& sSheetName = QStringLiteral("Sheet1"),
                          bool bUnlock = true, bool bNoQuestion = false, bool bWholeBook = false,
                          bool bOpen = true, bool bWithHeaders = true);

// The workbook and log names of an export made at the given moment.
QString ExcelExportFolder();
QString ExcelExportStem(const QDateTime& at);
