/*
 * Exercises the course-route list form FBRute_admin, opened by its registered name over the
 * fixture routes, after init gives them stops. The list shows one grid row per stop: the
 * route-level columns are merged across a route's rows, and a route without stops still gets one
 * row. The tests check the course and route count label and the search by key, operator and word.
 * They also check how Edit and Add run FBRute_save as a modal and then rewrite or append that
 * route's block in place, and how DeleteFlow asks, refuses a route used by vouchers, and otherwise
 * removes the route with its stops. In editRoute, the dialog action is armed through actOnModal
 * before the call that opens the modal, and that call returns only after the action has run.
 */
#include "MasterFixture.h"
#include "support/MainWindowHost.h"
#include "support/ModalDialog.h"

#include "core/db/DataAccess.h"
#include "core/forms/FormRegistry.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "masterdata/routes/FBRute_admin.h"
#include "masterdata/routes/FBRute_save.h"
#include "masterdata/routes/RouteListQuery.h"
#include "platform/grid/GridView.h"
#include "platform/widgets/PictureButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

// The course-route list: one row per stop with the route's cells merged,
// the course and route count, a saved route's block rewritten in place, and
// the delete guarded by the vouchers.
class TestRoutesList : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rowsPerStopMergedByRoute();
    void countIgnoresTheSearchAndCountsClosedOnRequest();
    void searchByCodeNameAndMemo();
    void editedRouteIsRewrittenInPlace();
    void addedRouteIsAppended();
    void deleteIsGuardedByVouchers();
    void routeWithoutStopsOpensInItsDialog();

private:
    FBRute_admin* open();
    static QStringList column(FBRute_admin* w, int col);
    // Opens route sn in its dialog from the list, lets act change it and saves.
    void editRoute(FBRute_admin* w, int row, const std::function<void(FBRute_save*)>& act);

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<MainWindowHost> m_main;
};

void TestRoutesList::init()
{
    m_app = openMasterApp();
    QVERIFY(m_app);
    // Routes 01-1 (three stops), 01-2 (two), 02-1 closed (one), 02-2 without stops.
    ExecSQL("INSERT INTO course_d (mno, seq, stcode, stime, bigo) VALUES"
            " (1, 1, '01', '08:00', '첫차'), (1, 2, '02', '08:30', ''), (1, 3, '03', '09:00', ''),"
            " (2, 1, '02', '10:00', ''), (2, 4, '01', '10:40', ''), (3, 1, '01', '07:00', '')");
    // Route 2's header gets a memo for the memo search below.
    ExecSQL("UPDATE course_m SET bigo = '야간 운행' WHERE sn = 2");
    // The host window lives for the whole test and is released in cleanup before the app.
    m_main = std::make_unique<MainWindowHost>();
}

void TestRoutesList::cleanup()
{
    m_main.reset();
    m_app.reset();
}

FBRute_admin* TestRoutesList::open()
{
    return openForm<FBRute_admin>("FBRute_admin");
}

QStringList TestRoutesList::column(FBRute_admin* w, int col)
{
    QStringList out;
    // Grid rows count from 1 to maxRows. displayText returns the text as shown, so formatted
    // values such as 400.00 compare as displayed.
    for (int r = 1; r <= w->spList->store().maxRows(); ++r)
        out << w->spList->store().displayText(col, r);
    return out;
}

void TestRoutesList::editRoute(FBRute_admin* w, int row, const std::function<void(FBRute_save*)>& act)
{
    // Any row of a route, taken through its hidden Sn column, picks the route that Edit opens.
    w->spList->store().setActiveCell(RouteList::Sn, row);
    bool seen = false;
    // The action is armed before Edit, because Edit opens the dialog as a modal; seen records
    // whether the dialog came up at all.
    actOnModal<FBRute_save>(this, seen, [&](FBRute_save* d) {
        act(d);
        d->Save();
    });
    w->Edit();
    QVERIFY(seen);
}

void TestRoutesList::rowsPerStopMergedByRoute()
{
    FBRute_admin* w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("코스노선 관리"));
    // 02-2 has no stops: listed all the same, with empty stop cells.
    QCOMPARE(column(w, RouteList::Code3), (QStringList{"01-1", "01-1", "01-1", "01-2", "01-2", "02-2"}));
    QCOMPARE(column(w, RouteList::Stop), (QStringList{"터미널", "시청앞", "It's 역", "시청앞", "터미널", ""}));
    QCOMPARE(column(w, RouteList::Time).last(), QString());
    // The distance is shown with two decimals.
    QCOMPARE(column(w, RouteList::Distance).first(), QString("400.00"));
    QCOMPARE(column(w, RouteList::Memo).first(), QString("첫차"));
    QCOMPARE(column(w, RouteList::Sn), (QStringList{"1", "1", "1", "2", "2", "4"}));
    const GridStore& g = w->spList->store();
    // mergeRange gives the first and last row a cell is merged over: route columns span the
    // route's rows, e.g. rows 1 to 3 for 01-1 and rows 4 to 5 for 01-2, while stop cells stay one
    // row each.
    QCOMPARE(g.mergeRange(RouteList::Code3, 2), std::make_pair(1, 3));
    QCOMPARE(g.mergeRange(RouteList::Name, 5), std::make_pair(4, 5));
    QCOMPARE(g.mergeRange(RouteList::Stop, 2), std::make_pair(2, 2));
    // Sn stays in the grid but hidden, because rows are mapped back to routes through it.
    QVERIFY(g.colHidden(RouteList::Sn));
    QCOMPARE(g.settings().userColAction, 0);
}

void TestRoutesList::countIgnoresTheSearchAndCountsClosedOnRequest()
{
    FBRute_admin* w = open();
    // From the fixture, the label counts two courses and three open routes; the search below
    // leaves it unchanged even though only two rows match.
    QCOMPARE(w->lblRecCount->text(), QString("2 / 3"));
    w->htName->setText("01-2");
    w->Query();
    QCOMPARE(w->spList->store().maxRows(), 2);
    QCOMPARE(w->lblRecCount->text(), QString("2 / 3"));
    w->htName->setText(QString());
    // The click on the show-hidden box requeries by itself; the closed 02-1, with its one stop,
    // comes in at row 6, is counted in the label, and is drawn in red.
    w->chkShowHidden->click();
    QCOMPARE(w->lblRecCount->text(), QString("2 / 4"));
    QCOMPARE(column(w, RouteList::Code3).value(5), QString("02-1"));
    QCOMPARE(w->spList->store().foreColor(RouteList::Stop, 6), QColor(255, 0, 0));
}

void TestRoutesList::searchByCodeNameAndMemo()
{
    FBRute_admin* w = open();
    // In the cases below, key 0 with operator 1 is a starts-with search on the code, key 1
    // searches the name, and key 2 searches the route's memo.
    const auto search = [&](int key, int op, const QString& word) {
        w->cmbFindKey->setListIndex(key);
        w->cmbFindOP->setListIndex(op);
        w->htName->setText(word);
        w->Query();
        return column(w, RouteList::Sn);
    };
    QCOMPARE(search(0, 1, "01"), (QStringList{"1", "1", "1", "2", "2"}));   // starts with
    QCOMPARE(search(1, 0, "대전"), (QStringList{"2", "2"}));
    // The route's own memo, named with its table.
    QCOMPARE(search(2, 0, "야간"), (QStringList{"2", "2"}));
    // None of the three searches showed a message.
    QCOMPARE(m_app->messages().count(), 0);
}

void TestRoutesList::editedRouteIsRewrittenInPlace()
{
    FBRute_admin* w = open();
    // Route 01-1 from three stops to four; the rows of 01-2 move down by one.
    editRoute(w, 2, [](FBRute_save* d) {
        d->htField(FBRute_save::Name)->setText("서울-부산 급행");
        d->entryGrid().commitCell(RouteStopRows::Code, 4, "02", true);
    });
    QCOMPARE(column(w, RouteList::Sn), (QStringList{"1", "1", "1", "1", "2", "2", "4"}));
    QCOMPARE(column(w, RouteList::Name).first(), QString("서울-부산 급행"));
    QCOMPARE(column(w, RouteList::Stop), (QStringList{"터미널", "시청앞", "It's 역", "시청앞", "시청앞", "터미널", ""}));
    // After the rewrite, the active row is the first row of the edited block.
    QCOMPARE(w->spList->store().activeRow(), 1);
    // And to one stop (two deleted in the dialog): later rows move up.
    editRoute(w, 3, [&](FBRute_save* d) {
        for (int i = 0; i < 3; ++i) {
            m_app->messages().queueAnswer(MsgYes);
            d->spList->store().setActiveCell(RouteStopRows::Code, 2);
            d->DeleteRow();
        }
    });
    QCOMPARE(column(w, RouteList::Sn), (QStringList{"1", "2", "2", "4"}));
    QCOMPARE(column(w, RouteList::Code3), (QStringList{"01-1", "01-2", "01-2", "02-2"}));
    // Removing stops changes neither the course count nor the route count.
    QCOMPARE(w->lblRecCount->text(), QString("2 / 3"));
}

void TestRoutesList::addedRouteIsAppended()
{
    FBRute_admin* w = open();
    // The list is narrowed to 01-2 first; the added route is appended after it even though it does
    // not match that search.
    w->htName->setText("01-2");
    w->Query();
    bool seen = false;
    // Add opens the dialog with continue adding shown and checked, so after Save the close button
    // has to end it.
    actOnModal<FBRute_save>(this, seen, [](FBRute_save* d) {
        QVERIFY(d->chkContinueAdd()->isVisible());
        QVERIFY(d->chkContinueAdd()->isChecked());
        d->htField(FBRute_save::Course)->setText("1");
        d->htField(FBRute_save::Route)->setText("0");
        d->htField(FBRute_save::Route)->setText("5");
        d->htField(FBRute_save::Name)->setText("새 노선");
        d->entryGrid().commitCell(RouteStopRows::Code, 1, "03", true);
        d->entryGrid().commitCell(RouteStopRows::Code, 2, "01", true);
        d->Save();
        d->btnClose->click();
    });
    w->Add();
    QVERIFY(seen);
    // The new route 01-5 follows the existing rows, one row per stop in the order typed.
    QCOMPARE(column(w, RouteList::Code3), (QStringList{"01-2", "01-2", "01-5", "01-5"}));
    QCOMPARE(column(w, RouteList::Stop).mid(2), (QStringList{"It's 역", "터미널"}));
    // The new route raises the route count to four.
    QCOMPARE(w->lblRecCount->text(), QString("2 / 4"));
}

void TestRoutesList::deleteIsGuardedByVouchers()
{
    // A sale voucher uses route 1 and an expense line uses route 2, so both deletes are refused.
    ExecSQL("INSERT INTO sale_m (sno, csno) VALUES (1, 1)");
    ExecSQL("INSERT INTO expense_m (sno) VALUES (1)");
    ExecSQL("INSERT INTO expense_d (mno, seq, csno) VALUES (1, 1, 2)");
    FBRute_admin* w = open();
    auto& msgs = m_app->messages();
    GridStore& g = w->spList->store();

    // Row 2 lies inside route 01-1; the question's default button index is 1, and the queued Yes
    // then meets the voucher check.
    g.setActiveCell(1, 2);
    msgs.queueAnswer(MsgYes);
    w->DeleteFlow();
    QCOMPARE(msgs.shown().at(0).text,
             QString("선택된 코스노선(01-1) 및 그에 속한 모든 정류장을 삭제합니다.\r\n"
                     "정말로 삭제 하시겠습니까?\r\n\r\n"
                     "한 정류장만 삭제하고 싶은 경우 수정창에서 처리하세요."));
    QCOMPARE(msgs.shown().at(0).defaultButton, 1);
    QCOMPARE(msgs.last().text, QString("해당 데이터가 「운행전표」에서 사용중이기 때문에 삭제할 수 없습니다."));
    g.setActiveCell(1, 4);
    msgs.queueAnswer(MsgYes);
    w->DeleteFlow();
    QCOMPARE(msgs.last().text, QString("해당 데이터가 「여비지출」에서 사용중이기 때문에 삭제할 수 없습니다."));
    // Nothing was deleted, and the list keeps its six rows.
    QCOMPARE(g.maxRows(), 6);

    // With the expense line gone, No keeps route 2 and Yes deletes it along with its stops; row 4
    // is still active.
    ExecSQL("DELETE FROM expense_d");
    msgs.queueAnswer(MsgNo);
    w->DeleteFlow();
    QCOMPARE(GetRecordCount("course_m", "sn = 2"), 1L);
    msgs.queueAnswer(MsgYes);
    w->DeleteFlow();
    QCOMPARE(GetRecordCount("course_m", "sn = 2"), 0L);
    QCOMPARE(GetRecordCount("course_d", "mno = 2"), 0L);
    // Route 2's two rows leave the list, and the label drops to two routes.
    QCOMPARE(column(w, RouteList::Sn), (QStringList{"1", "1", "1", "4"}));
    QCOMPARE(w->lblRecCount->text(), QString("2 / 2"));

    // The route without stops can be deleted from its one row.
    g.setActiveCell(1, 4);
    msgs.queueAnswer(MsgYes);
    w->DeleteFlow();
    QCOMPARE(GetRecordCount("course_m", "sn = 4"), 0L);
    QCOMPARE(column(w, RouteList::Sn), (QStringList{"1", "1", "1"}));
}

void TestRoutesList::routeWithoutStopsOpensInItsDialog()
{
    FBRute_admin* w = open();
    // Row 6 is 02-2's only row, and its empty stop cells must still lead to sn 4.
    w->spList->store().setActiveCell(RouteList::Sn, 6);
    bool seen = false;
    actOnModal<FBRute_save>(this, seen, [&](FBRute_save* d) {
        QCOMPARE(d->RouteSn(), 4L);
        QCOMPARE(d->RouteCode3(), QString("02-2"));
        d->btnClose->click();
    });
    w->Edit();
    QVERIFY(seen);
}

QTEST_MAIN(TestRoutesList)
#include "test_routes_list.moc"
