#include "MasterFixture.h"
#include "support/RealMessageBoxes.h"
#include "support/Typist.h"

#include "masterdata/routes/FBRute_save.h"
#include "platform/grid/GridView.h"

#include <QLineEdit>
#include <QTest>

// The route dialog's stop grid typed as a clerk types it: after a stop row
// is deleted (F4, Yes), the keys typed at once go into the stop cell of the
// row that took its place, or of the entry row after the last stop.
class TestRouteStopKeys : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void stopTypedAfterARowDelete_data();
    void stopTypedAfterARowDelete();

private:
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<FBRute_save> m_dlg;
};

void TestRouteStopKeys::init()
{
    m_app = openMasterApp();
    QVERIFY(m_app);
    app().conn()->exec("INSERT INTO course_d (mno, seq, stcode, stime) VALUES "
                       "(1, 1, '01', '08:00'), (1, 2, '02', '08:30')");
    m_dlg = std::make_unique<FBRute_save>();
    m_dlg->SetFormMode(2, nullptr, "1");
    m_dlg->show();
    QApplication::setActiveWindow(m_dlg.get());
    QVERIFY(QTest::qWaitForWindowActive(m_dlg.get()));
}

void TestRouteStopKeys::cleanup()
{
    m_dlg.reset();
    m_app.reset();
}

void TestRouteStopKeys::stopTypedAfterARowDelete_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("stops");   // code:name per row, the entry row last
    QTest::newRow("first of two: the second takes its place") << 1 << QStringList{"03:It's 역", ""};
    QTest::newRow("last stop: the entry row takes its place")
        << 2 << QStringList{"01:터미널", "03:It's 역", ""};
}

void TestRouteStopKeys::stopTypedAfterARowDelete()
{
    QFETCH(int, row);
    QFETCH(QStringList, stops);
    // The clerk is in the row's time cell.
    m_dlg->spList->setFocus();
    m_dlg->spList->store().setActiveCell(RouteStopRows::Time, row);
    QCoreApplication::processEvents();
    QVERIFY(m_dlg->spList->isAncestorOf(QApplication::focusWidget()));
    {
        // F4, the question answered Yes (its default) with Enter, the stop.
        RealMessageBoxes boxes;
        Typist clerk(40);
        clerk.queueKey(QKeySequence("F4")).queue("\n").queue("03\n");
        QVERIFY(clerk.drain());
        QCOMPARE(boxes.shown(), 1);
    }
    GridStore& s = m_dlg->spList->store();
    QStringList shown;
    for (int r = 1; r <= s.maxRows(); ++r)
        shown << (s.text(RouteStopRows::Code, r).isEmpty()
                      ? QString()
                      : s.text(RouteStopRows::Code, r) + ":" + s.text(RouteStopRows::Name, r));
    QCOMPARE(shown, stops);
}

QTEST_MAIN(TestRouteStopKeys)
#include "test_routestopkeys.moc"
