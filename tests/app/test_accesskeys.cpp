#include "support/Typist.h"
#include "vouchers/ExpenseWindowFixture.h"
#include "vouchers/TripWindowFixture.h"

#include "controls/HCDate.h"
#include "core/db/DataAccess.h"
#include "vouchers/expense/ExpenseVoucher.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace C = TripCol;

// Keys typed right after a button's access key, with no pause or at a
// typist's pace: the command has run before the next key is handled, and
// the keys land where it leaves the focus.
class TestAccessKeys : public QObject, private TripWindowFixture {
    Q_OBJECT
private slots:
    void init() {}
    void cleanup() { closeTripWindow(); }

    void keysTypedAfterNewVoucher_data();
    void keysTypedAfterNewVoucher();

private:
    // The keys at the pace of the row: -1 all at once, else queued that
    // many milliseconds apart.
    static bool type(int pauseMs, const QKeySequence& command, const QString& text)
    {
        if (pauseMs < 0)
            return Typist::now(command) && Typist::now(text);
        Typist typist(pauseMs);
        typist.queueKey(command).queue(text);
        return typist.drain();
    }
};

void TestAccessKeys::keysTypedAfterNewVoucher_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("pauseMs");
    for (const char* window : {"trip", "expense"})
        for (int pause : {-1, 30, 60, 90})
            QTest::addRow("%s, %d ms", window, pause) << QString(window) << pause;
}

// 새전표 by Alt+N from a stored line's cell editor, then the next voucher's
// date: the new voucher is stored with the date typed.
void TestAccessKeys::keysTypedAfterNewVoucher()
{
    QFETCH(QString, window);
    QFETCH(int, pauseMs);
    if (window == "trip") {
        openTripWindow();
        const long first = typeFirstStop();
        QVERIFY(first > 0);
        QVERIFY(editor());
        QVERIFY(type(pauseMs, QKeySequence("Alt+N"), "20261211"));
        QCOMPARE(m_w->hdField0->text(), QString("2026-12-11"));
        const long next = typeFirstStop();
        QVERIFY(next > first);
        QCOMPARE(row(QString("SELECT dealdate FROM sale_m WHERE sno = %1").arg(next)), QString("2026-12-11"));
        return;
    }
    ExpenseWindowFixture f;
    QApplication::setActiveWindow(&f.main->window());
    FSExp_save* w = f.openExpense();
    QVERIFY(w);
    const auto typeLine = [w] {
        GridStore& s = w->spList->store();
        const int r = s.maxRows();
        for (auto [col, text] : {std::pair{int(ExpCol::Driver), "D01"}, {int(ExpCol::Route), "05-3"},
                                 {int(ExpCol::Car), "C01"}}) {
            s.setActiveCell(col, r);
            w->spList->setFocus();
            QCoreApplication::processEvents();
            QTest::keyClicks(QApplication::focusWidget(), text);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        return w->lblCode->text().toLong();
    };
    const long first = typeLine();
    QVERIFY(first > 0);
    w->spList->store().setActiveCell(ExpCol::Amount, 1);
    QCoreApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), "500");
    QVERIFY(type(pauseMs, QKeySequence("Alt+N"), "20261211"));
    QCOMPARE(w->hdField0->text(), QString("2026-12-11"));
    const long next = typeLine();
    QVERIFY(next > first);
    QCOMPARE(GetSQLValue(QString("SELECT dealdate FROM expense_m WHERE sno = %1").arg(next)).toString(),
             QString("2026-12-11"));
    QCOMPARE(GetSQLValue(QString("SELECT total FROM expense_d WHERE mno = %1").arg(first)).toString(),
             QString("500"));
}

QTEST_MAIN(TestAccessKeys)
#include "test_accesskeys.moc"
