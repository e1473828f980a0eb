/*
 * Drives four report windows through their real widgets the way a clerk would: boxes are typed
 * into, F5 is pressed while the cursor is still in a box, and lookups are resolved with Enter.
 * init starts the app on the report fixture with the March 2025 rows and registers the master-data
 * forms. It then opens an active main-window host. Each test calls open(), which binds m_window to
 * a new window set to all of March 2025. It fills filter boxes through typeInto and presses F5,
 * then checks the window's grid store, its printed centre header and the app's message count.
 * cleanup tears the pieces down in reverse order.
 */
#include "support/MainWindowHost.h"
#include "support/TestApp.h"

#include "GoldenGrid.h"
#include "ReportTestSupport.h"

#include "core/forms/FormRegistry.h"
#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include "masterdata/MasterDataForms.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "masterdata/lookupboxes/ucRuteBox.h"
#include "platform/grid/GridView.h"
#include "reports/engine/ReportEngine.h"
#include "reports/frame/ReportCatalog.h"
#include "reports/frame/ReportWindow.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QTest>

// The four windows as the clerk uses them: boxes typed into, F5 pressed with
// the cursor still in a box, lookups resolved by Enter.
class TestManagement3Windows : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(startWithReportFixture(m_app));
        loadMarch2025Fixture();
        RegisterMasterDataForms();
        QVERIFY(writeFile(m_app->path(QStringLiteral("Nimbrel.exe"))));
        // The focus waits and key clicks below only reach widgets in an active window, so the host
        // must report itself active before any test runs.
        m_area = std::make_unique<MainWindowHost>(QSize(1400, 900));
        QVERIFY(m_area->isActive());
    }
    void cleanup()
    {
        // The host is reset before the form registrations and the app, so its windows go away
        // while both still exist.
        m_area.reset();
        // Every registered form is removed, so the next init's RegisterMasterDataForms starts from
        // an empty registry.
        for (const QString& name : FormRegistry::instance().registeredNames())
            FormRegistry::instance().unregisterForm(name);
        m_app.reset();
    }

    void loadsEmptyBoxes();
    void f5InsideATimeBoxQueriesTheFormattedTime();
    void timeBoxThatIsNoTimeSetsNoBound();
    void fareBoxesWithSeparators();
    void courseBoxes();
    void routeFoundByName();

private:
    ReportWindow* open(const QString& name);
    HCText* textBox(const QString& filter, int index) const;
    void typeInto(HCText* box, const QString& keys);
    // A QPointer turns null if the window is destroyed, which lets open() report a window that
    // failed to open.
    QPointer<ReportWindow> m_window;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<MainWindowHost> m_area;
};

ReportWindow* TestManagement3Windows::open(const QString& name)
{
    // Each call rebinds m_window, so textBox and the checks always read the most recently opened
    // window.
    m_window = openReportWindow(name);
    if (!m_window)
        return nullptr;
    m_window->hmDate->setText1("2025-03-01");
    m_window->hmDate->setText2("2025-03-31");
    return m_window;
}

HCText* TestManagement3Windows::textBox(const QString& filter, int index) const
{
    // qobject_cast gives null when the filter box at that index is not an HCText.
    return qobject_cast<HCText*>(m_window->filterBox(filter, index));
}

void TestManagement3Windows::typeInto(HCText* box, const QString& keys)
{
    box->txtBox()->setFocus();
    // Focus can arrive after setFocus returns, so the test waits for it before sending keys that
    // would otherwise go elsewhere.
    QTRY_VERIFY(box->txtBox()->hasFocus());
    // Selecting everything first makes the keys replace the box's current text, for example the
    // fare boxes' initial "0", instead of appending to it.
    box->txtBox()->selectAll();
    QTest::keyClicks(box->txtBox(), keys);
}

void TestManagement3Windows::loadsEmptyBoxes()
{
    QVERIFY(open("FR31430"));
    QCOMPARE(textBox("htPrice", 0)->text(), QString("0"));
    QCOMPARE(textBox("htPrice", 1)->text(), QString("0"));
    QCOMPARE(qobject_cast<ucFindBox*>(m_window->filterBox("ufStop", 0))->code(), QString());
    QVERIFY(open("FR31415"));
    QCOMPARE(textBox("htTime", 0)->text(), QString());
    QVERIFY(open("FR31400"));
    QCOMPARE(textBox("htCos", 0)->maxLength(), 2);
}

void TestManagement3Windows::f5InsideATimeBoxQueriesTheFormattedTime()
{
    QVERIFY(open("FR31415"));
    typeInto(textBox("htTime", 0), "9");
    // Leaving the box is what formats it, so the single key "9" shows as "09:00".
    textBox("htTime", 1)->txtBox()->setFocus();   // the start box is left: 09:00
    QTRY_COMPARE(textBox("htTime", 0)->text(), QString("09:00"));
    typeInto(textBox("htTime", 1), "12");
    // The end box still has the cursor and keeps the raw "12", yet the header below shows the
    // query used 12:00.
    QCOMPARE(textBox("htTime", 1)->text(), QString("12"));
    QTest::keyClick(textBox("htTime", 1)->txtBox(), Qt::Key_F5);

    const QStringList expected =
        readGolden(QFINDTESTDATA("golden/FR31415_March2025_0900-1200.txt"));
    QCOMPARE(gridLines(m_window->spList->store()), expected);
    QCOMPARE(report::PrintCentreHeader(m_window->definition(), m_window->inputs()),
             QString("( 기간: 2025-03-01 ~ 2025-03-31, 정류장: 전체, 시간: 09:00 ~ 12:00 )"));
    QCOMPARE(m_app->messages().count(), 0);
}

void TestManagement3Windows::timeBoxThatIsNoTimeSetsNoBound()
{
    QVERIFY(open("FR31415"));
    // "2500" reads as 25:00, which is not a valid time, so the query runs with no upper time
    // bound.
    typeInto(textBox("htTime", 1), "2500");
    QTest::keyClick(textBox("htTime", 1)->txtBox(), Qt::Key_F5);
    QCOMPARE(m_window->spList->store().maxRows(), 12);   // all eleven lines and the total
    // The box, left for the grid after the query, gives its own message and
    // empties itself.
    QTRY_COMPARE(textBox("htTime", 1)->text(), QString());
    // Exactly one message is expected: the box's own, and none from the query.
    QCOMPARE(m_app->messages().count(), 1);
    QVERIFY(m_app->messages().last().text.startsWith("[25:00]는 시간형식이 아닙니다."));
}

void TestManagement3Windows::fareBoxesWithSeparators()
{
    QVERIFY(open("FR31430"));
    typeInto(textBox("htPrice", 0), "1000");
    // Separators show only in the box; the header below prints the bound as 1000.
    QCOMPARE(textBox("htPrice", 0)->txtBox()->text(), QString("1,000"));
    QTest::keyClick(textBox("htPrice", 0)->txtBox(), Qt::Key_F5);
    const GridStore& g = m_window->spList->store();
    // Without an upper bound the 2,100 fare comes in; the 900 fare stays out.
    QCOMPARE(g.displayText(6, g.maxRows()), QString("68,000"));
    QCOMPARE(report::PrintCentreHeader(m_window->definition(), m_window->inputs()),
             QString("( 기간: 2025-03-01 ~ 2025-03-31, 정류장: 전체, 요금: 1000 ~  )"));

    // g still refers to the window's store, which the second F5 refills.
    typeInto(textBox("htPrice", 1), "2000");
    QTest::keyClick(textBox("htPrice", 1)->txtBox(), Qt::Key_F5);
    const QStringList expected =
        readGolden(QFINDTESTDATA("golden/FR31430_March2025_1000-2000.txt"));
    QCOMPARE(gridLines(g), expected);
}

void TestManagement3Windows::courseBoxes()
{
    QVERIFY(open("FR31400"));
    typeInto(textBox("htCos", 0), "3");
    typeInto(textBox("htCos", 1), "5");
    QTest::keyClick(textBox("htCos", 1)->txtBox(), Qt::Key_F5);
    const GridStore& g = m_window->spList->store();
    // The four rows hold courses 3 to 5 and the total; the course code is shown padded to two
    // digits, as "05".
    QCOMPARE(g.maxRows(), 4);
    QCOMPARE(g.text(1, 3), QString("05"));
    QCOMPARE(g.displayText(2, 4), QString("84,001"));
    QCOMPARE(g.displayText(3, 4), QString("10,500"));   // 84,001 over 8 vouchers
    QVERIFY(g.colHidden(4));
}

void TestManagement3Windows::routeFoundByName()
{
    QVERIFY(open("FR31405"));
    // The period set by open() is replaced with December 2026 before the lookups.
    m_window->hmDate->setText1("2026-12-01");
    m_window->hmDate->setText2("2026-12-31");
    auto* start = qobject_cast<ucRuteBox*>(m_window->filterBox("ufRute", 0));
    auto* end = qobject_cast<ucRuteBox*>(m_window->filterBox("ufRute", 1));
    for (auto [box, word] : {std::pair{start, "공항"}, std::pair{end, "시외"}}) {
        box->ufRoute->txtName->setFocus();
        QInputMethodEvent typed;   // Hangul arrives through the input method
        typed.setCommitString(QString(word));
        QApplication::sendEvent(box->ufRoute->txtName, &typed);
        QCOMPARE(box->Text(), QString(word));
        QTest::keyClick(box->ufRoute->txtName, Qt::Key_Return);   // one match: taken
    }
    // Code2 holds the code of the route taken by Enter, which the grid and the header show next to
    // the name.
    QCOMPARE(start->Code2(), QString("01-10"));
    QCOMPARE(end->Code2(), QString("01-2"));
    // F5 where Enter left the cursor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    const GridStore& g = m_window->spList->store();
    QCOMPARE(g.maxRows(), 3);
    QCOMPARE(g.text(1, 1), QString("01-10"));
    QCOMPARE(g.text(1, 2), QString("01-2"));
    QCOMPARE(report::PrintCentreHeader(m_window->definition(), m_window->inputs()),
             QString("( 기간: 2026-12-01 ~ 2026-12-31, 노선: 01-10 공항리무진 ~ 01-2 시외직행 )"));
}

QTEST_MAIN(TestManagement3Windows)
#include "test_averagestopwindows.moc"
