#include "MasterFixture.h"
#include "support/GridFill.h"
#include "support/RealMessageBoxes.h"
#include "support/Typist.h"

#include "masterdata/routes/FBRute_save.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"

#include <QLineEdit>
#include <QTest>

// The route dialog's stop grid typed as a clerk types it: after a stop row
// is deleted (F4, Yes), the keys typed at once go into the stop cell of the
// row that took its place, or of the entry row after the last stop; a
// refused stop or time said in a real box leaves the row as it was.
class TestRouteStopKeys : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void stopTypedAfterARowDelete_data();
    void stopTypedAfterARowDelete();
    void refusalSaidInARealBox_data();
    void refusalSaidInARealBox();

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

// The box takes the focus while it shows and gives it back to the grid as
// it closes: the row shows what it showed before, and leaving the cell
// afterwards without typing looks nothing up and marks nothing edited.
void TestRouteStopKeys::refusalSaidInARealBox_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QKeySequence>("answer");
    const QKeySequence ok(Qt::Key_Return), no(Qt::Key_Escape);
    QTest::newRow("time 2599, stored stop") << int(RouteStopRows::Time) << 1 << "2599" << ok;
    QTest::newRow("unknown stop not registered, stored stop") << int(RouteStopRows::Code) << 1 << "zz" << no;
    QTest::newRow("unknown stop not registered, entry row") << int(RouteStopRows::Code) << 3 << "zz" << no;
}

void TestRouteStopKeys::refusalSaidInARealBox()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QKeySequence, answer);
    GridView* g = m_dlg->spList;
    QCOMPARE(g->store().maxRows(), 3);
    const QStringList rows = rowTexts(g->store());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->gridModel().index(row - 1, col - 1)).center());
    QCoreApplication::processEvents();

    RealMessageBoxes boxes;
    Typist clerk(40);
    clerk.queue(typed + "\n").queueKey(answer);
    QVERIFY(clerk.drain());
    QCOMPARE(boxes.shown(), 1);
    QCOMPARE(rowTexts(g->store()), rows);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && g->isAncestorOf(editor));
    QVERIFY(editor->text() != typed);

    clerk.queue("\t");
    QVERIFY(clerk.drain());
    QCOMPARE(boxes.shown(), 1);
    QCOMPARE(rowTexts(g->store()), rows);
}

QTEST_MAIN(TestRouteStopKeys)
#include "test_routestopkeys.moc"
