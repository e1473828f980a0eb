/*
 * Drives each management report window the way a clerk would. Triggering the named menu action
 * must open a window with the expected object name, title, frame width and default period. The
 * test then types July to August 2025 into the period box and presses F5 on the grid, which must
 * give the expected row count ending in the total row. F7 must raise the modal print preview,
 * whose settings carry the title and period. The Excel button, with a yes answer queued, must
 * write one workbook and open it. Each data row gets a fresh app, fixture and host form.
 */
#include "support/TestApp.h"

#include "ReportTestSupport.h"
#include "gridservices/print/PrintFixtures.h"

#include "core/forms/FormRegistry.h"
#include "app/mainwindow/frmMain.h"
#include "controls/HCTerm.h"
#include "gridservices/print/FrmSPPrint_Preview.h"
#include "gridservices/print/GridPrintSettings.h"
#include "masterdata/MasterDataForms.h"
#include "platform/Twips.h"
#include "platform/grid/GridView.h"
#include "platform/widgets/Panel3D.h"
#include "platform/widgets/PictureButton.h"
#include "reports/frame/ReportForms.h"
#include "reports/frame/ReportWindow.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

// The management reports by vehicle, driver, day and month as a clerk uses
// them: opened from the menu "보고서", queried with F5 over July and August
// 2025, previewed with F7 and exported with the Excel button. With TESSARA_SCREENSHOT_DIR
// set, each report and its preview are kept as PNGs.
class TestManagementWindows : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all rows, unlike init, which rebuilds everything before each row.
    void initTestCase() { substituteWindowsFonts(); }
    void init()
    {
        m_app = std::make_unique<TestApp>();
        QVERIFY(m_app->openMainDb());
        loadMonthlyManagementFixture();
        m_host = std::make_unique<ReportMainForm>();
        QVERIFY(m_host->show(*m_app, true));
        m_main = m_host->main;
    }
    void cleanup()
    {
        // The host is released before the app it was shown with, the reverse of the order init
        // creates them.
        m_host.reset();
        m_app.reset();
    }

    void menuQueryPrintExport_data();
    void menuQueryPrintExport();

private:
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<ReportMainForm> m_host;
    // Reassigned in every init; after cleanup resets the host it points at nothing.
    frmMain* m_main = nullptr;   // the host's
};

void TestManagementWindows::menuQueryPrintExport_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("periodStart");   // the clock stands at 2026-12-14
    QTest::addColumn<int>("rows");              // rows after the query, total included
    // The entry is the menu action's name. The default period starts on the first of the clock's
    // month, or on the first of its year for FR31135 and FR31200.
    QTest::newRow("FR31100") << "mnu3_1_1(0)" << "FR31100" << "차량별 수입지출 현황"
                             << "2026-12-01" << 13;
    QTest::newRow("FR31105") << "mnu3_1_1(5)" << "FR31105" << "일자별 차량 운행일보"
                             << "2026-12-01" << 16;
    QTest::newRow("FR31110") << "mnu3_1_1(10)" << "FR31110" << "기간별 현황" << "2026-12-01" << 4;
    QTest::newRow("FR31115") << "mnu3_1_1(15)" << "FR31115" << "월별 차량실적 현황"
                             << "2026-12-01" << 13;
    QTest::newRow("FR31120") << "mnu3_1_1(20)" << "FR31120" << "차량별 승차인원 현황"
                             << "2026-12-01" << 12;
    QTest::newRow("FR31135") << "mnu3_1_1(35)" << "FR31135" << "월별 차량별 승차인원"
                             << "2026-01-01" << 7;
    QTest::newRow("FR31200") << "mnu3_2_1(0)" << "FR31200" << "기사별 운송내역" << "2026-01-01"
                             << 18;
    QTest::newRow("FR31205") << "mnu3_2_1(5)" << "FR31205" << "월별 기사실적 현황"
                             << "2026-12-01" << 11;
    QTest::newRow("FR31420") << "mnu3_9(20)" << "FR31420" << "여비지출 일자별 총수입"
                             << "2026-12-01" << 6;
}

void TestManagementWindows::menuQueryPrintExport()
{
    QFETCH(QString, entry);
    QFETCH(QString, form);
    QFETCH(QString, title);
    QFETCH(QString, periodStart);
    QFETCH(int, rows);
    // The action is looked up by name and must exist and be enabled, or trigger would open
    // nothing.
    QAction* a = m_main->action(entry);
    QVERIFY(a && a->isEnabled());
    a->trigger();
    ReportWindow* w = m_host->active();
    QVERIFY(w);
    QCOMPARE(w->objectName(), form);
    QCOMPARE(w->windowTitle(), title + " (" + form + ")");
    // The frame width is fixed at 10000 twips, converted to pixels the same way the form converts
    // it.
    QCOMPARE(FormFrame(w)->width(), twipsToPixelsX(10000));
    QCOMPARE(w->hmDate->text1(), periodStart);
    // The period's end defaults to the test clock's day.
    QCOMPARE(w->hmDate->text2(), QString("2026-12-14"));
    QCOMPARE(w->hmDate->parentWidget(), static_cast<QWidget*>(w->pnlTop));

    w->hmDate->setText1("2025-07-01");
    w->hmDate->setText2("2025-08-31");
    // F5 goes to the grid itself; the row count includes the total row, whose label sits in column
    // 1 of the last row.
    QTest::keyClick(w->spList, Qt::Key_F5);
    const GridStore& g = w->spList->store();
    QCOMPARE(g.maxRows(), rows);
    QCOMPARE(g.text(1, g.maxRows()), QString("[합 계]"));
    keepScreenshot(form, m_main);

    bool previewed = false;
    // The handler is registered before F7 because the preview is modal. It checks the settings
    // while the preview is open, then closes it so the key press returns to the test.
    onModal<FrmSPPrint_Preview>([&](FrmSPPrint_Preview* p) {
        previewed = true;
        const GridPrintSettings s = PrintSettingsOf(g);
        // The title must appear in the header between the /c and /n markers, followed by the
        // period text.
        QVERIFY(s.header.contains("/c" + title + "/n"));
        QVERIFY(s.header.contains("( 기간: 2025-07-01 ~ 2025-08-31"));
        QCOMPARE(s.orientation, 1);
        keepScreenshot(form + "_preview", p);
        p->clickButton(FrmSPPrint_Preview::ColClose);
    });
    QTest::keyClick(w->spList, Qt::Key_F7);
    QVERIFY(previewed);

    // The export asks a yes/no question. The queued yes lets it write the book and hand it to the
    // launcher.
    m_app->messages().queueAnswer(MsgYes);
    QTest::mouseClick(w->btnExcel, Qt::LeftButton);
    // Only files matching Exp*.xlsx in the app's ExpExcel folder are counted. Exactly one must be
    // there, and the launcher must have been asked to open exactly one file.
    const QStringList books = QDir(m_app->path("ExpExcel")).entryList({"Exp*.xlsx"});
    QCOMPARE(books.size(), 1);
    QCOMPARE(m_app->launcher().opened.size(), 1);
}

QTEST_MAIN(TestManagementWindows)
#include "test_netincomereportwindows.moc"
