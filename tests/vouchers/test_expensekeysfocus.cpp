#include "ExpenseWindowFixture.h"
#include "support/RealMessageBoxes.h"
#include "support/Typist.h"
#include "vouchers/OtherComputer.h"

#include "controls/DateBox.h"
#include "controls/HCDate.h"
#include "gridservices/entrygrid/EntryGrid.h"
#include "platform/grid/GridView.h"
#include "vouchers/expense/ExpenseVoucher.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// The expense voucher typed as a clerk types it, from wherever the previous
// key left the focus: vehicle, driver and route chosen in any order, then the
// remark and the amount, each key straight after the one before; and after
// a line delete with its real boxes, the keys typed 40 ms apart land where
// the focus shows.
class TestExpenseKeysFocus : public QObject {
    Q_OBJECT
    std::unique_ptr<ExpenseWindowFixture> f;
    FSExp_save* w = nullptr;

    static QString storedLine()
    {
        return GetSQLValue("SELECT cacode || '|' || dvcode || '|' || csno || '|' || remarks || '|' || total"
                           " FROM expense_d ORDER BY seq LIMIT 1")
            .toString();
    }
    static QString storedDate() { return GetSQLValue("SELECT dealdate FROM expense_m").toString(); }

private slots:
    void init()
    {
        f = std::make_unique<ExpenseWindowFixture>();
        QApplication::setActiveWindow(&f->main->window());
        w = f->openExpense();
        QVERIFY(w);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), w->hdField0->meDate());
    }
    void cleanup() { f.reset(); }

    // The keys from the date box: Tab into the entry row, each lookup word
    // and Enter, Tab or Shift+Tab between the cells ("<" stands for it).
    void lineInAnyOrderThenRemarkAndAmount_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("vehicle, driver, route") << "\tC01\n\tD01\n\t05-3\n\t\ttaxi\t500\n";
        QTest::newRow("route, vehicle, driver") << "\t\t\t05-3\n<<C01\n\tD01\n\t\t\ttaxi\t500\n";
        QTest::newRow("driver, route, vehicle") << "\t\tD01\n\t05-3\n<<C01\n\t\t\t\ttaxi\t500\n";
    }
    void lineInAnyOrderThenRemarkAndAmount()
    {
        QFETCH(QString, keys);
        for (QChar k : keys)
            QVERIFY(k == '<' ? Typist::now(QKeySequence(Qt::ShiftModifier | Qt::Key_Backtab))
                             : Typist::now(QString(k)));
        QCoreApplication::processEvents();
        QVERIFY(w->lblCode->text().toLong() > 0);
        QCOMPARE(storedLine(), QString("C01|D01|5|taxi|500"));
        QCOMPARE(storedDate(), QString("2026-12-14"));
        QCOMPARE(f->t->messages().count(), 0);
    }

    // Setting up: one line stored from the entry row, the clerk on it.
    long typeLine()
    {
        EntryGrid& grid = w->voucher().grid();
        grid.commitCell(ExpCol::Car, 1, "C01", true);
        grid.commitCell(ExpCol::Driver, 1, "D01", true);
        grid.commitCell(ExpCol::Route, 1, "05-3", true);
        w->spList->setFocus();
        w->spList->store().setActiveCell(ExpCol::Car, 1);
        QCoreApplication::processEvents();
        return w->lblCode->text().toLong();
    }

    // F4 and Yes on a line: the vehicle typed next goes into the entry
    // row's first cell.
    void vehicleTypedAfterALineDelete()
    {
        QVERIFY(typeLine() > 0);
        QCOMPARE(GetRecordCount("expense_d"), 1L);
        QCOMPARE(w->spList->store().activeRow(), 1);
        RealMessageBoxes boxes;
        Typist clerk(40);
        // The question's default is No: Shift+Tab to Yes, Enter.
        clerk.queueKey(QKeySequence("F4")).queueKey(QKeySequence(Qt::ShiftModifier | Qt::Key_Backtab)).queue("\n");
        clerk.queue("C02\n");
        QVERIFY(clerk.drain());
        QCOMPARE(boxes.shown(), 1);
        QCOMPARE(GetRecordCount("expense_d"), 0L);
        GridStore& g = w->spList->store();
        QCOMPARE(g.maxRows(), 1);
        QCOMPARE(g.text(ExpCol::Car, 1), QString("C02"));
    }

    // F4 and Yes on a line of a voucher deleted on another computer: the box,
    // a new voucher, and the date typed next replaces the date box's text.
    void dateTypedAfterTheVoucherWentElsewhere()
    {
        const long sno = typeLine();
        QVERIFY(sno > 0);
        OtherComputer other(f->t->mainDbPath());
        other.conn().exec(QString("DELETE FROM expense_m WHERE sno = %1").arg(sno));
        RealMessageBoxes boxes;
        Typist clerk(40);
        clerk.queueKey(QKeySequence("F4")).queueKey(QKeySequence(Qt::ShiftModifier | Qt::Key_Backtab)).queue("\n");
        clerk.queue("\n").queue("20261213");
        QVERIFY(clerk.drain());
        QCOMPARE(boxes.shown(), 2);
        QCOMPARE(w->lblCode->text(), QString());
        QCOMPARE(w->hdField0->text(), QString("2026-12-13"));
    }
};

QTEST_MAIN(TestExpenseKeysFocus)
#include "test_expensekeysfocus.moc"
