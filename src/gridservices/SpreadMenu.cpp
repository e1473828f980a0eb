/*
 * Builds the grid's right-button menu as a coded list for ShowPopupMenu and acts on the number it
 * returns. Row height and font size are asked for with InputBox, applied to the grid and stored
 * through the layout-file functions; the reset item deletes the file. The subtotal items hide or
 * show rows by the tag on their row-header cell. Grid signals are also wired to this menu, to
 * column-width saving and to a row-choice callback. The report-column dialog is a function pointer
 * held in file-level state.
 */
#include "gridservices/GridLook.h"
#include "gridservices/GridTotals.h"
#include "gridservices/SpreadMenu.h"

#include "core/Messages.h"
#include "gridservices/InputBox.h"
#include "gridservices/LayoutFiles.h"
#include "gridservices/PopupMenu.h"
#include "platform/KeyArgs.h"
#include "platform/grid/GridView.h"

#include <cmath>

namespace {
ReportColumnDialog g_reportColumnDialog = nullptr;

const QString kCrLf = QStringLiteral("\r\n");

// Asks until the answer reads as 0 or lies in [low, high]; the typed text
// (empty on Cancel) and its number.
QString askNumber(QWidget* frm, const QString& prompt, const QString& title, int current,
                  double low, double high, double& number)
{
    // Cancel gives empty text whose leading number is 0, which ends the loop. Example with 8 to
    // 100: "5" asks again, "abc" reads as 0 and is returned, and "20px" reads as 20 and is
    // accepted.
    for (;;) {
        const QString answer = InputBox(prompt, title, QString::number(current), frm);
        number = LeadingNumber(answer);
        if (number == 0 || (number >= low && number <= high))
            return answer;
    }
}

void flipRows(GridView& sp, bool subTotalRows)
{
    GridStore& st = sp.store();
    // One redraw for the whole walk, however many rows change.
    const bool drawing = st.reDraw();
    st.setReDraw(false);
    for (int r = 1; r <= st.maxRows(); ++r)
        if ((st.cellTag(0, r) == kSubTotalTag) == subTotalRows)
            st.setRowHidden(r, !st.rowHidden(r));
    // The earlier redraw setting is restored rather than forced on, so a caller that switched
    // drawing off keeps it off.
    st.setReDraw(drawing);
    st.refresh();
}
}

void setReportColumnDialog(ReportColumnDialog dialog)
{
    g_reportColumnDialog = dialog;
}

void ShowSheetShortcutKeys(GridView& sp)
{
    const QString sep = kCrLf + kCrLf;
    MsgInfo(QStringLiteral(" - Ctrl + H : 단축키 목록보기") + sep + QStringLiteral(" - Ctrl + F : 찾기")
                + sep + QStringLiteral(" - Ctrl + E : 행숨김") + sep
                + QStringLiteral(" - Ctrl + W : 행숨김 취소(아래/위행)"),
            QStringLiteral("시트내 단축키 목록"));
    sp.setFocus();
}

void ShowSpreadMenu(QWidget* frm, GridView& sp, bool bRptCol, const QString& sIniSuffix,
                    bool bShortcutKeys, bool bSubTotal)
{
    QStringList items{QStringLiteral("01그리드 【줄높이】변경"),
                      QStringLiteral("02【글자크기】       변경"), QStringLiteral("-"),
                      QStringLiteral("03폼 및 그리드 설정【초기화】")};
    // Item 05 is offered only together with item 04.
    if (bRptCol) {
        items << QStringLiteral("-") << QStringLiteral("04【보고서】용 칼럼 설정");
        if (bShortcutKeys)
            items << QStringLiteral("-") << QStringLiteral("05시트내 【단축키】 목록");
    }
    if (bSubTotal)
        items << QStringLiteral("-") << QStringLiteral("06【소계】숨김/보기")
              << QStringLiteral("07【소계만】보기/해제");
    items << QStringLiteral("-") << QStringLiteral("00메    뉴      닫    기");

    GridStore& st = sp.store();
    // Closing the menu, or item 00, gives 0 and falls through to default.
    switch (ShowPopupMenu(frm, items)) {
    case 1: {
        // The current height is truncated to a whole number for the proposed answer.
        const int current = int(std::trunc(st.rowHeight(-1)));
        double n = 0;
        const QString answer = askNumber(
            frm, QStringLiteral("변경할 그리드의 줄높이를 입력하세요.(입력범위: 8~100, 0:기본값)"),
            QStringLiteral("그리드의 줄높이 변경"), current, 8, 100, n);
        if (answer.isEmpty() || n == current)
            return;
        if (n != 0) {
            // Example: 15 sets rows to 15 and row 0 to 17, while 24 sets row 0 to 20. This is the
            // rule LoadSpreadIni applies.
            st.setRowHeight(-1, n);
            st.setRowHeight(0, n >= 18 ? 20 : n + 2);
        } else {
            // The stored "0" is skipped by LoadSpreadIni, which accepts only heights above 0, so
            // the defaults hold on the next load as well.
            ApplyGridDefaults(st);
        }
        // The text is stored as typed; for example "20px" reads back through LeadingNumber as 20.
        SaveSpreadIni_Gn(frm, sp, QStringLiteral("RowHeight"), answer, sIniSuffix);
        return;
    }
    case 2: {
        // The current size is read from cell (1, 1) and rounded.
        const int current = int(std::lround(st.fontSize(1, 1)));
        double n = 0;
        const QString answer = askNumber(
            frm, QStringLiteral("변경할 글자의 크기를 입력하세요.(입력범위: 8~20, 0:기본값)"),
            QStringLiteral("그리드내 글자크기 변경"), current, 8, 20, n);
        if (answer.isEmpty() || n == current)
            return;
        if (n != 0) {
            st.setFontSize(-1, -1, n);
            for (int h = 0; h < st.colHeaderRows(); ++h)
                st.setFontSize(-1, GridAddr::headerRow(h), 10);
        } else {
            ApplyGridDefaults(st);
        }
        SaveSpreadIni_Gn(frm, sp, QStringLiteral("FontSize"), answer, sIniSuffix);
        return;
    }
    case 3:
        if (MsgYesNo(QStringLiteral("해당폼의 폼의 위치 및 크기, 그리드의 각 칸의 넓이") + kCrLf + kCrLf
                         + QStringLiteral(", 줄높이, 글자크기등이 모두 초기화 됩니다.") + kCrLf + kCrLf
                         + QStringLiteral("초기화 하시겠습니까?"),
                     QString(), true)
            != MsgYes)
            return;
        DelFormIni(frm->objectName() + sIniSuffix);
        // Only the file and the grid's defaults are reset here. The window's present place and
        // size are left as they are.
        ApplyGridDefaults(st);
        MsgInfo(QStringLiteral("초기화를 완료하였습니다.") + kCrLf + kCrLf
                + QStringLiteral("현재창을 닫고 다시 열어 주셔야 초기화된 형태가 제대로 보여집니다."));
        return;
    case 4:
        // With no dialog installed, item 04 does nothing.
        if (g_reportColumnDialog)
            g_reportColumnDialog(frm, sp);
        return;
    case 5:
        ShowSheetShortcutKeys(sp);
        return;
    case 6:
        flipRows(sp, true);
        return;
    case 7:
        flipRows(sp, false);
        return;
    default:
        return;
    }
}

void ConnectSpreadMenuAndWidths(QWidget* frm, GridView& sp)
{
    GridView* grid = &sp;
    // A dragged range is written one column at a time, each write rewriting the file, under the
    // empty suffix that the menu also uses.
    QObject::connect(grid, &GridView::colWidthChange, frm, [frm, grid](int c1, int c2) {
        for (int c = c1; c <= c2; ++c)
            SaveSpreadColWidth(frm, *grid, c, QString());
    });
    QObject::connect(grid, &GridView::mouseDown, frm, [frm, grid](int button, int, int, int) {
        if (button == 2)
            ShowSpreadMenu(frm, *grid, false, QString(), false, true);
    });
}

void ConnectRowChoice(QObject* context, GridView& sp, std::function<void()> choose)
{
    GridView* grid = &sp;
    QObject::connect(grid, &GridView::dblClick, context, [choose](int, int row) {
        // Clicks on row 0 and on header rows are ignored.
        if (row >= 1)
            choose();
    });
    QObject::connect(grid, &GridView::keyDown, context, [grid, choose](KeyArgs& k) {
        const int row = grid->store().activeRow();
        // Enter counts only on a row from 1 to maxRows. Clearing keyCode stops the grid from
        // handling the key as well.
        if (k.keyCode == WinKey::Return && row >= 1 && row <= grid->store().maxRows()) {
            k.keyCode = 0;
            choose();
        }
    });
}
