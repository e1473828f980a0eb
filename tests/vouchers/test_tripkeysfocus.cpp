#include "support/RealMessageBoxes.h"
#include "support/Typist.h"
#include "vouchers/OtherComputer.h"
#include "vouchers/TripWindowFixture.h"

#include "controls/DateBox.h"
#include "controls/HCDate.h"
#include "core/db/DataAccess.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace C = TripCol;

// The trip voucher typed as a clerk types it, from wherever the previous key
// left the focus: the header chosen in any order, then the stop and the fare,
// each key straight after the one before; and after a real message box or a
// delete, the keys typed 40 ms apart land where the focus shows.
class TestTripKeysFocus : public QObject, private TripWindowFixture {
    Q_OBJECT
private slots:
    void init() { openTripWindow(); }
    void cleanup() { closeTripWindow(); }

    void headerInAnyOrderThenStopAndFare_data();
    void headerInAnyOrderThenStopAndFare();
    void stopTypedAfterTheStopFirstRefusal();
    void stopTypedAfterALineDelete();
    void dateTypedAfterTheVoucherWentElsewhere();
    void digitTypedAfterACommandARefusedValueHeld();
    void fareTypedAtOnceAfterAStop_data();
    void fareTypedAtOnceAfterAStop();

private:
    // Setting up: route and vehicle (with its usual driver) chosen, the
    // grid given the focus at the entry row's stop.
    void typeHeader()
    {
        chooseHeader();
        m_w->spList->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(m_w->spList->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(m_w->spList->store().activeCol(), int(C::Stop));
    }
    QString storedDate(long sno) const
    {
        return row(QString("SELECT dealdate FROM sale_m WHERE sno = %1").arg(sno));
    }
};

// Each step: the keys that reach a box from where the focus is (Tab, "<"
// for Shift+Tab), the box they reach (R route, V vehicle, D driver), and
// the word typed into it and Enter.
void TestTripKeysFocus::headerInAnyOrderThenStopAndFare_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("driver");
    QTest::newRow("route, vehicle with its usual driver") << QStringList{"\t R 01-1", " V C1"} << "D1";
    QTest::newRow("route, vehicle, driver") << QStringList{"\t R 01-1", " V C2", " D D2"} << "D2";
    QTest::newRow("route, driver, vehicle") << QStringList{"\t R 01-1", "\t D D2", " V C2"} << "D2";
    QTest::newRow("driver, vehicle, route") << QStringList{"\t\t\t D D2", "\t V C1", " R 01-1"} << "D2";
    QTest::newRow("vehicle with its usual driver, route") << QStringList{"\t\t V C1", " R 01-1"} << "D1";
    QTest::newRow("vehicle, route, driver") << QStringList{"\t\t V C2", "<< R 01-1", " D D2"} << "D2";
    QTest::newRow("driver, route, vehicle") << QStringList{"\t\t\t D D1", " R 01-1", " V C2"} << "D1";
}

void TestTripKeysFocus::headerInAnyOrderThenStopAndFare()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, driver);
    const QHash<QString, QLineEdit*> boxes{{"R", m_w->ufRute->ufRoute->txtName},
                                           {"V", m_w->ufCar->txtName},
                                           {"D", m_w->ufDriv->txtName}};
    // The window opens at the date box.
    for (const QString& step : steps) {
        const QStringList parts = step.split(' ');
        for (QChar k : parts[0])
            QVERIFY(k == '<' ? Typist::now(QKeySequence(Qt::ShiftModifier | Qt::Key_Backtab))
                             : Typist::now(QString(k)));
        QCOMPARE(QApplication::focusWidget(), boxes.value(parts[1]));
        QVERIFY(Typist::now(parts[2] + "\n"));
    }
    QCOMPARE(m_w->ufDriv->code(), driver);
    // The stop and its fare, typed at once.
    QVERIFY(Typist::now("s1\n1200\n"));
    QCoreApplication::processEvents();
    const long sno = m_w->lblCode->text().toLong();
    QVERIFY(sno > 0);
    QCOMPARE(storedLines(sno), QStringList{"1 S1 08:00 1200 0 0 0 0"});
    QCOMPARE(storedDate(sno), QString("2026-12-14"));
    QCOMPARE(m_app->messages().count(), 0);
}

// A fare typed before the stop is refused; the stop typed after the box
// goes into the entry row's stop cell, and its fare after it.
void TestTripKeysFocus::stopTypedAfterTheStopFirstRefusal()
{
    typeHeader();
    RealMessageBoxes boxes;
    Typist clerk(40);
    // The fare, the box answered with Enter, the stop and its fare.
    clerk.queue("\t\t\t5\n").queue("\n").queue("s1\n1200\n");
    QVERIFY(clerk.drain());
    QCOMPARE(boxes.shown(), 1);
    const long sno = m_w->lblCode->text().toLong();
    QVERIFY(sno > 0);
    QCOMPARE(storedLines(sno), QStringList{"1 S1 08:00 1200 0 0 0 0"});
}

// F4 and Yes on a line: the stop typed next goes into the entry row.
void TestTripKeysFocus::stopTypedAfterALineDelete()
{
    typeHeader();
    typeInGrid("s1", Qt::Key_Return);
    typeInGrid("1000", Qt::Key_Return);
    const long sno = m_w->lblCode->text().toLong();
    QVERIFY(sno > 0);
    QCOMPARE(m_w->spList->store().activeRow(), 1);
    RealMessageBoxes boxes;
    Typist clerk(40);
    // The question's default is No: Shift+Tab to Yes, Enter.
    clerk.queueKey(QKeySequence("F4")).queueKey(QKeySequence(Qt::ShiftModifier | Qt::Key_Backtab)).queue("\n");
    clerk.queue("s2\n700\n");
    QVERIFY(clerk.drain());
    QCOMPARE(boxes.shown(), 1);
    QCOMPARE(storedLines(sno), QStringList{"1 S2 08:30 700 0 0 0 0"});
}

// A header choice of a voucher deleted on another computer: the box, a new
// voucher, and the date typed next replaces the date box's text.
void TestTripKeysFocus::dateTypedAfterTheVoucherWentElsewhere()
{
    typeHeader();
    typeInGrid("s1", Qt::Key_Return);
    const long sno = m_w->lblCode->text().toLong();
    QVERIFY(sno > 0);
    // The voucher shown again from its list puts the clerk at the date box.
    m_w->DispData(sno);
    QCoreApplication::processEvents();
    OtherComputer other(m_app->mainDbPath());
    other.conn().exec(QString("DELETE FROM sale_m WHERE sno = %1").arg(sno));
    RealMessageBoxes boxes;
    Typist clerk(40);
    clerk.queue("\t\tC2\n").queue("\n").queue("20261213");
    QVERIFY(clerk.drain());
    QCOMPARE(boxes.shown(), 1);
    QCOMPARE(m_w->lblCode->text(), QString());
    QCOMPARE(m_w->hdField0->text(), QString("2026-12-13"));
    QCOMPARE(m_w->ufCar->code(), QString());
    QCOMPARE(GetRecordCount("sale_m"), 0L);
}

// A number the cell refuses holds the command chosen in the main menu
// (Alt+W, Enter): the box, and once it is answered the refused text stays
// selected, so that the digit typed next replaces it.
void TestTripKeysFocus::digitTypedAfterACommandARefusedValueHeld()
{
    int commandsRun = 0;
    QMenu* windows = m_main->window().menuBar()->addMenu(QStringLiteral("창(&W)"));
    connect(windows->addAction(QStringLiteral("계단식(&C)")), &QAction::triggered, this,
            [&] { ++commandsRun; });
    typeHeader();
    typeInGrid("s1", Qt::Key_Return);
    const long sno = m_w->lblCode->text().toLong();
    QVERIFY(sno > 0);
    RealMessageBoxes boxes;
    Typist clerk(40);
    clerk.queue("\t100").queueKey(QKeySequence("Alt+W")).queue("\n").queue("\n").queue("5\n");
    QVERIFY(clerk.drain());
    QCOMPARE(boxes.shown(), 1);
    QCOMPARE(commandsRun, 0);
    QCOMPARE(storedLines(sno), QStringList{"1 S1 08:00 0 5 0 0 0"});
}

// A stop typed into the entry row or over a stored line's, ended by Enter
// or Tab, and its fare typed at once: the stop takes the clerk to the
// line's fare, its time from the route.
void TestTripKeysFocus::fareTypedAtOnceAfterAStop_data()
{
    QTest::addColumn<bool>("storedLine");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("lines");
    const QString first = "1 S1 08:00 1000 0 0 0 0";
    QTest::newRow("entry row, Enter") << false << "s2\n700\n" << QStringList{first, "2 S2 08:30 700 0 0 0 0"};
    QTest::newRow("entry row, Tab") << false << "s2\t700\n" << QStringList{first, "2 S2 08:30 700 0 0 0 0"};
    QTest::newRow("stored line, Enter") << true << "s2\n700\n" << QStringList{"1 S2 08:30 700 0 0 0 0"};
    QTest::newRow("stored line, Tab") << true << "s2\t700\n" << QStringList{"1 S2 08:30 700 0 0 0 0"};
}

void TestTripKeysFocus::fareTypedAtOnceAfterAStop()
{
    QFETCH(bool, storedLine);
    QFETCH(QString, keys);
    QFETCH(QStringList, lines);
    typeHeader();
    QVERIFY(Typist::now("s1\n1000\n"));
    QCoreApplication::processEvents();
    const long sno = m_w->lblCode->text().toLong();
    QVERIFY(sno > 0);
    GridStore& s = m_w->spList->store();
    QCOMPARE(QPoint(s.activeCol(), s.activeRow()), QPoint(C::Price, 1));
    // Back to the line's stop (over the stop name), or down to the entry row's.
    if (storedLine)
        QVERIFY(Typist::now(QKeySequence(Qt::ShiftModifier | Qt::Key_Backtab),
                            QKeySequence(Qt::ShiftModifier | Qt::Key_Backtab),
                            QKeySequence(Qt::ShiftModifier | Qt::Key_Backtab)));
    else
        s.setActiveCell(C::Stop, 2);
    QCoreApplication::processEvents();
    QCOMPARE(QPoint(s.activeCol(), s.activeRow()), QPoint(C::Stop, storedLine ? 1 : 2));
    // A fare gone into the stop cell would ask to register a stop of that
    // code: not.
    m_app->messages().queueAnswer(MsgNo);
    QVERIFY(Typist::now(keys));
    QCoreApplication::processEvents();
    QCOMPARE(storedLines(sno), lines);
    QCOMPARE(QPoint(s.activeCol(), s.activeRow()), QPoint(C::Price, storedLine ? 1 : 2));
    QCOMPARE(m_app->messages().count(), 0);
}

QTEST_MAIN(TestTripKeysFocus)
#include "test_tripkeysfocus.moc"
