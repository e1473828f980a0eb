#include "support/XDesktop.h"
#include "vouchers/TripWindowFixture.h"

#include "app/mainwindow/frmMain.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

// A trip-voucher line typed as a clerk types it, through a real X server,
// each key at once after the one before, 40 ms apart, or all of them while
// the program is busy: every key lands in the cell the key before it left
// the clerk in, as when the keys come one by one, however slowly the
// program takes them.
class TestDesktopVoucherLine : public QObject, private TripWindowFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lineTypedAhead_data();
    void lineTypedAhead();

private:
    QPointer<frmMain> m_frmMain;
};

void TestDesktopVoucherLine::init()
{
    signIn();
    m_frmMain = new frmMain;
    m_frmMain->resize(1200, 900);
    m_frmMain->show();
    QVERIFY(XDesktop::activate(m_frmMain));
    QVERIFY(FormFocus(QStringLiteral("FSSale_save")));
    m_w = qobject_cast<FSSale_save*>(FormRegistry::instance().loadedInstance(QStringLiteral("FSSale_save")));
    QVERIFY(m_w);
    // Route 01-1, vehicle C1 with its driver D1; the clerk at the entry
    // row's stop.
    chooseHeader();
    m_w->spList->setFocus();
    QTRY_VERIFY(m_w->spList->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(QPoint(m_w->spList->store().activeCol(), m_w->spList->store().activeRow()), QPoint(TripCol::Stop, 1));
}

void TestDesktopVoucherLine::cleanup()
{
    XDesktop::current()->releaseWindowManager();
    delete m_frmMain;
    closeTripWindow();
}

void TestDesktopVoucherLine::lineTypedAhead_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("delayMs");   // -1: one burst while the program is busy
    QTest::addColumn<QString>("line");   // stored afterwards
    QTest::addColumn<QPoint>("at");      // the active cell afterwards
    const QStringList back{"shift+Tab"};
    // The stop's Enter takes the clerk to the fare, its time from the route.
    const struct {
        const char* name;
        QStringList keys;
        const char* line;
        QPoint at;
    } lines[] = {
        {"stop, fare, tickets, cash", keyNames("s1\n1000\t2\t\t500\n"), "1 S1 08:00 1000 2 2000 500 2500",
         {TripCol::Cash, 1}},
        {"stop, its time corrected, fare, tickets", keyNames("s1\n") + back + keyNames("0930\n\t1000\t2\n"),
         "1 S1 09:30 1000 2 2000 0 2000", {TripCol::Qnt, 1}},
        {"stop, a time typed into the fare, tickets", keyNames("s1\n0900\n\t2\n"), "1 S1 08:00 900 2 1800 0 1800",
         {TripCol::Qnt, 1}},
        // Back over the stop name to the stored line's stop.
        {"stop, fare, the stop changed, its fare", keyNames("s1\n1000\n") + back + back + back + keyNames("s2\n700\n"),
         "1 S2 08:30 700 0 0 0 0", {TripCol::Price, 1}},
    };
    for (const auto& l : lines)
        for (int delay : {0, 40, -1})
            QTest::addRow("%s, %s", l.name, delay < 0 ? "burst" : qPrintable(QString("%1 ms").arg(delay)))
                << l.keys << delay << QString(l.line) << l.at;
}

void TestDesktopVoucherLine::lineTypedAhead()
{
    QFETCH(QStringList, keys);
    QFETCH(int, delayMs);
    QFETCH(QString, line);
    QFETCH(QPoint, at);
    // A number gone into a stop cell would ask to register a stop of that
    // code: not.
    m_app->messages().queueAnswer(MsgNo);
    QVERIFY(delayMs < 0 ? XDesktop::current()->typeWhileBusy(keys) : XDesktop::current()->type(keys, delayMs));
    QTRY_COMPARE_WITH_TIMEOUT(storedLines(m_w->lblCode->text().toLong()), QStringList{line}, 10000);
    GridStore& s = m_w->spList->store();
    QTRY_COMPARE_WITH_TIMEOUT(QPoint(s.activeCol(), s.activeRow()), at, 10000);
    // Nothing typed is left to land elsewhere.
    QTest::qWait(200);
    QCOMPARE(storedLines(m_w->lblCode->text().toLong()), QStringList{line});
    QCOMPARE(QPoint(s.activeCol(), s.activeRow()), at);
    QCOMPARE(s.maxRows(), 2);
    QCOMPARE(m_app->messages().count(), 0);
}

TESSARA_DESKTOP_TEST_MAIN(TestDesktopVoucherLine)
#include "test_desktopvoucherline.moc"
