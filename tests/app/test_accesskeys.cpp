#include "support/Typist.h"
#include "vouchers/ExpenseWindowFixture.h"
#include "vouchers/TripWindowFixture.h"

#include "controls/HCDate.h"
#include "core/db/DataAccess.h"
#include "vouchers/expense/ExpenseVoucher.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace C = TripCol;

// The program's own message boxes while it lives. A box the keys left
// unanswered is closed after a while, so that a failing case ends.
class RealBoxes {
public:
    explicit RealBoxes(TestApp& t) : m_t(t)
    {
        m_t.context().setMessages(m_boxes);
        QObject::connect(&m_leftOpen, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                box->reject();
        });
        m_leftOpen.start(3000);
    }
    ~RealBoxes() { m_t.context().setMessages(m_t.messages()); }

private:
    TestApp& m_t;
    DialogMessageService m_boxes;
    QTimer m_leftOpen;
};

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
    void keysTypedAfterAnsweringABox_data();
    void keysTypedAfterAnsweringABox();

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

void TestAccessKeys::keysTypedAfterAnsweringABox_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("pauseMs");
    for (const char* answer : {"Alt+Y", "Y"})
        for (int pause : {30, 60, 90})
            QTest::addRow("%s, %d ms", answer, pause) << QString(answer) << pause;
}

// The line delete's question, answered in the real box by Alt+Y or by the
// letter alone, as a box takes it: the line goes, and the stop typed next is the entry row's (the box takes a moment
// to come up: the keys come at a typist's pace).
void TestAccessKeys::keysTypedAfterAnsweringABox()
{
    QFETCH(QString, answer);
    QFETCH(int, pauseMs);
    openTripWindow();
    const long sno = typeFirstStop();
    QVERIFY(sno > 0);
    {
        RealBoxes boxes(*m_app);
        Typist typist(pauseMs);
        typist.queueKey(QKeySequence("F4")).queueKey(QKeySequence(answer)).queue("s3\n");
        QVERIFY(typist.drain());
    }
    QCOMPARE(storedLines(sno), QStringList{"1 S3 09:10 0 0 0 0 0"});
}

QTEST_MAIN(TestAccessKeys)
#include "test_accesskeys.moc"
