/*
 * Drives the report windows from the main window's menu actions: each entry opens its form, F5
 * queries and F7 opens a print preview. A vehicle code typed into a lookup box filters the
 * by-vehicle report, and F8 exports it. Alt+C closes only the active report. Every test starts a
 * fixture-backed TestApp, shows a ReportMainForm host over it and reaches the frmMain through the
 * host. The host is torn down before the application.
 */
#include "support/TestApp.h"

#include "ReportTestSupport.h"
#include "gridservices/print/PrintFixtures.h"

#include "core/forms/FormRegistry.h"
#include "app/mainwindow/frmMain.h"
#include "gridservices/print/FrmSPPrint_Preview.h"
#include "masterdata/MasterDataForms.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "platform/grid/GridView.h"
#include "reports/frame/ReportForms.h"
#include "reports/frame/ReportWindow.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

// The reports as a clerk reaches them: from the main window's menu, with a
// vehicle typed into a lookup box, Alt+C to close. With TESSARA_SCREENSHOT_DIR
// set, the main window with each report and the preview are kept as PNGs.
class TestReportMenu : public QObject {
    Q_OBJECT
private slots:
    // Font substitution is done once for the whole test case, before any window is built.
    void initTestCase() { substituteWindowsFonts(); }
    void init()
    {
        QVERIFY(startWithReportFixture(m_app));
        m_host = std::make_unique<ReportMainForm>();
        QVERIFY(m_host->show(*m_app, true));
        // Borrowed from the host, which owns the main window; it is not valid after cleanup.
        m_main = m_host->main;
    }
    void cleanup()
    {
        m_host.reset();
        m_app.reset();
    }

    void menuOpensEachReport_data();
    void menuOpensEachReport();
    void vehicleTypedIntoTheLookupBox();
    void altCClosesTheActiveReport();

private:
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<ReportMainForm> m_host;
    frmMain* m_main = nullptr;   // the host's
};

void TestReportMenu::menuOpensEachReport_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("form");
    // Each row pairs a menu action name with the object name the opened window must carry; two
    // entries open FR21100.
    QTest::newRow("운송전표 현황") << "mnu2_1_1(0)" << "FR21100";
    QTest::newRow("차량운송 개별") << "mnu2_1_1(35)" << "FR21100";
    QTest::newRow("기간운행 현황") << "mnu2_1_1(5)" << "FR21105";
    QTest::newRow("차량별 현황") << "mnu2_1_1(25)" << "FR21125";
    QTest::newRow("기사별 현황") << "mnu2_1_1(30)" << "FR21130";
}

void TestReportMenu::menuOpensEachReport()
{
    QFETCH(QString, entry);
    QFETCH(QString, form);
    QAction* a = m_main->action(entry);
    QVERIFY(a && a->isEnabled());
    a->trigger();
    ReportWindow* w = m_host->active();
    QVERIFY(w);
    QCOMPARE(w->objectName(), form);
    // F5 goes to the grid, and at least one row must come back, so the preview has something to
    // print.
    QTest::keyClick(w->spList, Qt::Key_F5);
    QVERIFY(w->spList->store().maxRows() > 0);
    keepScreenshot(form, m_main);

    bool previewed = false;
    // The preview is modal, so its handler is registered before F7. The handler runs while the
    // dialog is open, saves its picture and closes the dialog, which lets keyClick return.
    onModal<FrmSPPrint_Preview>([&](FrmSPPrint_Preview* p) {
        previewed = true;
        keepScreenshot(form + "_preview", p);
        p->clickButton(FrmSPPrint_Preview::ColClose);
    });
    QTest::keyClick(w->spList, Qt::Key_F7);
    QVERIFY(previewed);
}

void TestReportMenu::vehicleTypedIntoTheLookupBox()
{
    m_main->action("mnu2_1_1(25)")->trigger();
    ReportWindow* w = m_host->active();
    auto* box = qobject_cast<ucFindBox*>(w->filterBox("ufCar", 0));
    box->txtName->setFocus();
    QTest::keyClicks(box->txtName, "1003");   // the vehicle picker looks codes up first
    QTest::keyClick(box->txtName, Qt::Key_Return);   // one match: taken at once
    QCOMPARE(box->Text(), QString("서울70사1003"));
    QCOMPARE(box->code(), QString("1003"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);   // from wherever the focus went
    const GridStore& g = w->spList->store();
    QCOMPARE(g.text(1, 1), QString("1003"));
    QCOMPARE(g.text(1, g.maxRows()), QString("[합 계]"));
    keepScreenshot("FR21125_vehicle", m_main);

    // Export asks first; the queued Yes answers that question, so F8 goes on to write the
    // workbook.
    m_app->messages().queueAnswer(MsgYes);
    QTest::keyClick(w->spList, Qt::Key_F8);
    // Exactly one workbook matching Exp*.xlsx is written, and the launcher is asked to open that
    // same file, once.
    const QStringList books = QDir(m_app->path("ExpExcel")).entryList({"Exp*.xlsx"});
    QCOMPARE(books.size(), 1);
    QCOMPARE(m_app->launcher().opened.size(), 1);
    QVERIFY(m_app->launcher().opened[0].endsWith(books[0]));
}

void TestReportMenu::altCClosesTheActiveReport()
{
    m_main->action("mnu2_1_1(5)")->trigger();
    // FR21100 is opened last, so it is the active window that Alt+C must close.
    m_main->action("mnu2_1_1(0)")->trigger();
    ReportWindow* w = m_host->active();
    QCOMPARE(w->objectName(), QString("FR21100"));
    QTest::keyClick(w->spList, Qt::Key_C, Qt::AltModifier);
    // QTRY polls because the form may unload after the key event returns; FR21105, opened first,
    // must stay loaded.
    QTRY_VERIFY(!IsFormLoaded("FR21100"));
    QVERIFY(IsFormLoaded("FR21105"));
}

QTEST_MAIN(TestReportMenu)
#include "test_reportmenu.moc"
