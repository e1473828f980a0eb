#pragma once

#include "platform/grid/GridStore.h"

#include <QColor>
#include <QString>

// The common grid look and the shared cell services. Every procedure takes
// the grid first; a GridView converts to its store, so windows pass their
// grid and headless code (the report engine) a store. Columns and rows of -2
// mean the active cell's, where a procedure says so. Total and subtotal rows:
// GridTotals.h; the grid's right-button menu: SpreadMenu.h.

// Colours of the grids.
QColor LockedCellColor();   // 225,225,225
QColor OddRowColor();       // white
QColor EvenRowColor();      // 243,249,251
QColor SelectionColor();    // 254,254,186
QColor HeaderColor();       // 185,220,185
QColor HeaderTextColor();   // 3,55,6
QColor TotalRowColor();     // 224,240,224: total rows and the sums strip
QColor SubTotalRowColor();  // 224,255,224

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
