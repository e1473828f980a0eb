/*
 * Drives the route entry dialog FBRute_save with real keys, clicks and grid cell commits against
 * the master fixture database. Each test then checks the messages shown, the notices started
 * through the test launcher, and the rows stored in course_m and course_d. Every test opens its
 * dialog through open(), which sets the form mode and waits for the window to become active before
 * any key is sent: 1 is a new route, and 2 edits the route whose sn is passed as the parameter.
 * typeInCell commits a cell's text the way the grid ends an edit. typeKeysInCell types real keys
 * and leaves the cell's editor open, so that F2, F4 and the save button meet a cell still being
 * typed. init gives each test its own app, and cleanup destroys the dialog before that app.
 */
#include "MasterFixture.h"
#include "support/ModalDialog.h"

#include "core/db/DataAccess.h"
#include "controls/HCText.h"
#include "gridservices/GridNotice.h"
#include "masterdata/kinds/MasterPicker.h"
#include "masterdata/pickers/MasterSelForm.h"
#include "masterdata/routes/FBRute_save.h"
#include "platform/grid/GridView.h"
#include "platform/widgets/PictureButton.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

// The route dialog driven by keys: the required numbers, the proposed route
// number, stops typed into the grid with the stop lookup and the time check,
// saving with and without continue adding, refused saves that keep the
// dialog open, and editing a stored route.
class TestRoutesDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newDialogRequiresTheCourse();
    void courseProposesTheRouteNumber();
    void fractionInTheCourseBoxIsRefused();
    void stopsAreTypedAndSavedWithContinueAdding();
    void rowWithoutStopKeepsTheDialogOpen();
    void failedStopRowKeepsTheDialogOpen();
    void editingAStoredRoute();
    void deletedStopStaysWhenTheDialogClosesWithoutSaving();
    void tabLeavesTheGridAtItsLastCell();
    void saveKeyEndsTheCellBeingTyped();
    void refusedCellKeepsTheSaveFromRunning();
    void f4DeletesTheActiveStopRow();

private:
    FBRute_save* open(int mode, const QString& param = QString());
    void typeInBox(int box, const QString& text);
    void typeInCell(int col, int row, const QString& text);
    // Real keys into the grid's cell, leaving its editor open.
    void typeKeysInCell(int col, int row, const QString& text);
    QStringList notices() const;
    QStringList storedStops(long sn) const;

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<FBRute_save> m_dlg;
};

// Every test starts from the fixture's master database; if it fails to open, the test stops here.
void TestRoutesDialog::init()
{
    m_app = openMasterApp();
    QVERIFY(m_app);
}

void TestRoutesDialog::cleanup()
{
    // The dialog is destroyed first, before the app that was opened ahead of it.
    m_dlg.reset();
    m_app.reset();
}

FBRute_save* TestRoutesDialog::open(int mode, const QString& param)
{
    // Assigning a new dialog destroys any dialog left from an earlier open in the same test.
    m_dlg = std::make_unique<FBRute_save>();
    // Mode 1 opens a blank new route, and mode 2 loads the stored route whose sn is given as text
    // in param; the second argument is passed as null.
    m_dlg->SetFormMode(mode, nullptr, param);
    m_dlg->show();
    QApplication::setActiveWindow(m_dlg.get());
    // QVERIFY returns from the function it sits in, so it is wrapped in a lambda to let open()
    // still return the pointer; a failed wait records the failure, and the test goes on with the
    // dialog.
    [&] { QVERIFY(QTest::qWaitForWindowActive(m_dlg.get())); }();
    return m_dlg.get();
}

void TestRoutesDialog::typeInBox(int box, const QString& text)
{
    // htField picks a header box by its FBRute_save enum value, and the keys go to that box's line
    // edit.
    QLineEdit* edit = m_dlg->htField(box)->txtBox();
    edit->setFocus();
    // Selecting all first makes the typed text replace what the box held, such as a proposed 0,
    // instead of being appended to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// A cell's edit as the grid ends it, with Enter.
void TestRoutesDialog::typeInCell(int col, int row, const QString& text)
{
    // The true flag is the Enter of the comment above, so the stop lookup and the time check run
    // as they do for a typed cell, without an editor being opened.
    m_dlg->entryGrid().commitCell(col, row, text, true);
}

void TestRoutesDialog::typeKeysInCell(int col, int row, const QString& text)
{
    m_dlg->spList->setFocus();
    // Making the cell active and then letting events run gives the grid time to settle its focus
    // on that cell before the first key arrives.
    m_dlg->spList->store().setActiveCell(col, row);
    QCoreApplication::processEvents();
    // Keys go one at a time to whatever holds the focus: the first key opens the cell's editor,
    // and the rest must reach that editor, not the grid.
    for (const QChar ch : text)
        QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    // Both checks confirm that a line edit inside the grid is still open, which the tests for the
    // save key and for F4 depend on.
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    QVERIFY(m_dlg->spList->isAncestorOf(QApplication::focusWidget()));
}

QStringList TestRoutesDialog::notices() const
{
    QStringList out;
    // Each notice is recorded by the test launcher as a started entry; joining its arguments with
    // spaces gives one comparable string per notice.
    for (const auto& s : m_app->launcher().started)
        out << s.arguments.join(' ');
    return out;
}

QStringList TestRoutesDialog::storedStops(long sn) const
{
    QStringList out;
    // Rows come back in seq order as seq:stcode:stime, so a stop without a time ends in a colon,
    // e.g. 2:02: for seq 2 with stop 02.
    const QueryResult r = app().conn()->query(
        "SELECT seq, stcode, stime FROM course_d WHERE mno = ? ORDER BY seq", {qlonglong(sn)});
    for (int i = 0; i < r.rowCount(); ++i)
        out << QStringLiteral("%1:%2:%3").arg(r.value(i, 0).toString(), r.value(i, 1).toString(),
                                             r.value(i, 2).toString());
    return out;
}

void TestRoutesDialog::newDialogRequiresTheCourse()
{
    // A new dialog starts with course and route at 0 and no stops, and F2 from the name box stops
    // first at the empty course.
    FBRute_save* d = open(1);
    QCOMPARE(d->windowTitle(), QString("코스 - 『신규입력』"));
    for (int box : {FBRute_save::Course, FBRute_save::Route})
        QCOMPARE(d->FieldText(box), QString("0"));
    QCOMPARE(d->stops().stopCount(), 0);
    QTest::keyClick(d->htField(FBRute_save::Name)->txtBox(), Qt::Key_F2);
    QCOMPARE(m_app->messages().last().text, QString("[코스]은(는) 필수 입력 사항입니다."));
    QCOMPARE(m_app->messages().last().title, QString("필수입력"));
    typeInBox(FBRute_save::Course, "3");
    // Tab out of the course box triggers the route proposal, so the route is set back to 0
    // afterwards to reach the route's own required check.
    QTest::keyClick(d->htField(FBRute_save::Course)->txtBox(), Qt::Key_Tab);
    d->htField(FBRute_save::Route)->setText("0");
    QTest::keyClick(d->spList, Qt::Key_F2);
    QCOMPARE(m_app->messages().last().text, QString("[노선]은(는) 필수 입력 사항입니다."));
    d->htField(FBRute_save::Route)->setText("1");
    // With both numbers set, the click is refused because there is no stop; the dialog stays open
    // and course_m keeps the fixture's four rows.
    QTest::mouseClick(d->btnSave, Qt::LeftButton);
    QCOMPARE(m_app->messages().last().text, QString("정류장은 최소 한곳이상 있어야 합니다."));
    QVERIFY(d->isVisible());
    QCOMPARE(GetRecordCount("course_m"), 4L);
}

void TestRoutesDialog::fractionInTheCourseBoxIsRefused()
{
    // 1.5 is never course 15: the box says why and keeps the focus, and
    // nothing is proposed from it.
    FBRute_save* d = open(1);
    typeInBox(FBRute_save::Course, "1.5");
    QLineEdit* box = d->htField(FBRute_save::Course)->txtBox();
    QTest::keyClick(box, Qt::Key_Tab);
    // A count of one shows that the Tab produced only the fraction message, with no proposal and
    // no further check.
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, QString("코스는 소수점 없이 정수로 입력하세요."));
    QVERIFY(box->hasFocus());
    QCOMPARE(box->text(), QString("1.5"));
    QCOMPARE(d->FieldText(FBRute_save::Route), QString("0"));
    // F2 holds on it as well, before the required check reads the box.
    QTest::keyClick(box, Qt::Key_F2);
    // The second message comes from F2 itself, so the required-course check never read 1.5.
    QCOMPARE(m_app->messages().count(), 2);
    QCOMPARE(m_app->messages().last().text, QString("코스는 소수점 없이 정수로 입력하세요."));
    QCOMPARE(GetRecordCount("course_m"), 4L);
}

void TestRoutesDialog::courseProposesTheRouteNumber()
{
    FBRute_save* d = open(1);
    typeInBox(FBRute_save::Course, "1");
    QTest::keyClick(d->htField(FBRute_save::Course)->txtBox(), Qt::Key_Tab);
    // Course 1 gets 3, one past its largest open route.
    QCOMPARE(d->FieldText(FBRute_save::Route), QString("3"));
    // Course 2: its closed route 02-1 does not count, 02-2 does.
    typeInBox(FBRute_save::Course, "2");
    QTest::keyClick(d->htField(FBRute_save::Course)->txtBox(), Qt::Key_Tab);
    QCOMPARE(d->FieldText(FBRute_save::Route), QString("3"));
    // Leaving the box unchanged proposes nothing; a new course replaces a typed route.
    typeInBox(FBRute_save::Route, "9");
    d->htField(FBRute_save::Course)->txtBox()->setFocus();
    QTest::keyClick(d->htField(FBRute_save::Course)->txtBox(), Qt::Key_Tab);
    QCOMPARE(d->FieldText(FBRute_save::Route), QString("9"));
    // Course 7 has no route yet, so 1 is proposed, and it replaces the typed 9.
    typeInBox(FBRute_save::Course, "7");
    QTest::keyClick(d->htField(FBRute_save::Course)->txtBox(), Qt::Key_Tab);
    QCOMPARE(d->FieldText(FBRute_save::Route), QString("1"));
}

void TestRoutesDialog::stopsAreTypedAndSavedWithContinueAdding()
{
    FBRute_save* d = open(1);
    // The check box is shown and checked by hand, so after the save the dialog stays open for
    // another route of the same course.
    d->chkContinueAdd()->setVisible(true);
    d->chkContinueAdd()->setChecked(true);
    typeInBox(FBRute_save::Course, "5");
    QTest::keyClick(d->htField(FBRute_save::Course)->txtBox(), Qt::Key_Tab);
    d->htField(FBRute_save::Name)->setText("순환선");
    // 12.5 is read back from totkm after the save.
    typeInBox(FBRute_save::Distance, "12.5");

    // A name that one stop matches is taken at once; a new blank row follows.
    typeInCell(RouteStopRows::Code, 1, "01");
    QCOMPARE(d->stops().text(RouteStopRows::Code, 1), QString("01"));
    QCOMPARE(d->stops().text(RouteStopRows::Name, 1), QString("터미널"));
    QCOMPARE(d->spList->store().maxRows(), 2);
    // 930 is formatted as 09:30. The later 2599 fails the time check, so the cell keeps 09:30 and
    // one message is shown.
    typeInCell(RouteStopRows::Time, 1, "930");
    QCOMPARE(d->stops().text(RouteStopRows::Time, 1), QString("09:30"));
    typeInCell(RouteStopRows::Time, 1, "2599");
    QCOMPARE(d->stops().text(RouteStopRows::Time, 1), QString("09:30"));
    QCOMPARE(m_app->messages().count(), 1);   // the time check's own message

    // Row 2 gets a stop but no time, so it is stored with an empty stime.
    typeInCell(RouteStopRows::Code, 2, "02");
    QCOMPARE(d->stops().text(RouteStopRows::Name, 2), QString("시청앞"));
    QCOMPARE(d->stops().stopCount(), 2);

    // F2 pressed in the grid saves, and the new route is the one with the largest sn, above the
    // fixture's four.
    QTest::keyClick(d->spList, Qt::Key_F2);
    const long sn = long(GetSQLValue("SELECT MAX(sn) FROM course_m").toLongLong());
    QVERIFY(sn > 4);
    QCOMPARE(GetSQLValue("SELECT code3 FROM course_m WHERE sn = ?", {qlonglong(sn)}).toString(),
             QString("05-1"));
    QCOMPARE(GetSQLValue("SELECT totkm FROM course_m WHERE sn = ?", {qlonglong(sn)}).toDouble(),
             12.5);
    QCOMPARE(storedStops(sn), (QStringList{"1:01:09:30", "2:02:"}));
    // AddedRec joins the new sn, the name and the display code with NUL characters between them.
    QCOMPARE(d->AddedRec(), QString::number(sn) + QChar(0) + "순환선" + QChar(0) + "05-1");
    QCOMPARE(notices(), QStringList{"자료가 저장되었습니다./T500"});
    // Cleared for the next route of the same course.
    QVERIFY(d->isVisible());
    // After the save, the course stays and the route moves on to 2, while the name, grid rows,
    // hidden flag and m_nCode are reset for the next entry.
    QCOMPARE(d->FieldText(FBRute_save::Course), QString("5"));
    QCOMPARE(d->FieldText(FBRute_save::Route), QString("2"));
    QVERIFY(d->FieldText(FBRute_save::Name).isEmpty());
    QCOMPARE(d->spList->store().maxRows(), 1);
    QVERIFY(!d->HiddenChecked());
    QCOMPARE(d->m_nCode(), 0L);
    // The message count is still one: the save reports itself through the notice, not through a
    // message.
    QCOMPARE(m_app->messages().count(), 1);
}

void TestRoutesDialog::rowWithoutStopKeepsTheDialogOpen()
{
    FBRute_save* d = open(1);
    typeInBox(FBRute_save::Course, "5");
    QTest::keyClick(d->htField(FBRute_save::Course)->txtBox(), Qt::Key_Tab);
    typeInCell(RouteStopRows::Code, 1, "01");
    // Row 2 gets only a time, which makes it a stop row without a stop.
    typeInCell(RouteStopRows::Time, 2, "1000");
    QCOMPARE(d->stops().stopCount(), 2);
    QTest::keyClick(d->spList, Qt::Key_F2);
    QCOMPARE(m_app->messages().last().text,
             QString("2번째 줄에 정류장이 없습니다.\r\n정류장을 입력하거나 그 줄을 삭제하세요."));
    QVERIFY(d->isVisible());
    // The refused save makes row 2 active, the row that needs a stop.
    QCOMPARE(d->spList->store().activeRow(), 2);
    QCOMPARE(GetRecordCount("course_m"), 4L);
    QVERIFY(notices().isEmpty());
}

void TestRoutesDialog::failedStopRowKeepsTheDialogOpen()
{
    // The trigger makes the database refuse any course_d insert of stop 02, so the save fails on
    // the stop row.
    app().conn()->exec("CREATE TRIGGER refuse_02 BEFORE INSERT ON course_d WHEN NEW.stcode = '02'"
                       " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    FBRute_save* d = open(1);
    typeInBox(FBRute_save::Course, "5");
    QTest::keyClick(d->htField(FBRute_save::Course)->txtBox(), Qt::Key_Tab);
    typeInCell(RouteStopRows::Code, 1, "02");
    QTest::keyClick(d->spList, Qt::Key_F2);
    QVERIFY(d->isVisible());
    QCOMPARE(m_app->messages().last().text, QString("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
    QVERIFY(notices().isEmpty());
    QVERIFY(d->AddedRec().isEmpty());
    // The failed row stays in state I, so the next save inserts it again.
    QCOMPARE(d->stops().state(1), QString("I"));
    QCOMPARE(d->stops().text(RouteStopRows::Code, 1), QString("02"));
    // The stored header keeps its numbers: the boxes now refuse typing.
    QVERIFY(d->htField(FBRute_save::Course)->locked());
}

void TestRoutesDialog::editingAStoredRoute()
{
    // Route 1 gets stored stops at seqs 1, 2 and 5, with a memo on the first, so the edit can be
    // checked for keeping the seq gap and the memo.
    app().conn()->exec("INSERT INTO course_d (mno, seq, stcode, stime, bigo) VALUES "
                       "(1, 1, '01', '08:00', '첫차'), (1, 2, '02', '08:30', ''), "
                       "(1, 5, '03', '09:00', '')");
    // Mode 2 with parameter 1 loads route sn 1.
    FBRute_save* d = open(2, "1");
    QCOMPARE(d->windowTitle(), QString("코스 - 『수정』"));
    QCOMPARE(d->FieldText(FBRute_save::Course), QString("1"));
    QCOMPARE(d->FieldText(FBRute_save::Name), QString("서울-부산"));
    QCOMPARE(d->stops().stopCount(), 3);
    QCOMPARE(d->RouteCode3(), QString("01-1"));

    // The numbers refuse typing.
    QTest::keyClick(d->htField(FBRute_save::Route)->txtBox(), Qt::Key_7);
    QCOMPARE(m_app->messages().last().text, QString("코스/노선번호는 수정할 수 없습니다."));
    QCOMPARE(d->FieldText(FBRute_save::Route), QString("1"));

    // The row-delete button takes the stop out of the grid; the stored stop
    // goes with the save (a dialog closed without saving keeps it).
    m_app->messages().queueAnswer(MsgYes);
    // Row 2 holds the second stored stop, seq 2.
    d->spList->store().setActiveCell(1, 2);
    QTest::mouseClick(d->btnDelRow, Qt::LeftButton);
    QCOMPARE(m_app->messages().last().text, QString("선택된 [시청앞] 정류장을 정말로 삭제 하시겠습니까?"));
    QCOMPARE(d->stops().stopCount(), 2);
    // The delete so far lives only in the grid, and the database still has all three stops.
    QCOMPARE(storedStops(1), (QStringList{"1:01:08:00", "2:02:08:30", "5:03:09:00"}));
    QCOMPARE(d->spList->store().settings().operationMode, 0);

    // Row 1's time is changed, and the new stop goes into row 3, the blank row left after the
    // delete.
    typeInCell(RouteStopRows::Time, 1, "0805");
    typeInCell(RouteStopRows::Code, 3, "02");
    d->htField(FBRute_save::Name)->setText("서울-부산 급행");
    QTest::keyClick(d->htField(FBRute_save::Name)->txtBox(), Qt::Key_F2);
    QVERIFY(!d->isVisible());
    // Seq 2 is deleted, row 1 is updated through its seq, and the new stop takes 6, one past the
    // largest stored seq 5, not its row number.
    QCOMPARE(storedStops(1), (QStringList{"1:01:08:05", "5:03:09:00", "6:02:"}));
    // Updating seq 1 keeps its memo.
    QCOMPARE(GetSQLValue("SELECT bigo FROM course_d WHERE mno = 1 AND seq = 1").toString(),
             QString("첫차"));
    const QueryResult r = app().conn()->query("SELECT code1, code2, code3, csname FROM course_m WHERE sn = 1");
    QCOMPARE(r.value(0, 2).toString(), QString("01-1"));
    QCOMPARE(r.value(0, 3).toString(), QString("서울-부산 급행"));
    // Saving an existing route leaves AddedRec empty.
    QVERIFY(d->AddedRec().isEmpty());
}

void TestRoutesDialog::deletedStopStaysWhenTheDialogClosesWithoutSaving()
{
    app().conn()->exec("INSERT INTO course_d (mno, seq, stcode, stime) VALUES "
                       "(1, 1, '01', '08:00'), (1, 2, '02', '08:30')");
    FBRute_save* d = open(2, "1");
    m_app->messages().queueAnswer(MsgYes);
    d->spList->store().setActiveCell(1, 1);
    QTest::mouseClick(d->btnDelRow, Qt::LeftButton);
    QCOMPARE(d->stops().stopCount(), 1);
    // Closing without a save deletes nothing: the removed row existed only in the grid.
    d->btnClose->click();
    QVERIFY(!d->isVisible());
    QCOMPARE(storedStops(1), (QStringList{"1:01:08:00", "2:02:08:30"}));
}

void TestRoutesDialog::tabLeavesTheGridAtItsLastCell()
{
    FBRute_save* d = open(1);
    d->spList->setFocus();
    // The Time cell of the only row is the grid's last cell.
    d->spList->store().setActiveCell(RouteStopRows::Time, 1);
    QCoreApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab from the last cell leaves the grid for the save button instead of moving to another
    // cell.
    QCOMPARE(QApplication::focusWidget(), d->btnSave);
}

// F2 and the save button's click with a cell still in edit: the typed time,
// or the stop typed into the blank row, is in what is saved.
void TestRoutesDialog::saveKeyEndsTheCellBeingTyped()
{
    // Each case names the cell left in edit and whether the save comes from a click or from F2,
    // along with the stops expected in course_d.
    struct Case {
        const char* name;
        bool stopInBlankRow;   // else the time of row 1
        bool byClick;          // else F2 in the cell
        QStringList stored;
    };
    const Case cases[] = {
        {"time, F2", false, false, {"1:01:09:30"}},
        {"blank row's stop, F2", true, false, {"1:01:", "2:02:"}},
        {"time, button", false, true, {"1:01:09:30"}},
    };
    for (const Case& c : cases) {
        FBRute_save* d = open(1);
        // Continue adding keeps the dialog open after the save, so the checks below still run
        // against it.
        d->chkContinueAdd()->setChecked(true);
        typeInBox(FBRute_save::Course, "5");
        QTest::keyClick(d->htField(FBRute_save::Course)->txtBox(), Qt::Key_Tab);
        typeInCell(RouteStopRows::Code, 1, "01");
        if (c.stopInBlankRow)
            typeKeysInCell(RouteStopRows::Code, 2, "02");
        else
            typeKeysInCell(RouteStopRows::Time, 1, "930");
        if (c.byClick)
            QTest::mouseClick(d->btnSave, Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        // Each pass saves one new route above the fixture's sn 4.
        const long sn = long(GetSQLValue("SELECT MAX(sn) FROM course_m").toLongLong());
        QVERIFY2(sn > 4, c.name);
        QCOMPARE(storedStops(sn), c.stored);
        QCOMPARE(notices(), QStringList{"자료가 저장되었습니다./T500"});
        // Clearing the notices and deleting this pass's rows above sn 4 lets the next case start
        // from the fixture.
        m_app->launcher().started.clear();
        app().conn()->exec("DELETE FROM course_d WHERE mno > 4");
        app().conn()->exec("DELETE FROM course_m WHERE sn > 4");
        // The dialog is destroyed here, so the next pass's open() creates a new one.
        m_dlg.reset();
    }
}

// A cell whose edit is refused keeps F2 from saving; the focus stays in the
// grid.
void TestRoutesDialog::refusedCellKeepsTheSaveFromRunning()
{
    FBRute_save* d = open(1);
    typeInBox(FBRute_save::Course, "5");
    QTest::keyClick(d->htField(FBRute_save::Course)->txtBox(), Qt::Key_Tab);
    typeInCell(RouteStopRows::Code, 1, "01");
    // 2599 is left in the open editor, so F2 has to end that edit first, and the time check
    // refuses it.
    typeKeysInCell(RouteStopRows::Time, 1, "2599");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCOMPARE(m_app->messages().count(), 1);   // the time check's own message
    QCOMPARE(GetRecordCount("course_m"), 4L);
    QVERIFY(notices().isEmpty());
    QVERIFY(d->isVisible());
    // The focus may be on the grid itself or on a widget inside it.
    QVERIFY(d->spList->isAncestorOf(QApplication::focusWidget())
            || QApplication::focusWidget() == d->spList);
    // The refused text is not kept, and the cell's earlier empty text is back.
    QCOMPARE(d->stops().text(RouteStopRows::Time, 1), QString());
}

// F4, as the row-delete button's caption says, with the button's question;
// a time being typed in the row ends first.
void TestRoutesDialog::f4DeletesTheActiveStopRow()
{
    app().conn()->exec("INSERT INTO course_d (mno, seq, stcode, stime) VALUES "
                       "(1, 1, '01', '08:00'), (1, 2, '02', '08:30')");
    FBRute_save* d = open(2, "1");
    // 0805 stays in row 1's open editor while F4 is pressed.
    typeKeysInCell(RouteStopRows::Time, 1, "0805");
    // No keeps the stop; the question names row 1's stop, and its time already shows 08:05, so the
    // edit ended before the question.
    m_app->messages().queueAnswer(MsgNo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    QCOMPARE(m_app->messages().last().text, QString("선택된 [터미널] 정류장을 정말로 삭제 하시겠습니까?"));
    QCOMPARE(storedStops(1), (QStringList{"1:01:08:00", "2:02:08:30"}));
    QCOMPARE(d->stops().text(RouteStopRows::Time, 1), QString("08:05"));
    // Row 2 is made active for the second F4, which is answered with Yes.
    d->spList->store().setActiveCell(RouteStopRows::Code, 2);
    m_app->messages().queueAnswer(MsgYes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    QCOMPARE(m_app->messages().last().text, QString("선택된 [시청앞] 정류장을 정말로 삭제 하시겠습니까?"));
    // The grid loses the row, but both stored stops remain until a save.
    QCOMPARE(d->stops().stopCount(), 1);
    // The stop goes from the database with the route's save.
    QCOMPARE(storedStops(1), (QStringList{"1:01:08:00", "2:02:08:30"}));
}

// QTEST_MAIN creates the application object that the widgets need and runs each private slot as a
// test, with init before it and cleanup after it.
QTEST_MAIN(TestRoutesDialog)
#include "test_routes_dialog.moc"
