#pragma once

#include "platform/grid/GridStore.h"

#include <QString>
#include <QVariant>
#include <vector>

// Total and subtotal rows of a grid, written by the grid's windows, its
// right-button menu and the report engine alike.

// The tag on the row-header cell of every subtotal row.
inline const QString kSubTotalTag = QStringLiteral("subtot");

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
