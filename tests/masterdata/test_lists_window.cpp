/*
 * Drives the master list windows as a user does, inside the main window host. It uses key presses
 * and clicks, and actOnModal answers the modal dialogs. init builds a fresh database, sets the
 * user code and writes the program file whose launches stand for transient notices; notices()
 * reads those launches back. Each test opens a list by form name. It then checks the grid cells
 * and colours, the record-count label, the queued messages and the notices. Print preview, export,
 * the popup menu, column widths, the layout ini file and the minimum size are covered as well.
 */
#include "support/GridFill.h"
#include "support/MainWindowHost.h"
#include "support/ModalDialog.h"
#include "support/TestApp.h"

#include "core/db/DataAccess.h"
#include "core/forms/FormRegistry.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "gridservices/IniFile.h"
#include "gridservices/LayoutFiles.h"
#include "gridservices/PopupMenu.h"
#include "gridservices/print/FrmSPPrint_Preview.h"
#include "gridservices/print/cFpPreview.h"
#include "masterdata/editors/MasterRecordDialog.h"
#include "masterdata/lists/MasterDataWindows.h"
#include "masterdata/lists/MasterListWindow.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "platform/Twips.h"
#include "platform/grid/GridView.h"
#include "platform/widgets/PictureButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

// The list windows driven as a clerk drives them: the first opening on an
// empty table, adding with "계속 등록하기", search by Enter, closed records,
// editing, the delete flow with its questions and guards, the keys, and the
// layout file.
class TestListsWindow : public QObject {
    Q_OBJECT
private slots:
    // Registers the window types once for the whole run, before any form opens.
    void initTestCase() { RegisterMasterDataWindows(); }
    void init()
    {
        m_app = std::make_unique<TestApp>();
        QVERIFY(m_app->openMainDb());
        m_app->context().gUserCode = QStringLiteral("00");
        // The transient notices are recorded as started programs.
        QVERIFY(writeFile(m_app->path("Nimbrel.exe")));
        // The lists live in the main window's window area, as in the program.
        m_main = std::make_unique<MainWindowHost>();
    }
    // The host and its windows are torn down before the app and the database they use.
    void cleanup()
    {
        m_main.reset();
        m_app.reset();
    }

    void emptyListOpensAddAndEachSaveAppendsARow();
    void searchByEnterAndClosedRecords();
    void editRewritesTheActiveRowWithoutAQuery();
    void deleteFlow();
    void deleteRefusedByAGuardKeepsTheRow();
    void vehicleSyncShowsTheDriverBoxText();
    void printExportMenuAndWidths();
    void layoutFileOnlyWhenMoved();
    void keepsItsMinimumSize();

private:
    void exec(const QString& sql) { QVERIFY(app().conn()->exec(sql) >= 0); }
    // Opens the list of that name; a non-empty table opens without a dialog.
    MasterListWindow* open(const QString& name) { return openForm<MasterListWindow>(name); }
    // Each launch's first argument is the notice text, including its "/T500" suffix as the tests
    // compare it.
    QStringList notices() const
    {
        QStringList out;
        for (const auto& s : m_app->launcher().started)
            out << s.arguments.value(0);
        return out;
    }
    static QStringList column(MasterListWindow* w, int col) { return columnTexts(w->spList->store(), col); }
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<MainWindowHost> m_main;
};

void TestListsWindow::emptyListOpensAddAndEachSaveAppendsARow()
{
    bool seen = false;
    QStringList drawn;
    bool continueTicked = false;
    bool focusOnName = false;
    // The station table is empty, so the no-results notice fires and the list opens the add dialog
    // itself. actOnModal handles that dialog.
    FormFocus("FBStop_admin");
    actOnModal<MasterRecordDialog>(this, seen, [&](MasterRecordDialog* d) {
        continueTicked = d->chkContinueAdd()->isVisible() && d->chkContinueAdd()->isChecked();
        // Each name goes into field 1 and F2 saves it. With continue-add ticked the dialog stays
        // open and clears field 0, so drawn collects three empty strings and codes 01 to 03 are
        // generated.
        for (const char* name : {"역전", "시장", "O'Hare"}) {
            d->htField(1)->setText(QString::fromUtf8(name));
            press(d->htField(1)->txtBox(), Qt::Key_F2);
            drawn << d->FieldText(0);   // cleared for the next record
        }
        focusOnName = d->focusWidget() == d->htField(1)->txtBox();
        // The dialog opens from the event loop, so QTRY_VERIFY waits until the callback has run.
        d->btnClose->click();
    });
    QTRY_VERIFY(seen);
    auto* w = qobject_cast<MasterListWindow*>(FormRegistry::instance().loadedInstance("FBStop_admin"));
    QVERIFY(w);
    QVERIFY(continueTicked);
    QVERIFY(focusOnName);
    QCOMPARE(drawn, (QStringList{"", "", ""}));
    QCOMPARE(column(w, 1), (QStringList{"01", "02", "03"}));
    QCOMPARE(column(w, 2), (QStringList{"역전", "시장", "O'Hare"}));
    QCOMPARE(w->lblRecCount->text(), QStringLiteral("3"));
    // One no-results notice from the opening, then one saved notice for each of the three saves.
    QCOMPARE(notices(), (QStringList{"검색된 결과가 없습니다./T500", "자료가 저장되었습니다./T500",
                                     "자료가 저장되었습니다./T500", "자료가 저장되었습니다./T500"}));
    // The quote is stored exactly as typed.
    QCOMPARE(GetSQLValue("SELECT stname FROM station WHERE code = '03'").toString(),
             QStringLiteral("O'Hare"));
}

void TestListsWindow::searchByEnterAndClosedRecords()
{
    exec("INSERT INTO driver (code, name, hidden) VALUES ('0001', '김철수', 0), ('0002', 'O''Neil', 0),"
         "('0003', '김영희', 1)");
    MasterListWindow* w = open("FBDriv_admin");
    QVERIFY(w);
    // The driver list starts with the 성명 search column.
    QCOMPARE(w->cmbFindKey->text(), QStringLiteral("성명"));
    // Closed 0003 is not counted while closed rows are hidden.
    QCOMPARE(w->lblRecCount->text(), QStringLiteral("2"));

    // F3 on the grid moves focus to the name box.
    press(w->spList, Qt::Key_F3);
    QCOMPARE(w->focusWidget(), w->htName->txtBox());
    QTest::keyClicks(w->htName->txtBox(), "'");
    // Enter in the box only runs the query. "'" matches O'Neil alone, and focus returns to the
    // grid.
    press(w->htName->txtBox(), Qt::Key_Return);
    QCOMPARE(column(w, 2), QStringList{"O'Neil"});
    QCOMPARE(w->focusWidget(), w->spList);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);   // Enter in the box only queries

    w->htName->setText("김");
    // Ticking show-closed requeries with "김", which finds 0001 and the closed 0003. Row 2 (0003)
    // is red.
    w->chkShowHidden->click();
    QCOMPARE(column(w, 1), (QStringList{"0001", "0003"}));
    QCOMPARE(w->spList->store().foreColor(1, 2), QColor(255, 0, 0));
    QCOMPARE(w->lblRecCount->text(), QStringLiteral("3"));   // the whole table, not the rows found

    // A search that finds nothing keeps the count and tells so.
    w->htName->setText("없는이름");
    press(w->htName->txtBox(), Qt::Key_Return);
    QCOMPARE(w->spList->store().maxRows(), 0);
    QCOMPARE(notices().last(), QStringLiteral("검색된 결과가 없습니다./T500"));
    QCOMPARE(w->lblRecCount->text(), QStringLiteral("3"));

    // Shift+F3 moves focus to the search-key combo, and Ctrl+F3 to the operator combo.
    press(w->spList, Qt::Key_F3, Qt::ShiftModifier);
    QVERIFY(w->cmbFindKey->isAncestorOf(w->focusWidget()));
    press(w->spList, Qt::Key_F3, Qt::ControlModifier);
    QVERIFY(w->cmbFindOP->isAncestorOf(w->focusWidget()));
}

void TestListsWindow::editRewritesTheActiveRowWithoutAQuery()
{
    exec("INSERT INTO station (code, stname) VALUES ('01', '역전'), ('02', '시장'), ('03', '터미널')");
    MasterListWindow* w = open("FBStop_admin");
    QVERIFY(w);
    // Another computer adds a stop: no query after the save, so it stays unseen.
    exec("INSERT INTO station (code, stname) VALUES ('04', '공단')");
    // Column 2, row 2 (stop 02) becomes the row to edit.
    w->spList->store().setActiveCell(2, 2);
    bool seen = false;
    QString caption;
    bool keyLocked = false;
    actOnModal<MasterRecordDialog>(this, seen, [&](MasterRecordDialog* d) {
        caption = d->windowTitle();
        // In edit mode the code field is locked and the auto-code box is disabled.
        keyLocked = d->htField(0)->locked() && !d->chkAutoCode->isEnabled();
        // Typing into the locked code field brings up the message checked further down.
        press(d->htField(0)->txtBox(), Qt::Key_X);   // the locked key
        d->htField(1)->setText("새시장");
        d->chkHidden->setChecked(true);
        // F2 in field 13 saves. The row is now closed, so it turns red.
        press(d->htField(13)->txtBox(), Qt::Key_F2);
    });
    // Enter on the grid opens the edit dialog for the active row.
    press(w->spList, Qt::Key_Return);
    QVERIFY(seen);
    QCOMPARE(caption, QStringLiteral("정류장 - 『수정』"));
    QVERIFY(keyLocked);
    QCOMPARE(m_app->messages().shown().first().text, QStringLiteral("정류장코드는 수정할 수 없습니다."));
    // Only row 2 is rewritten. 04 stays unlisted and the count stays 3, since no query runs after
    // the save.
    QCOMPARE(column(w, 2), (QStringList{"역전", "새시장", "터미널"}));
    QCOMPARE(w->spList->store().foreColor(1, 2), QColor(255, 0, 0));
    QCOMPARE(w->lblRecCount->text(), QStringLiteral("3"));

    // Alt+E is the edit button's, not the main menu entry with the same letter.
    int menuUsed = 0;
    // This menu entry uses the same mnemonic letter E. menuUsed must stay 0.
    QAction* menu = m_main->window().menuBar()->addAction(QStringLiteral("원격지원(&E)"));
    connect(menu, &QAction::triggered, this, [&] { ++menuUsed; });
    actOnModal<MasterRecordDialog>(this, seen, [](MasterRecordDialog* d) { d->reject(); });
    press(w->spList, Qt::Key_E, Qt::AltModifier);
    QVERIFY(seen);
    QCOMPARE(menuUsed, 0);

    // A double click on the caption row opens nothing.
    emit w->spList->dblClick(1, 0);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestListsWindow::deleteFlow()
{
    exec("INSERT INTO station (code, stname) VALUES ('01', '역전'), ('02', '시장'), ('03', '터미널')");
    MasterListWindow* w = open("FBStop_admin");
    QVERIFY(w);
    w->spList->store().setActiveCell(1, 2);
    // The queued No answers the first question, so all three stations remain. The question's
    // default button is 0, the Yes button.
    m_app->messages().queueAnswer(MsgNo);
    press(w->spList, Qt::Key_F4);
    const MessageRequest ask = m_app->messages().last();
    QCOMPARE(ask.text, QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?"));
    QCOMPARE(ask.defaultButton, 0);   // Yes
    QCOMPARE(GetRecordCount("station"), 3L);

    // With no answer queued, the question takes its default, Yes. Row 02 goes, the count drops to
    // 2 and the deleted notice is shown.
    press(w->spList, Qt::Key_F4);   // Enter on the question: Yes
    QCOMPARE(column(w, 1), (QStringList{"01", "03"}));
    QCOMPARE(w->lblRecCount->text(), QStringLiteral("2"));
    QCOMPARE(GetRecordCount("station"), 2L);
    QCOMPARE(notices().last(), QStringLiteral("자료를 삭제하였습니다./T500"));

    // Deleted meanwhile on another computer: the warning, and the row stays.
    exec("DELETE FROM station WHERE code = '03'");
    // Row 2 now holds 03, which is already gone from the database.
    w->spList->store().setActiveCell(1, 2);
    w->btnDel->click();
    QCOMPARE(m_app->messages().last().icon, MsgIcon::Exclamation);
    QCOMPARE(column(w, 1), (QStringList{"01", "03"}));

    // With an empty grid, both delete and edit warn the user to select a row first.
    w->spList->store().setMaxRows(0);
    w->btnDel->click();
    QCOMPARE(m_app->messages().last().text, QStringLiteral("먼저 그리드에서 삭제할 자료를 선택하세요."));
    w->btnEdit->click();
    QCOMPARE(m_app->messages().last().text, QStringLiteral("먼저 그리드에서 수정할 자료를 선택하세요."));
}

// A stop named by a route and by a trip-voucher line: only the first guard speaks.
void TestListsWindow::deleteRefusedByAGuardKeepsTheRow()
{
    exec("INSERT INTO station (code, stname) VALUES ('01', '역전')");
    app().conn()->execScript("INSERT INTO course_m (sn) VALUES (1);"
                             "INSERT INTO course_d (mno, seq, stcode) VALUES (1, 1, '01');"
                             "INSERT INTO sale_m (sno) VALUES (1);"
                             "INSERT INTO sale_d (mno, seq, stcode) VALUES (1, 1, '01');");
    MasterListWindow* w = open("FBStop_admin");
    QVERIFY(w);
    w->btnDel->click();
    // Two messages appear: the delete question, answered by its default, and the refusal. The
    // refusal names the course window, the first guard, and not the trip voucher.
    QCOMPARE(m_app->messages().count(), 2);
    QCOMPARE(m_app->messages().last().text,
             QStringLiteral("해당 데이터가 「코스노선 등록」에서 사용중이기 때문에 삭제할 수 없습니다."));
    QCOMPARE(column(w, 1), QStringList{"01"});
    QCOMPARE(GetRecordCount("station"), 1L);
}

void TestListsWindow::vehicleSyncShowsTheDriverBoxText()
{
    exec("INSERT INTO driver (code, name) VALUES ('0001', '김철수')");
    exec("INSERT INTO car (code, carno, dvcode) VALUES ('0001', '서울1', '0001')");
    MasterListWindow* w = open("FBCar_admin");
    QVERIFY(w);
    QCOMPARE(column(w, 3), QStringList{"김철수"});
    bool seen = false;
    actOnModal<MasterRecordDialog>(this, seen, [&](MasterRecordDialog* d) {
        // With continue-add off, the save closes the dialog. reject then covers a dialog that is
        // still open, so the modal ends either way.
        d->chkContinueAdd()->setChecked(false);
        d->htField(1)->setText("부산2");
        // Looking up driver 0001 fills the driver box, and the new grid row takes that name into
        // column 3.
        d->ufDriv->FindName("0001");
        d->btnSave->click();
        if (d->isVisible())
            d->reject();
    });
    // F2 on the grid opens the add dialog.
    press(w->spList, Qt::Key_F2);
    QVERIFY(seen);
    QCOMPARE(column(w, 2), (QStringList{"서울1", "부산2"}));
    QCOMPARE(column(w, 3), (QStringList{"김철수", "김철수"}));
    QCOMPARE(w->lblRecCount->text(), QStringLiteral("2"));
}

// F7 previews the grid under the window's own print settings, F8 asks and
// exports it, the right button opens the grid menu with the subtotal items,
// and a changed column width is written at once.
void TestListsWindow::printExportMenuAndWidths()
{
    exec("INSERT INTO driver (code, name) VALUES ('0001', '김철수')");
    // preview lives on the stack, so gPreview is reset to null before the test returns.
    cFpPreview preview;
    preview.SetAppName("Tessara");
    app().gPreview = &preview;
    MasterListWindow* w = open("FBDriv_admin");
    QVERIFY(w);

    bool seen = false;
    actOnModal<FrmSPPrint_Preview>(this, seen, [](FrmSPPrint_Preview* p) {
        p->clickButton(FrmSPPrint_Preview::ColClose);
    });
    press(w->spList, Qt::Key_F7);
    QVERIFY(seen);
    // The preview job uses the form name as its print settings key.
    QCOMPARE(preview.job().gPrintRegKey, QStringLiteral("FBDriv_admin"));
    app().gPreview = nullptr;

    // F8 asks first; the default answer then exports and opens exactly one .xlsx file.
    press(w->spList, Qt::Key_F8);
    QVERIFY(m_app->messages().last().text.startsWith(QStringLiteral("엑셀로 자료를 내보내기 하시겠습니까?")));
    QCOMPARE(m_app->launcher().opened.size(), 1);
    QVERIFY(m_app->launcher().opened.first().endsWith(QStringLiteral(".xlsx")));

    QStringList items;
    // Collects the captions of all menu items except separators, then picks entry 0.
    setPopupMenuChooser([&](const QList<PopupMenuItem>& menu) {
        for (const PopupMenuItem& i : menu)
            if (!i.separator)
                items << i.caption;
        return 0;
    });
    QTest::mouseClick(w->spList->viewport(), Qt::RightButton, {}, QPoint(20, 8));
    setPopupMenuChooser(nullptr);
    // The grid menu offers the subtotal item but not the report-column item.
    QVERIFY(items.contains(QStringLiteral("【소계】숨김/보기")));
    QVERIFY(!items.contains(QStringLiteral("【보고서】용 칼럼 설정")));

    w->spList->store().setColWidth(2, 20);
    // The width change is written at once under key "2" in the form's ini file, without closing
    // the window.
    emit w->spList->colWidthChange(2, 2);
    QCOMPARE(IniFile(FormIniPath("FBDriv_admin")).value("spList_ColsWidth", "2"), QStringLiteral("20"));
}

void TestListsWindow::layoutFileOnlyWhenMoved()
{
    exec("INSERT INTO station (code, stname) VALUES ('01', '역전')");
    MasterListWindow* w = open("FBStop_admin");
    QVERIFY(w);
    w->btnClose->click();
    // qWait(0) lets the deferred close run. An unmoved window writes no layout file.
    QTest::qWait(0);
    QVERIFY(!QFile::exists(FormIniPath("FBStop_admin")));
    w = open("FBStop_admin");
    QVERIFY(w);
    // Moving the frame by (30, 20) makes the next close write the layout file.
    FormFrame(w)->move(FormFrame(w)->pos() + QPoint(30, 20));
    w->btnClose->click();
    QTest::qWait(0);
    QVERIFY(QFile::exists(FormIniPath("FBStop_admin")));
}

void TestListsWindow::keepsItsMinimumSize()
{
    exec("INSERT INTO station (code, stname) VALUES ('01', '역전')");
    MasterListWindow* w = open("FBStop_admin");
    QVERIFY(w);
    // A 100 x 100 resize is held at the minimum of 4635 by 5000 twips.
    FormFrame(w)->resize(100, 100);
    QCoreApplication::processEvents();
    QCOMPARE(FormFrame(w)->width(), twipsToPixelsX(4635));
    QCOMPARE(FormFrame(w)->height(), twipsToPixelsY(5000));
    // The grid follows the window it was raised to.
    QCOMPARE(w->spList->width(), w->width() - 2 * twipsToPixelsX(45));
}

QTEST_MAIN(TestListsWindow)
#include "test_lists_window.moc"
