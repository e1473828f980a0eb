/*
 * Drives the FSExp_save window as a clerk would, with keystrokes and clicks inside
 * ExpenseWindowFixture's main window, and checks the grid, labels, buttons and expense tables
 * after each step. Cell input goes through typeInto, which activates a cell, focuses spList, types
 * into the editor that opens and ends with a key. Message boxes are answered from a queue filled
 * before the action that raises them, and their text, title and default button are read back
 * afterwards. Several tests also pass through the FSExp_sel voucher list, which opens vouchers in
 * the entry window.
 */
#include "ExpenseWindowFixture.h"

#include "controls/DateBox.h"
#include "controls/HCDate.h"
#include "gridservices/entrygrid/EntryGrid.h"
#include "platform/grid/GridView.h"
#include "vouchers/expense/ExpenseVoucher.h"
#include "vouchers/lists/VoucherListWindow.h"
#include "vouchers/lists/VoucherLists.h"

#include "support/GridFill.h"
#include "support/Typist.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

// The expense-voucher window as a clerk uses it.
class TestExpenseWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<ExpenseWindowFixture> f;

    // Types the text into the cell and presses the key, as the clerk does.
    static void typeInto(FSExp_save* w, int col, int row, const QString& text,
                         Qt::Key key = Qt::Key_Return)
    {
        w->spList->store().setActiveCell(col, row);
        w->spList->setFocus();
        // Lets the grid open its editor before focusWidget() is read.
        QCoreApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        // Typing must reach the grid or one of its child editors, or the keys would go elsewhere.
        QVERIFY(editor && (editor == w->spList || w->spList->isAncestorOf(editor)));
        // Hangul goes in as an input method would put it.
        auto* line = qobject_cast<QLineEdit*>(editor);
        // The Latin-1 and UTF-8 forms differ only when the text has non-ASCII characters, e.g.
        // "식대", which is put into the line edit in one piece; "C01" is typed key by key.
        if (line && !text.isEmpty() && text.toLatin1() != text.toUtf8()) {
            line->selectAll();
            line->insert(text);
        } else if (!text.isEmpty()) {
            QTest::keyClicks(editor, text);
        }
        // The final key ends the edit: Return by default, or Tab, Delete or F3 where a test needs
        // it.
        QTest::keyClick(editor, key);
        QCoreApplication::processEvents();
    }
    static QStringList column(FSExp_save* w, int col) { return columnTexts(w->spList->store(), col); }
    // Enters one line into the entry row: vehicle, driver, route.
    static void enterLine(FSExp_save* w, const QString& car, const QString& remark = {},
                          const QString& amount = {})
    {
        // The entry row is the grid's last row.
        const int row = w->spList->store().maxRows();
        if (!remark.isEmpty())
            typeInto(w, ExpCol::Remark, row, remark, Qt::Key_Tab);
        if (!amount.isEmpty())
            typeInto(w, ExpCol::Amount, row, amount);
        typeInto(w, ExpCol::Driver, row, "D01");
        typeInto(w, ExpCol::Route, row, "05-3");
        // The vehicle is typed last, and completing vehicle, driver and route is what stores the
        // line.
        typeInto(w, ExpCol::Car, row, car);
    }

private slots:
    void init()
    {
        f = std::make_unique<ExpenseWindowFixture>();
        // Focus checks and key clicks depend on the main window being active.
        QApplication::setActiveWindow(&f->main->window());
    }
    void cleanup() { f.reset(); }

    void opensOnANewVoucher()
    {
        FSExp_save* w = f->openExpense();
        QVERIFY(w);
        QCOMPARE(w->lblCode->text(), QString());
        // A new voucher has no code and takes the fixture's current date, with its weekday label.
        QCOMPARE(w->hdField0->text(), QString("2026-12-14"));
        QCOMPARE(w->lblWeek->text(), QString("월요일"));
        QCOMPARE(column(w, ExpCol::Time), QStringList{"10:00"});
        // New and Delete stay disabled until the voucher is stored.
        QVERIFY(!w->btnNew->isEnabled());
        QVERIFY(!w->btnDel->isEnabled());
    }

    void linesTypedAreStoredAndTheVoucherNumberShown()
    {
        FSExp_save* w = f->openExpense();
        typeInto(w, ExpCol::Driver, 1, "D01");
        typeInto(w, ExpCol::Route, 1, "05-3");
        QCOMPARE(w->spList->store().text(ExpCol::Route, 1), QString("05-3"));
        // The hidden RouteKey holds the route's key, which can differ from the code shown.
        QCOMPARE(w->spList->store().text(ExpCol::RouteKey, 1), QString("5"));
        // No header is written until the vehicle completes the line.
        QCOMPARE(GetRecordCount("expense_m"), 0L);
        typeInto(w, ExpCol::Car, 1, "C01");
        QCOMPARE(GetRecordCount("expense_d"), 1L);
        const QString sno = GetSQLValue("SELECT sno FROM expense_m").toString();
        QCOMPARE(w->lblCode->text(), sno);
        // Storing the first line gives the voucher its number and enables New and Delete.
        QVERIFY(w->btnNew->isEnabled() && w->btnDel->isEnabled());
        QCOMPARE(column(w, ExpCol::Seq), (QStringList{"1", ""}));
        enterLine(w, "C02", "식대", "12000");
        QCOMPARE(GetSQLValue("SELECT remarks || '/' || total FROM expense_d WHERE seq = 2").toString(),
                 QString("식대/12000"));
        QCOMPARE(w->spList->store().displayText(ExpCol::Amount, 2), QString("12,000"));
        // Stored without an amount, or with it emptied: the cell shows the 0 stored.
        QCOMPARE(w->spList->store().displayText(ExpCol::Amount, 1), QString("0"));
        // Delete empties the amount editor, then Tab commits the empty value, which is stored and
        // shown as 0.
        typeInto(w, ExpCol::Amount, 2, "", Qt::Key_Delete);
        typeInto(w, ExpCol::Amount, 2, "", Qt::Key_Tab);
        QCOMPARE(GetSQLValue("SELECT total FROM expense_d WHERE seq = 2").toString(), QString("0"));
        QCOMPARE(w->spList->store().displayText(ExpCol::Amount, 2), QString("0"));

        // A vehicle that is not registered, registration declined: old text back.
        f->t->messages().queueAnswer(MsgNo);
        typeInto(w, ExpCol::Car, 1, "C99");
        QCOMPARE(w->spList->store().text(ExpCol::Car, 1), QString("C01"));
        QCOMPARE(GetSQLValue("SELECT cacode FROM expense_d WHERE seq = 1").toString(), QString("C01"));
        QCOMPARE(w->spList->store().activeCol(), int(ExpCol::Car));
        QCOMPARE(w->spList->store().activeRow(), 1);
    }

    void f4DeletesTheLineAndKeepsOneEntryRow()
    {
        FSExp_save* w = f->openExpense();
        // Nothing to delete yet.
        w->spList->setFocus();
        // F4 with no lines shows the refusal and deletes nothing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QCOMPARE(f->t->messages().last().text, QString("삭제할 행을 먼저 선택하세요."));
        enterLine(w, "C01");
        enterLine(w, "C02");
        enterLine(w, "C01");
        // The remark cell of row 2 (seq 2) selects the line to delete.
        w->spList->store().setActiveCell(ExpCol::Remark, 2);
        QCoreApplication::processEvents();
        f->t->messages().clear();
        f->t->messages().queueAnswer(MsgNo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QCOMPARE(f->t->messages().last().text, QString("선택된 내역을 삭제하시겠습니까?"));
        QCOMPARE(f->t->messages().last().title, QString("전표내역 삭제"));
        // The confirmation defaults to its second button, and the queued No leaves all three
        // lines.
        QCOMPARE(f->t->messages().last().defaultButton, 1);
        QCOMPARE(GetRecordCount("expense_d"), 3L);
        f->t->messages().queueAnswer(MsgYes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QCOMPARE(GetRecordCount("expense_d"), 2L);
        // The remaining lines keep seq 1 and 3, without renumbering.
        QCOMPARE(column(w, ExpCol::Seq), (QStringList{"1", "3", ""}));
        QCOMPARE(w->spList->store().settings().operationMode, 0);
        // The entry row still takes a new line, as an insert.
        enterLine(w, "C02", "주차");
        QCOMPARE(column(w, ExpCol::Seq), (QStringList{"1", "3", "4", ""}));
        QCOMPARE(GetSQLValue("SELECT remarks FROM expense_d WHERE seq = 4").toString(), QString("주차"));
    }

    void headerDateAndVoucherDelete()
    {
        FSExp_save* w = f->openExpense();
        enterLine(w, "C01");
        const long sno = w->lblCode->text().toLong();
        w->hdField0->meDate()->setFocus();
        w->hdField0->meDate()->selectAll();
        // The date box's text is selected, so "20261201" replaces it and Tab commits it to the
        // header and the weekday label.
        QVERIFY(Typist::now("20261201\t"));
        QCOMPARE(GetSQLValue("SELECT dealdate FROM expense_m").toString(), QString("2026-12-01"));
        QCOMPARE(w->lblWeek->text(), QString("화요일"));
        // An empty date changes neither the stored date nor the weekday.
        w->hdField0->setText("");
        QCOMPARE(GetSQLValue("SELECT dealdate FROM expense_m").toString(), QString("2026-12-01"));
        QCOMPARE(w->lblWeek->text(), QString("화요일"));

        // No keeps the header; Yes then deletes header and lines and returns to a new voucher with
        // one entry row.
        f->t->messages().queueAnswer(MsgNo);
        w->btnDel->click();
        QCOMPARE(f->t->messages().last().title, QString("여비지출 삭제"));
        QVERIFY(f->t->messages().last().text.startsWith("현재 여비지출을 삭제하시겠습니까?\r\n"));
        QCOMPARE(GetRecordCount("expense_m"), 1L);
        f->t->messages().queueAnswer(MsgYes);
        w->btnDel->click();
        QCOMPARE(GetRecordCount("expense_m"), 0L);
        QCOMPARE(GetRecordCount("expense_d"), 0L);
        QCOMPARE(w->lblCode->text(), QString());
        QCOMPARE(column(w, ExpCol::Seq), QStringList{""});

        // A number that no longer exists: the message, then a new voucher.
        w->DispData(int(sno));
        QCOMPARE(f->t->messages().last().text,
                 QString("여비지출 자료를 찾을 수 없습니다.(코드:%1)").arg(sno));
        QCOMPARE(w->hdField0->text(), QString("2026-12-14"));
        enterLine(w, "C02");
        QCOMPARE(GetRecordCount("expense_d"), 1L);
    }

    void aVoucherWithoutLinesShowsItsHeader()
    {
        // A header with no lines; showing it must not change its stored date.
        ExecSQL("INSERT INTO expense_m (sno, writer, dealdate) VALUES (40, '01', '2026-12-10')");
        FSExp_save* w = f->openExpense();
        w->DispData(40);
        QCOMPARE(w->lblCode->text(), QString("40"));
        QCOMPARE(w->hdField0->text(), QString("2026-12-10"));
        QCOMPARE(GetSQLValue("SELECT dealdate FROM expense_m").toString(), QString("2026-12-10"));
        QCOMPARE(column(w, ExpCol::Seq), QStringList{""});
        QCOMPARE(f->t->launcher().started.size(), 1);   // "검색된 결과가 없습니다."
    }

    void f3OpensTheListWithTheFocusOnItsLastRow()
    {
        FSExp_save* w = f->openExpense();
        enterLine(w, "C01");
        // F3 ends the remark edit and opens the voucher list, which must take the focus in its
        // grid on row 1.
        typeInto(w, ExpCol::Remark, 1, "abc", Qt::Key_F3);
        auto* list = f->window<VoucherListWindow>("FSExp_sel");
        QVERIFY(list);
        QCoreApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus == list->spList || list->spList->isAncestorOf(focus),
                 qPrintable(focus ? focus->objectName() + "/" + focus->metaObject()->className() : "none"));
        QCOMPARE(list->spList->store().activeRow(), 1);
    }

    // Choosing in the list opens the entry window first when it is closed.
    void roundTripThroughTheList()
    {
        FSExp_save* w = f->openExpense();
        enterLine(w, "C01", "식대", "5000");
        enterLine(w, "C02", "", "2500");
        const QString sno = w->lblCode->text();
        // Closing the window unloads it, so the list must open the entry window again.
        w->btnClose->click();
        QVERIFY(!IsFormLoaded("FSExp_save"));

        w = nullptr;
        OpenVoucherList("FSExp_sel");
        auto* list = f->window<VoucherListWindow>("FSExp_sel");
        QVERIFY(list);
        QCOMPARE(list->spList->store().maxRows(), 1);
        // The list's fourth column shows the voucher's total, 5000 + 2500 = 7500.
        QCOMPARE(list->spList->store().text(4, 1), QString("7500"));
        QCOMPARE(list->spList->store().activeRow(), 1);
        list->spList->setFocus();
        // Return on the list row opens the entry window on that voucher, and the list stays
        // loaded.
        QTest::keyClick(list->spList, Qt::Key_Return);
        w = f->window<FSExp_save>("FSExp_save");
        QVERIFY(w);
        QCOMPARE(list->Result(), sno.toInt());
        QCOMPARE(w->lblCode->text(), sno);
        QCOMPARE(column(w, ExpCol::Remark), (QStringList{"식대", "", ""}));
        QVERIFY(IsFormLoaded("FSExp_sel"));

        // F3 with the list open and minimised: restored, not queried again.
        ExecSQL("INSERT INTO expense_m (writer, dealdate) VALUES ('01', '2026-12-14')");
        FormFrame(list)->showMinimized();
        w->spList->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        QVERIFY(!FormFrame(list)->isMinimized());
        // F3 restores the minimised list without querying again; only F5 picks up the new voucher.
        QCOMPARE(list->spList->store().maxRows(), 1);
        QTest::keyClick(list->spList, Qt::Key_F5);
        QCOMPARE(list->spList->store().maxRows(), 2);
    }

    // 새전표 by its access key while a stored line's amount is being typed:
    // the amount is stored first; then the date box has the focus, as after
    // showing a voucher and after deleting one.
    void newVoucherKeyKeepsTheValueBeingTyped()
    {
        FSExp_save* w = f->openExpense();
        enterLine(w, "C01");
        const long sno = w->lblCode->text().toLong();
        QVERIFY(sno > 0);
        w->spList->store().setActiveCell(ExpCol::Amount, 1);
        w->spList->setFocus();
        QCoreApplication::processEvents();
        // The amount is typed into the editor but the edit is not ended, so Alt+N must store it
        // first.
        QTest::keyClicks(QApplication::focusWidget(), "7000");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        // Polled because the new voucher appears only after pending events run.
        QTRY_COMPARE(w->lblCode->text(), QString());
        QCOMPARE(GetSQLValue("SELECT total FROM expense_d WHERE seq = 1").toString(), QString("7000"));
        QCOMPARE(QApplication::focusWidget(), w->hdField0->meDate());

        w->spList->setFocus();
        // Showing a voucher from grid focus also moves the focus to the date box.
        w->DispData(int(sno));
        QCOMPARE(w->lblCode->text(), QString::number(sno));
        QCOMPARE(QApplication::focusWidget(), w->hdField0->meDate());
        w->spList->setFocus();
        f->t->messages().queueAnswer(MsgYes);
        // Deleting from grid focus shows only the confirmation box and leaves the focus on the
        // date box.
        w->btnDel->click();
        QCOMPARE(w->lblCode->text(), QString());
        QCOMPARE(QApplication::focusWidget(), w->hdField0->meDate());
        QCOMPARE(f->t->messages().count(), 1);
    }

    void everyStartPutsTheClerkAtTheDateAndTheEntryRow_data()
    {
        QTest::addColumn<QString>("start");
        for (const char* start : {"opened from the menu", "새전표 from the grid", "shown from its list",
                                  "deleted from the grid's focus", "a line deleted with F4"})
            QTest::newRow(start) << QString(start);
    }

    // Wherever the clerk starts, the grid's active cell is the entry row's
    // vehicle, and (but after a line delete) the date box has the focus with
    // its text selected: eight digits typed at once are that date.
    void everyStartPutsTheClerkAtTheDateAndTheEntryRow()
    {
        QFETCH(QString, start);
        FSExp_save* w = f->openExpense();
        long sno = 0;
        // Every start but the menu first stores two lines and leaves an amount edit with Tab, so
        // focus is in the grid.
        if (start != "opened from the menu") {
            enterLine(w, "C01", "식대", "1000");
            enterLine(w, "C02");
            sno = w->lblCode->text().toLong();
            typeInto(w, ExpCol::Amount, 2, "2500", Qt::Key_Tab);
        }
        if (start == "새전표 from the grid") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
            QTRY_COMPARE(w->lblCode->text(), QString());
        } else if (start == "shown from its list") {
            ShowVoucherInEntryForm("FSExp_save", sno);
        } else if (start == "deleted from the grid's focus") {
            f->t->messages().queueAnswer(MsgYes);
            // Clicked with the mouse while the grid has the focus.
            QTest::mouseClick(w->btnDel, Qt::LeftButton);
            QCOMPARE(w->lblCode->text(), QString());
        } else if (start == "a line deleted with F4") {
            w->spList->store().setActiveCell(ExpCol::Remark, 1);
            QCoreApplication::processEvents();
            f->t->messages().queueAnswer(MsgYes);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
            QCOMPARE(GetRecordCount("expense_d"), 1L);
        }
        QCoreApplication::processEvents();
        GridStore& g = w->spList->store();
        QCOMPARE(g.activeCol(), int(ExpCol::Car));
        QCOMPARE(g.activeRow(), g.maxRows());
        // Seq 0 means the entry row holds no stored line.
        QCOMPARE(w->voucher().GetRowSeq(g.maxRows()), 0L);
        // After a line delete the focus stays in the grid, so the date checks do not apply.
        if (start == "a line deleted with F4")
            return;
        QCOMPARE(QApplication::focusWidget(), w->hdField0->meDate());
        // One key per digit; the whole date coming out as "2026-12-13" shows the box's text was
        // selected first.
        for (QChar ch : QString("20261213"))
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        QCOMPARE(w->hdField0->text(), QString("2026-12-13"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Only here is the shown voucher a stored header, so Tab writes the typed date to it.
        if (start == "shown from its list")
            QCOMPARE(GetSQLValue("SELECT dealdate FROM expense_m").toString(), QString("2026-12-13"));
    }
};

QTEST_MAIN(TestExpenseWindow)
#include "test_expensewindow.moc"
