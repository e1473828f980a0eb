/*
 * Runs the route list window on MasterListWindow with a RouteListQuery, where each route fills a
 * block of adjacent rows that share its sn, one row per stop. The count label, the selection, the
 * delete confirmation and the row removal are overridden to work on those blocks. SyncUpdateRute
 * rewrites a block after the route dialog has saved: a new route is appended at the end, and
 * otherwise the active route's block is replaced where it stood.
 */
#include "masterdata/routes/FBRute_admin.h"

#include "core/Messages.h"
#include "gridservices/GridLook.h"
#include "masterdata/routes/FBRute_save.h"
#include "masterdata/routes/RouteListQuery.h"
#include "platform/Twips.h"
#include "platform/grid/GridView.h"

#include <QCheckBox>
#include <QLabel>

FBRute_admin::FBRute_admin(QWidget* parent)
    : MasterListWindow(RouteList::kind(), std::make_unique<RouteListQuery>(), parent)
{
    lblRC->setText(QStringLiteral("총 코스/노선수:"));
    lblRC->setGeometry(twipsRect(120, 120, 1350, 255));
    // Keeps the count label's height and moves it right to sit after the wider caption.
    lblRecCount->move(twipsToPixelsX(1485), lblRecCount->y());
    ShowRecCount();
}

const RouteListQuery& FBRute_admin::routes() const
{
    // Holds because the constructor hands a RouteListQuery to the base.
    return static_cast<const RouteListQuery&>(query());
}

void FBRute_admin::ShowRecCount()
{
    try {
        // The text is courses, then the query's count; closed records count only while the hidden
        // box is ticked, and a failing query is reported instead of thrown.
        lblRecCount->setText(routes().countText(chkShowHidden->isChecked()));
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, QStringLiteral("ShowRecCount"), OwnerKind::Form, kind().formName);
    }
}

long FBRute_admin::GetSelSn(int row) const
{
    const GridStore& g = spList->store();
    // No rows gives 0, which GetSelCode turns into an empty string.
    if (g.maxRows() == 0)
        return 0;
    // Every row of a block carries the same sn, so any stop's row names its route.
    return GetCellText(g, RouteList::Sn, row).toLong();
}

QString FBRute_admin::GetSelCode() const
{
    const long sn = GetSelSn(GridAddr::Active);
    return sn == 0 ? QString() : QString::number(sn);
}

bool FBRute_admin::confirmDelete(const QString&)
{
    const GridStore& g = spList->store();
    // The route's code comes from the active row, and the text warns that all of the route's stops
    // go with it.
    return MsgYesNo(QStringLiteral("선택된 코스노선(") + GetCellText(g, RouteList::Code3, g.activeRow())
                        + QStringLiteral(") 및 그에 속한 모든 정류장을 삭제합니다.\r\n"
                                         "정말로 삭제 하시겠습니까?\r\n\r\n"
                                         "한 정류장만 삭제하고 싶은 경우 수정창에서 처리하세요."))
           == MsgYes;
}

void FBRute_admin::removeDeletedRows()
{
    // Deletes every row that shares the active row's sn.
    DeleteSpreadRowGroup(*spList, RouteList::Sn, spList->store().activeRow(), true, true);
}

void FBRute_admin::SyncUpdateRute(MasterEditDialog* Frm, int eUpdateMode)
{
    auto* dlg = dynamic_cast<FBRute_save*>(Frm);
    if (!dlg)
        return;
    GridStore& g = spList->store();
    const RouteStopRows& stops = dlg->stops();
    const int n = stops.stopCount();
    int first = 0;
    // A new route is appended: with 10 rows and 3 stops, first is 11 and the grid grows to 13
    // rows.
    if (eUpdateMode == 1) {
        first = g.maxRows() + 1;
        g.setMaxRows(g.maxRows() + n);
        ShowRecCount();
    } else {
        // The route's block goes, and its new rows take its place.
        first = g.maxRows() > 0 ? DeleteSpreadRowGroup(g, RouteList::Sn, g.activeRow(), false, true)
                                : 1;
        g.setMaxRows(g.maxRows() + n);
        g.insertRows(first, n);
    }
    // Column -1 applies the colour across the whole row, so a closed route's block shows in
    // ClosedRowColor.
    const QColor color = dlg->HiddenChecked() ? ClosedRowColor() : QColor(0, 0, 0);
    // The route cells repeat on every stop row, and the list's column merging then shows them
    // once.
    for (int i = 1; i <= n; ++i) {
        const int row = first + i - 1;
        g.setText(RouteList::Code3, row, dlg->RouteCode3());
        g.setText(RouteList::Name, row, dlg->FieldText(FBRute_save::Name));
        g.setText(RouteList::Distance, row, dlg->FieldText(FBRute_save::Distance));
        g.setText(RouteList::Stop, row, stops.text(RouteStopRows::Name, i));
        g.setText(RouteList::Time, row, stops.text(RouteStopRows::Time, i));
        g.setText(RouteList::Memo, row, stops.text(RouteStopRows::Memo, i));
        g.setText(RouteList::Sn, row, QString::number(dlg->RouteSn()));
        g.setForeColor(-1, row, color);
    }
    // A route saved without stops writes no rows, so the active cell stays where it was.
    if (n > 0)
        g.setActiveCell(g.activeCol(), first);
}
