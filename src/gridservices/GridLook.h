#pragma once

#include "platform/grid/GridStore.h"

#include <QColor>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QWidget;
class GridView;

// The common grid look and the shared cell, total and subtotal services.
// Every procedure takes the grid first; a GridView converts to its store, so
// windows pass their grid and headless code (the report engine) a store.
// Columns and rows of -2 mean the active cell's, where a procedure says so.

// Colours of the grids.
QColor LockedCellColor();   // 225,225,225
QColor OddRowColor();       // white
QColor EvenRowColor();      // 243,249,251
QColor SelectionColor();    // 254,254,186
QColor HeaderColor();       // 185,220,185
QColor HeaderTextColor();   // 3,55,6
QColor TotalRowColor();     // 224,240,224: total rows and the sums strip
QColor SubTotalRowColor();  // 224,255,224

// The tag on the row-header cell of every subtotal row.
inline const QString kSubTotalTag = QStringLiteral("subtot");

void CommonSpreadDesign(GridStore& sp, bool bLock, bool bClearRows, bool bColSort,
                        bool bSingleSel, bool bOddEven);
QString GetCellText(const GridStore& sp, int nCol, int nRow);
void SetNumberCell(GridStore& sp, int nCol, int nDecPlaces, bool bVCenter, int nRow, bool bNegRed);
void SetColLock(GridStore& sp, int nCol, bool bColor, bool bLock);
void SetRowLock(GridStore& sp, int nRow, bool bColor, bool bLock);
// Applies the module's default row height and font size, which are both 0
// in this program, so that the call leaves every grid as it is.
void ApplyGridDefaults(GridStore& sp);
// The same with given defaults (nothing when either is 0).
void ApplyGridDefaults(GridStore& sp, double defaultRowHeight, double defaultFontSize);
// Deleting a row (-2: the active one) or the run of rows that share its text
// in nCol (the run's first row is returned); a row below 1 deletes nothing.
void DeleteSpreadRow(GridStore& sp, int nRow, bool bNotice, bool bShrink);
int DeleteSpreadRowGroup(GridStore& sp, int nCol, int nRow, bool bNotice, bool bShrink);

// Total and subtotal rows.
void AddTotalRow(GridStore& sp, int nLabelCol, bool bBold, const QString& vLabel);
void SetTotalFormula(GridStore& sp, int nCol);
void MarkSubTotalRow(GridStore& sp, int nRow, bool bBold, bool bReuseRow, bool bColor);
void InsertSubTotal(GridStore& sp, int nKeyCol, const std::vector<int>& aSumCols, int nSumUBound,
                    int nLabelCol, int nCopyCol1, int nStartRow, bool bHasTotalRow, int nEndRow,
                    bool bTwoColKey, int nCopyCol2, bool bWriteKey, int nCopyFrom, bool bBold,
                    const QVariant& vReserved, int nCopyTo, const QString& vLabel, int nSpacerRow);
void InitTotalSpread(GridStore& spTotal, const GridStore& spList, int nLabelCol);
void SetColSumFormula(GridStore& sp, int nSrcCol, int nDstCol);

// The grid's right-button menu (frm names the layout file).
void ShowSpreadMenu(QWidget* frm, GridView& sp, bool bRptCol, const QString& sIniSuffix,
                    bool bShortcutKeys, bool bSubTotal);
void ShowSheetShortcutKeys(GridView& sp);
// The habit of a window's list grid: the right button opens the grid's menu
// (without report columns, with the subtotal items), and every column width
// the user drags is stored in the window's layout file.
void ConnectSpreadMenuAndWidths(QWidget* frm, GridView& sp);
// The habit of a list to choose from: a double click on a data row, or
// Enter on one (the key then goes no further), chooses it.
void ConnectRowChoice(QObject* context, GridView& sp, std::function<void()> choose);
// The report-column dialog that item 04 opens, when one is installed.
using ReportColumnDialog = void (*)(QWidget* frm, GridView& sp);
void setReportColumnDialog(ReportColumnDialog dialog);
