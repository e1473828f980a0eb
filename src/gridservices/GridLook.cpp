/*
 * Gives grids the program's common look and offers cell services that windows share: reading cell
 * text, number cells, locking columns and rows, and deleting a row or a run of rows.
 * CommonSpreadDesign runs its steps one by one through guarded, so a step that throws is reported
 * and the rest still run. Settings go through changeSettings, which reads the grid's settings,
 * changes a copy and writes it back. Row or column -1 is passed for a whole column, row or grid,
 * and GridAddr::Active for the active cell's.
 */
#include "gridservices/GridLook.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "gridservices/GridNotice.h"

#include <cmath>

namespace {
// The module's default row height and font size: nothing in the program
// assigns them, so ApplyGridDefaults leaves every grid as designed.
constexpr double kDefaultRowHeight = 0;
constexpr double kDefaultFontSize = 0;

// Catches std::exception only; the error names the given procedure and module, and the caller goes
// on to its next step.
template <class F> void guarded(const char* procedure, const char* module, F&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, QString::fromLatin1(procedure), OwnerKind::Module,
                            QString::fromLatin1(module));
    }
}

// The settings are copied out, changed by f and written back whole, so each step changes just the
// fields f sets.
template <class F> void changeSettings(GridStore& sp, F&& f)
{
    GridSettings s = sp.settings();
    f(s);
    sp.setSettings(s);
}
}

QColor LockedCellColor() { return QColor(225, 225, 225); }
QColor OddRowColor() { return QColor(255, 255, 255); }
QColor EvenRowColor() { return QColor(243, 249, 251); }
QColor SelectionColor() { return QColor(254, 254, 186); }
QColor HeaderColor() { return QColor(185, 220, 185); }
QColor HeaderTextColor() { return QColor(3, 55, 6); }
QColor TotalRowColor() { return QColor(224, 240, 224); }
QColor SubTotalRowColor() { return QColor(224, 255, 224); }

void CommonSpreadDesign(GridStore& sp, bool bLock, bool bClearRows, bool bColSort,
                        bool bSingleSel, bool bOddEven)
{
    const char* proc = "CommonSpreadDesign";
    const char* mod = "MduSpread";
    // With bLock, operation mode 3 is set only for single selection, then the arrow cursor, block
    // selection options 0 and a lock on every cell; without it the grid stays in edit mode with
    // typing replacing the cell.
    if (bLock) {
        guarded(proc, mod, [&] {
            if (bSingleSel)
                sp.setOperationMode(3);
        });
        guarded(proc, mod, [&] { changeSettings(sp, [](GridSettings& s) { s.arrowCursor = true; }); });
        guarded(proc, mod, [&] { sp.setSelectBlockOptions(0); });
        guarded(proc, mod, [&] { sp.setLock(-1, -1, true); });
    } else {
        guarded(proc, mod, [&] {
            sp.setEditModePermanent(true);
            sp.setEditModeReplace(true);
        });
    }
    guarded(proc, mod, [&] { changeSettings(sp, [](GridSettings& s) { s.noBeep = true; }); });
    if (bColSort)
        guarded(proc, mod, [&] { sp.setUserColAction(1); });
    if (app().gUseColorTheme)
        guarded(proc, mod, [&] { sp.setShadowColors(HeaderColor(), HeaderTextColor()); });
    guarded(proc, mod, [&] { ApplyGridDefaults(sp); });
    guarded(proc, mod, [&] {
        changeSettings(sp, [](GridSettings& s) {
            s.autoCellTypes = true;
            s.backColorStyle = 1;
            s.selBackColor = SelectionColor();
            s.textTip = 1;
        });
    });
    // Clearing leaves no data rows; only then, and only with row headers shown, does the corner
    // cell (0,0) get "No".
    if (bClearRows)
        guarded(proc, mod, [&] { sp.setMaxRows(0); });
    guarded(proc, mod, [&] { changeSettings(sp, [](GridSettings& s) { s.refStyle = 2; }); });
    if (bOddEven)
        guarded(proc, mod, [&] {
            sp.setOddEvenRowColor(OddRowColor(), QColor(0, 0, 0), EvenRowColor(), QColor(0, 0, 0));
        });
    guarded(proc, mod, [&] { changeSettings(sp, [](GridSettings& s) { s.actionKeysOff = true; }); });
    if (bClearRows && sp.settings().rowHeadersShow)
        guarded(proc, mod, [&] { sp.setText(0, 0, QStringLiteral("No")); });
}

QString GetCellText(const GridStore& sp, int nCol, int nRow)
{
    // Column and row are resolved separately, so one can be given and the other taken from the
    // active cell. A cell getText cannot read gives an empty string.
    if (nCol == GridAddr::Active)
        nCol = sp.activeCol();
    if (nRow == GridAddr::Active)
        nRow = sp.activeRow();
    QString v;
    return sp.getText(nCol, nRow, v) ? v : QString();
}

void SetNumberCell(GridStore& sp, int nCol, int nDecPlaces, bool bVCenter, int nRow, bool bNegRed)
{
    // The number format gets separators, nDecPlaces places and bounds of plus or minus
    // 999,999,999,999.
    sp.setCellType(nCol, nRow, CellType::Number);
    NumberFormat f;
    f.decPlaces = nDecPlaces;
    f.showSep = true;
    f.max = 999999999999.0;
    f.min = -999999999999.0;
    f.negRed = bNegRed;
    sp.setNumberFormat(nCol, nRow, f);
    if (bVCenter)
        sp.setTypeVAlign(nCol, nRow, VAlign::Center);
}

void SetColLock(GridStore& sp, int nCol, bool bColor, bool bLock)
{
    sp.setLock(nCol, -1, bLock);
    // Unlocking with bColor set paints the column white again.
    if (bColor)
        sp.setBackColor(nCol, -1, bLock ? LockedCellColor() : QColor(255, 255, 255));
}

void SetRowLock(GridStore& sp, int nRow, bool bColor, bool bLock)
{
    sp.setLock(-1, nRow, bLock);
    // Only locking paints; unlocking a row leaves its colour as it was.
    if (bColor && bLock)
        sp.setBackColor(-1, nRow, LockedCellColor());
}

void ApplyGridDefaults(GridStore& sp, double defaultRowHeight, double defaultFontSize)
{
    // A 0 in either default means nothing at all is applied.
    if (defaultRowHeight == 0 || defaultFontSize == 0)
        return;
    sp.setFontSize(-1, -1, defaultFontSize);
    sp.setRowHeight(-1, defaultRowHeight);
    // Column header rows get font size 10 whatever the default. Row 0 gets the default height plus
    // 2, at most 20: 15 gives 17, and 18 or more gives 20.
    for (int n = 0; n < sp.colHeaderRows(); ++n)
        sp.setFontSize(-1, GridAddr::headerRow(n), 10);
    sp.setRowHeight(0, defaultRowHeight >= 18 ? 20 : defaultRowHeight + 2);
}

void ApplyGridDefaults(GridStore& sp)
{
    ApplyGridDefaults(sp, kDefaultRowHeight, kDefaultFontSize);
}

void DeleteSpreadRow(GridStore& sp, int nRow, bool bNotice, bool bShrink)
{
    if (nRow == GridAddr::Active)
        nRow = sp.activeRow();
    if (nRow < 1)
        return;   // the header rows are never a line to delete
    // With bShrink the row count is cut to the rows holding data, so empty rows below go too; the
    // notice follows the refresh.
    sp.deleteRows(nRow, 1);
    if (bShrink)
        sp.setMaxRows(sp.dataRowCnt());
    sp.refresh();
    if (bNotice)
        GridTransientNotice(QStringLiteral("자료를 삭제하였습니다."), 500);
}

int DeleteSpreadRowGroup(GridStore& sp, int nCol, int nRow, bool bNotice, bool bShrink)
{
    if (nRow == GridAddr::Active)
        nRow = sp.activeRow();
    // A row below 1 comes back unchanged, not as the first of a deleted run.
    if (nRow < 1)
        return nRow;   // the header rows are never a line to delete
    // The run is the rows next to nRow with the same text in nCol, empty matching empty: texts A,
    // B, B, B in rows 3 to 6 with nRow 5 give first 4 and next 7, so rows 4 to 6 go and 4 is
    // returned.
    const QString key = GetCellText(sp, nCol, nRow);
    int first = nRow;
    while (first - 1 >= 1 && GetCellText(sp, nCol, first - 1) == key)
        --first;
    int next = nRow + 1;
    while (next <= sp.maxRows() && GetCellText(sp, nCol, next) == key)
        ++next;
    sp.deleteRows(first, next - first);
    if (bShrink)
        sp.setMaxRows(sp.dataRowCnt());
    sp.refresh();
    if (bNotice)
        GridTransientNotice(QStringLiteral("자료를 삭제하였습니다."), 500);
    return first;
}
