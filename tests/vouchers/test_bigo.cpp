/*
 * Tests the search for earlier expense remarks and the picker dialog built on it, all against one
 * voucher whose lines hold repeated, blank and special-character remarks. Each test gets a fresh
 * database from init, and cleanup drops it. The picker tests answer the modal dialog through
 * actOnModal, then check what PickExpenseRemark returned and which messages appeared.
 */
#include "core/db/DataAccess.h"
#include "support/TestApp.h"
#include "support/ModalDialog.h"
#include "platform/grid/GridView.h"
#include "vouchers/expense/ExpenseRemarks.h"
#include "vouchers/expense/FSExp_BigoSel.h"

#include <QLineEdit>
#include <QPushButton>

#include <QTest>

// The remarks offered again on expense lines.
class TestBigo : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> t;

private slots:
    void init()
    {
        t = std::make_unique<TestApp>();
        QVERIFY(t->openMainDb());
        QVERIFY(ExecSQL("INSERT INTO expense_m (sno, writer, dealdate) VALUES (1, '01', '2026-12-14')") == 1);
        // Twelve lines, including a duplicate, two blank ones, a leading blank, and %, _ and a
        // quote, so each row of the search data has something to match or to miss.
        const QStringList remarks{"식대", "식대", "   ", "", "식대 추가", " 주차비", "50% 할인",
                                  "50원", "O'Brien 통행료", "a_b", "axb", "통행료"};
        for (int i = 0; i < remarks.size(); ++i)
            QCOMPARE(ExecSQL("INSERT INTO expense_d (mno, seq, remarks) VALUES (1, ?, ?)",
                             SqlParams{i + 1, remarks[i]}),
                     1L);
    }
    void cleanup() { t.reset(); }

    void searchMatchesTheLiteralBeginning_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("expected");
        // The nine distinct non-blank remarks of init: the duplicate 식대 appears once and the two
        // blank lines are gone.
        const QStringList all{" 주차비", "50% 할인", "50원", "a_b", "axb", "O'Brien 통행료",
                              "식대", "식대 추가", "통행료"};
        QTest::newRow("empty: every distinct non-blank remark, sorted") << "" << all;
        QTest::newRow("blanks only search everything") << "  " << all;
        QTest::newRow("prefix") << "식대" << QStringList{"식대", "식대 추가"};
        QTest::newRow("the middle of a remark is no match") << "통행" << QStringList{"통행료"};
        QTest::newRow("leading blank kept") << " 주" << QStringList{" 주차비"};
        QTest::newRow("no leading blank, no match") << "주" << QStringList{};
        // 50% finds 50% 할인 but not 50원, so % is matched as itself rather than as a wildcard;
        // likewise a_ finds a_b but not axb.
        QTest::newRow("% is a character") << "50%" << QStringList{"50% 할인"};
        QTest::newRow("_ is a character") << "a_" << QStringList{"a_b"};
        QTest::newRow("quote") << "O'B" << QStringList{"O'Brien 통행료"};
        QTest::newRow("trailing blank kept") << "식대 " << QStringList{"식대 추가"};
    }
    void searchMatchesTheLiteralBeginning()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, expected);
        QCOMPARE(FindExpenseRemarks(word), expected);
        // A search with any of these words shows no message.
        QCOMPARE(t->messages().count(), 0);
    }

    // The picker as the remark cell uses it.
    void pickerShowsOnlyWhenSomethingMatched()
    {
        bool seen = false;
        actOnModal<FSExp_BigoSel>(this, seen, [](FSExp_BigoSel* d) { d->reject(); });
        QCOMPARE(PickExpenseRemark("없는 적요"), QString());
        QCoreApplication::processEvents();   // the timer finds no dialog
        QVERIFY(!seen);
        QCOMPARE(t->messages().count(), 0);
        QCOMPARE(t->launcher().started.size(), 0);   // no notice while not shown
    }
    void oneMatchIsTakenEvenWhenClosedWithoutChoosing()
    {
        bool seen = false;
        actOnModal<FSExp_BigoSel>(this, seen, [](FSExp_BigoSel* d) { d->btnClose->click(); });
        // Only one remark begins with a blank and 주, so it is returned even though the dialog was
        // closed without a choice.
        QCOMPARE(PickExpenseRemark(" 주"), QString(" 주차비"));
        QVERIFY(seen);
    }
    void severalMatchesOpenOnTheFirstRowAndEnterTakesIt()
    {
        bool seen = false;
        QString shownWord;
        bool onFirstRow = false;
        actOnModal<FSExp_BigoSel>(this, seen, [&](FSExp_BigoSel* d) {
            shownWord = d->txtinput->text();
            QWidget* focus = d->focusWidget();
            onFirstRow = (focus == d->spList || d->spList->isAncestorOf(focus))
                         && d->spList->store().activeRow() == 1;
            // 식 matches 식대 and 식대 추가; Down moves from the first row to the second, and Enter takes
            // 식대 추가.
            QTest::keyClick(d->spList, Qt::Key_Down);
            QTest::keyClick(d->spList, Qt::Key_Return);
            // Closed here if Enter did not close it, so the modal dialog ends and
            // PickExpenseRemark returns.
            if (d->isVisible())
                d->reject();
        });
        QCOMPARE(PickExpenseRemark("식"), QString("식대 추가"));
        QVERIFY(seen);
        QCOMPARE(shownWord, QString("식"));
        QVERIFY(onFirstRow);
    }
    void searchBoxEnterWithNothingFound()
    {
        FSExp_BigoSel d;
        // Two distinct remarks begin with 식, the duplicate counted once; no row has been chosen
        // yet, so Result is empty.
        QCOMPARE(d.FindRecords("식"), 2);
        QVERIFY(d.Result().isEmpty());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.txtinput->setFocus();
        d.txtinput->setText("zz");
        QTest::keyClick(d.txtinput, Qt::Key_Return);
        QCOMPARE(d.spList->store().maxRows(), 0);
        QCOMPARE(t->messages().last().text, QString("검색된 자료가 없습니다."));
        // With the list emptied by zz there is nothing to select: a message is shown and the
        // dialog stays open.
        d.btnSel->click();
        QCOMPARE(t->messages().last().text, QString("리스트에서 자료를 선택하세요."));
        QVERIFY(d.isVisible());
    }
};

QTEST_MAIN(TestBigo)
#include "test_bigo.moc"
