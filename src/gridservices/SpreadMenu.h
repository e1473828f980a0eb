#pragma once

#include <QString>
#include <functional>

class GridView;
class QObject;
class QWidget;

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
