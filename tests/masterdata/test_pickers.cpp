/*
 * Exercises MasterSelForm pickers for each record kind: FindRecords searches, the grid's columns,
 * the search box, choosing and cancelling, and adding or editing records through an edit dialog.
 * init opens the main database, installs the notice program, inserts the master fixture and
 * registers a StandInDialog factory for every kind. Each factory stores the dialog it builds in
 * m_dialog, so a test can tell whether one opened. Result stays empty until a row is chosen, or
 * until a search finds exactly one row, and is then built from the row's values with recordKey.
 * cleanup removes every factory before the app is reset.
 */
#include "MasterFixture.h"
#include "StandInDialog.h"
#include "support/ModalDialog.h"
#include "support/Typist.h"

#include "gridservices/search/FrmFindFldList.h"
#include "masterdata/pickers/MasterSelForm.h"
#include "platform/grid/GridView.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {
std::unique_ptr<MasterSelForm> makePicker(RecordKind kind)
{
    // The cast assumes CreatePicker returned a MasterSelForm, and the unique_ptr makes the test
    // its owner.
    return std::unique_ptr<MasterSelForm>(static_cast<MasterSelForm*>(CreatePicker(kind)));
}

QStringList rowTexts(const GridStore& g, int row)
{
    QStringList cells;
    // Grid columns start at 1 and row 0 holds the headers, so rowTexts(g, 0) gives the column
    // titles.
    for (int c = 1; c <= g.maxCols(); ++c)
        cells << g.text(c, row);
    return cells;
}
}

class TestPickers : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void findRecords_data();
    void findRecords();
    void gridShowsTheKindsColumns();
    void searchBoxEnter();
    void choosing();
    void cancellingKeepsResultEmpty();
    void escapeDoesNothing();
    void registerNewAppendsEachSavedRecord();
    void editRewritesTheActiveRow();
    void closedRecordsAreNeverChosen();
    void editWithoutRowsAsksForOne();
    void chooserChoicesApplyToTheNextPicker();
    void closedChooserGivesTheFocusBack();

private:
    void showPicker(MasterSelForm& p);
    std::unique_ptr<TestApp> m_app;
    // Set by the edit dialog factory whenever a dialog is built; it stays null when none is, as
    // editWithoutRowsAsksForOne checks.
    StandInDialog* m_dialog = nullptr;
};

void TestPickers::init()
{
    m_app = std::make_unique<TestApp>();
    QVERIFY(m_app->openMainDb());
    installNoticeProgram(*m_app);
    insertMasterFixture();
    RegisterMasterDataForms();
    m_dialog = nullptr;
    for (RecordKind kind : AllRecordKinds)
        RegisterEditDialog(kind, [this, kind](QWidget* p) {
            m_dialog = new StandInDialog(kind, p);
            return m_dialog;
        });
}

void TestPickers::cleanup()
{
    for (RecordKind kind : AllRecordKinds)
        RegisterEditDialog(kind, {});
    m_app.reset();
}

void TestPickers::showPicker(MasterSelForm& p)
{
    p.show();
    // QVERIFY returns only from this helper, so a caller keeps running after a failure here.
    QVERIFY(QTest::qWaitForWindowActive(&p));
}

void TestPickers::findRecords_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("result");
    // Kinds are passed as ints to match the int data column.
    const int stop = int(RecordKind::Stop), driv = int(RecordKind::Driver),
              rute = int(RecordKind::Route), car = int(RecordKind::Vehicle);
    // An empty word lists every open record; with more than one row, Result stays empty.
    QTest::newRow("stop, all open") << stop << "" << 3 << "";
    QTest::newRow("stop, by code") << stop << "02" << 1 << recordKey("02", "시청앞");
    QTest::newRow("stop, name part") << stop << "청" << 1 << recordKey("02", "시청앞");
    QTest::newRow("stop, closed code") << stop << "09" << 0 << "";
    QTest::newRow("stop, quote") << stop << "It's" << 1 << recordKey("03", "It's 역");
    // % and _ match only themselves, not as wildcards, so neither finds a row.
    QTest::newRow("stop, percent matches itself") << stop << "%" << 0 << "";
    QTest::newRow("stop, underscore matches itself") << stop << "_" << 0 << "";
    QTest::newRow("driver, all open") << driv << "" << 2 << "";
    QTest::newRow("driver, name") << driv << "영희" << 1 << recordKey("0002", "이영희");
    QTest::newRow("driver, closed name") << driv << "박퇴사" << 0 << "";
    QTest::newRow("route, course prefix") << rute << "01" << 2 << "";
    // A route's Result is its key, then its name and display code; "02-" matches one open route.
    QTest::newRow("route, one open of course 2") << rute << "02-" << 1
                                                 << "4" + recordKey("", "대구-광주") + recordKey("", "02-2");
    QTest::newRow("vehicle, code") << car << "0002" << 1 << recordKey("0002", "서울70가5678");
    // The vehicle number is not searched until it is ticked in the chooser, as
    // chooserChoicesApplyToTheNextPicker shows.
    QTest::newRow("vehicle, number not ticked by default") << car << "서울70가1234" << 0 << "";
    QTest::newRow("vehicle, closed code") << car << "0009" << 0 << "";
}

void TestPickers::findRecords()
{
    QFETCH(int, kind);
    QFETCH(QString, word);
    auto p = makePicker(RecordKind(kind));
    QVERIFY(p);
    QVERIFY(p->Result().isEmpty());
    // FindRecords returns the row count and fills Result without showing the picker when exactly
    // one row matches.
    QTEST(int(p->FindRecords(word)), "count");
    QTEST(p->Result(), "result");
    QCOMPARE(p->txtinput->text(), word);
    QVERIFY(!p->isVisible());
    QCOMPARE(m_app->messages().count(), 0);
    QVERIFY(m_app->launcher().started.isEmpty());   // no notice while hidden
}

void TestPickers::gridShowsTheKindsColumns()
{
    auto d = makePicker(RecordKind::Driver);
    QCOMPARE(d->FindRecords(""), 2L);
    const GridStore& g = d->spList->store();
    QCOMPARE(rowTexts(g, 0), (QStringList{"코드", "성명", "연락처", "주소", "메모"}));
    QCOMPARE(rowTexts(g, 1), (QStringList{"0001", "김철수", "010-1234-5678", "서울 중구 1번지", "반장"}));
    QCOMPARE(rowTexts(g, 2), (QStringList{"0002", "이영희", "02-123-4567", " ", ""}));

    auto r = makePicker(RecordKind::Route);
    QCOMPARE(r->FindRecords(""), 3L);
    const GridStore& rg = r->spList->store();
    // The route grid hides column 1, which holds the key, and starts on column 2.
    QVERIFY(rg.colHidden(1));
    QCOMPARE(rg.activeCol(), 2);
    QCOMPARE(rowTexts(rg, 3), (QStringList{"4", "02-2", "대구-광주", ""}));
    QCOMPARE(r->rowResult(1), "1" + recordKey("", "서울-부산") + recordKey("", "01-1"));

    // A failed query leaves the list empty and gives -1.
    ExecSQL("ALTER TABLE course_m RENAME TO course_old");
    QCOMPARE(r->FindRecords(""), -1L);
    QCOMPARE(rg.maxRows(), 0);
    // The failed query is reported once as a message.
    QCOMPARE(m_app->messages().count(), 1);
}

void TestPickers::searchBoxEnter()
{
    auto p = makePicker(RecordKind::Stop);
    QCOMPARE(p->FindRecords(""), 3L);
    showPicker(*p);
    QVERIFY(p->spList->hasFocus());   // activated with rows

    // F3 in the grid moves focus to the search box.
    QTest::keyClick(p->spList, Qt::Key_F3);
    QVERIFY(p->txtinput->hasFocus());
    p->txtinput->setText("없는곳");
    QTest::keyClick(p->txtinput, Qt::Key_Return);
    QCOMPARE(p->spList->store().maxRows(), 0);
    // A search with no rows starts the notice program once and also shows one message; focus stays
    // in the search box.
    QCOMPARE(m_app->launcher().started.size(), 1);
    QCOMPARE(m_app->launcher().started[0].arguments,
             QStringList{"검색된 결과가 없습니다./T500"});
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, QString("검색된 자료가 없습니다."));
    QVERIFY(p->txtinput->hasFocus());

    p->txtinput->setText("터미");
    QTest::keyClick(p->txtinput, Qt::Key_Return);
    // A search that finds rows moves focus to the grid and adds no message.
    QCOMPARE(p->spList->store().maxRows(), 1);
    QVERIFY(p->spList->hasFocus());
    QCOMPARE(m_app->messages().count(), 1);
    QVERIFY(p->isVisible());   // searching never chooses
    QVERIFY(p->Result().isEmpty());
}

void TestPickers::choosing()
{
    auto p = makePicker(RecordKind::Vehicle);
    QCOMPARE(p->FindRecords("없음"), 0L);
    showPicker(*p);
    // Choosing from an empty grid shows a message and keeps the picker open.
    QTest::mouseClick(p->btnSel, Qt::LeftButton);
    QCOMPARE(m_app->messages().last().text, QString("리스트에서 자료를 선택하세요."));
    QVERIFY(p->isVisible());

    p->txtinput->setText("");
    // An empty word reloads every open vehicle; Down then Return chooses the second row, 0002, and
    // accepts the dialog.
    QTest::keyClick(p->txtinput, Qt::Key_Return);
    QTest::keyClick(p->spList, Qt::Key_Down);
    QTest::keyClick(p->spList, Qt::Key_Return);
    QVERIFY(!p->isVisible());
    QCOMPARE(p->result(), int(QDialog::Accepted));
    QCOMPARE(p->Result(), recordKey("0002", "서울70가5678"));
}

void TestPickers::cancellingKeepsResultEmpty()
{
    auto p = makePicker(RecordKind::Stop);
    QCOMPARE(p->FindRecords(""), 3L);
    showPicker(*p);
    p->txtinput->setText("터미널");
    QTest::keyClick(p->txtinput, Qt::Key_Return);   // one row, not chosen
    // Closing without choosing leaves Result empty, even though one row was listed.
    QTest::mouseClick(p->btnClose, Qt::LeftButton);
    QVERIFY(!p->isVisible());
    QVERIFY(p->Result().isEmpty());
}

void TestPickers::escapeDoesNothing()
{
    auto p = makePicker(RecordKind::Stop);
    p->FindRecords("");
    showPicker(*p);
    // Escape in the grid or in the search box leaves the picker open.
    QTest::keyClick(p->spList, Qt::Key_Escape);
    QTest::keyClick(p->txtinput, Qt::Key_Escape);
    QVERIFY(p->isVisible());
}

void TestPickers::registerNewAppendsEachSavedRecord()
{
    auto p = makePicker(RecordKind::Stop);
    QCOMPARE(p->FindRecords(""), 3L);
    showPicker(*p);
    bool seen = false;
    // The add dialog opens in mode 1 with this picker as opener, no param and the continue-add box
    // shown; both saves made in it must reach the grid.
    actOnModal<MasterEditDialog>(this, seen, [&](MasterEditDialog* d) {
        auto* s = static_cast<StandInDialog*>(d);
        QCOMPARE(s->mode(), 1);
        QCOMPARE(s->opener(), p.get());
        QCOMPARE(s->param(), QString());
        QVERIFY(!s->chkContinueAdd()->isHidden());
        s->chkContinueAdd()->setChecked(true);
        s->fields = {{0, "10"}, {1, "새정류장"}, {13, "메모"}};
        s->save();
        s->chkContinueAdd()->setChecked(false);
        s->fields = {{0, "11"}, {1, "또정류장"}};
        s->save();
    });
    // Shift+F2 in the search box opens the add dialog.
    QTest::keyClick(p->txtinput, Qt::Key_F2, Qt::ShiftModifier);
    QVERIFY(seen);
    const GridStore& g = p->spList->store();
    // Both saved records are appended after the three fixture rows, the last becomes active and
    // focus goes to the grid; adding never chooses.
    QCOMPARE(g.maxRows(), 5);
    QCOMPARE(rowTexts(g, 4), (QStringList{"10", "새정류장", "메모"}));
    QCOMPARE(rowTexts(g, 5), (QStringList{"11", "또정류장", ""}));
    QCOMPARE(g.activeRow(), 5);
    QCOMPARE(p->focusWidget(), p->spList);
    QVERIFY(p->Result().isEmpty());
    QVERIFY(p->isVisible());
}

void TestPickers::editRewritesTheActiveRow()
{
    auto p = makePicker(RecordKind::Route);
    QCOMPARE(p->FindRecords("01"), 2L);
    showPicker(*p);
    // Down moves to the second route of course 01, whose sn 2 is passed as param in edit mode 2,
    // with continue-add hidden.
    QTest::keyClick(p->spList, Qt::Key_Down);
    bool seen = false;
    actOnModal<MasterEditDialog>(this, seen, [&](MasterEditDialog* d) {
        auto* s = static_cast<StandInDialog*>(d);
        QCOMPARE(s->mode(), 2);
        QCOMPARE(s->param(), QString("2"));   // the route's sn
        QVERIFY(s->chkContinueAdd()->isHidden());
        s->sn = 2;
        s->code3 = "01-2";
        s->fields = {{1, "서울-대전(고속)"}, {13, "메모"}};
        s->save();
    });
    QTest::mouseClick(p->btnEdit, Qt::LeftButton);
    QVERIFY(seen);
    const GridStore& g = p->spList->store();
    // The row is rewritten in place, so the count stays 2 and row 2 stays active.
    QCOMPARE(g.maxRows(), 2);
    QCOMPARE(rowTexts(g, 2), (QStringList{"2", "01-2", "서울-대전(고속)", "메모"}));
    QCOMPARE(g.activeRow(), 2);
}

void TestPickers::closedRecordsAreNeverChosen()
{
    // "추가" saving a record closed adds no row; an edit that closes the
    // active record takes its row out; 선택 then hands back an open one.
    auto p = makePicker(RecordKind::Stop);
    QCOMPARE(p->FindRecords(""), 3L);
    showPicker(*p);
    bool seen = false;
    actOnModal<MasterEditDialog>(this, seen, [&](MasterEditDialog* d) {
        auto* s = static_cast<StandInDialog*>(d);
        s->fields = {{0, "10"}, {1, "닫은정류장"}};
        s->hidden = true;
        s->save();
    });
    QTest::keyClick(p->txtinput, Qt::Key_F2, Qt::ShiftModifier);
    QVERIFY(seen);
    const GridStore& g = p->spList->store();
    QCOMPARE(g.maxRows(), 3);
    // Column 1 of the active row holds the stop code that the next edit closes.
    const QString closing = g.text(1, g.activeRow());
    seen = false;
    actOnModal<MasterEditDialog>(this, seen, [&](MasterEditDialog* d) {
        auto* s = static_cast<StandInDialog*>(d);
        s->fields = {{0, closing}, {1, "이제닫음"}};
        s->hidden = true;
        s->save();
    });
    QTest::mouseClick(p->btnEdit, Qt::LeftButton);
    QVERIFY(seen);
    // The closed record's row is removed, leaving two.
    QCOMPARE(g.maxRows(), 2);
    for (int row = 1; row <= g.maxRows(); ++row)
        QVERIFY(g.text(1, row) != closing);
    QTest::mouseClick(p->btnSel, Qt::LeftButton);
    QVERIFY(!p->Result().isEmpty());
    // A chosen stop's Result starts with its code and a NUL, so this checks that the chosen row is
    // not the closed one.
    QVERIFY(!p->Result().startsWith(closing + QChar(u'\0')));
}

void TestPickers::editWithoutRowsAsksForOne()
{
    auto p = makePicker(RecordKind::Driver);
    QCOMPARE(p->FindRecords("없음"), 0L);
    showPicker(*p);
    QCOMPARE(p->btnEdit->objectName(), QString("btnRecEdit"));
    QTest::mouseClick(p->btnEdit, Qt::LeftButton);
    QCOMPARE(m_app->messages().last().text, QString("먼저 그리드에서 수정할 자료를 선택하세요."));
    // No edit dialog was built, because there was no row to edit.
    QVERIFY(!m_dialog);
}

void TestPickers::chooserChoicesApplyToTheNextPicker()
{
    {
        auto p = makePicker(RecordKind::Vehicle);
        showPicker(*p);
        bool seen = false;
        // Chooser item 0 is ticked by default and item 1 is not; ticking item 1 and closing keeps
        // that choice for later pickers.
        actOnModal<FrmFindFldList>(this, seen, [](FrmFindFldList* c) {
            QCOMPARE(c->isTicked(0), true);
            QCOMPARE(c->isTicked(1), false);
            c->lstFindFld->item(1)->setCheckState(Qt::Checked);
            QTest::mouseClick(c->btnClose, Qt::LeftButton);
        });
        // Shift+F3 in the search box opens the field chooser.
        QTest::keyClick(p->txtinput, Qt::Key_F3, Qt::ShiftModifier);
        QVERIFY(seen);
        QVERIFY(p->isVisible());
    }
    auto next = makePicker(RecordKind::Vehicle);
    QVERIFY(next->chooser()->isTicked(1));
    // With item 1 ticked, part of a vehicle number finds 0001.
    QCOMPARE(next->FindRecords("가1234"), 1L);
    QCOMPARE(next->Result(), recordKey("0001", "서울70가1234"));
    // Another kind keeps its own choice.
    QVERIFY(!makePicker(RecordKind::Stop)->chooser()->isTicked(2));
}

// The search word typed straight after the chooser closes lands in the box
// Shift+F3 was pressed in.
void TestPickers::closedChooserGivesTheFocusBack()
{
    auto p = makePicker(RecordKind::Vehicle);
    showPicker(*p);
    // F3 puts focus in the search box first, so Shift+F3 is pressed there.
    QVERIFY(Typist::now(QKeySequence(Qt::Key_F3)));
    bool seen = false;
    actOnModal<FrmFindFldList>(this, seen, [](FrmFindFldList* c) {
        QTest::mouseClick(c->btnClose, Qt::LeftButton);
    });
    // The chooser opens during this call, and the handler closes it before the next keys are
    // typed.
    QVERIFY(Typist::now(QKeySequence(Qt::SHIFT | Qt::Key_F3)));
    // All four characters must land in txtinput, the box that had focus before the chooser opened.
    QVERIFY(Typist::now(QStringLiteral("1234")));
    QVERIFY(seen);
    QCOMPARE(p->txtinput->text(), QString("1234"));
}

QTEST_MAIN(TestPickers)
#include "test_pickers.moc"
