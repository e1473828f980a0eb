#include "support/TestApp.h"

#include "ReportTestSupport.h"
#include "gridservices/print/PrintFixtures.h"

#include "core/forms/FormRegistry.h"
#include "app/mainwindow/frmMain.h"
#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include "gridservices/print/FrmSPPrint_Preview.h"
#include "gridservices/print/GridPrintSettings.h"
#include "masterdata/MasterDataForms.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "platform/grid/GridView.h"
#include "reports/frame/ReportForms.h"
#include "reports/frame/ReportWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

// The seven voucher status windows as a clerk reaches them: from the main
// window's menu "전표관리", a query with F5, the boxes typed into, the
// preview with F7 and the Excel export with F8. With TESSARA_SCREENSHOT_DIR
// set, the main window with each report and its preview are kept as PNGs.
class TestStatusReportWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { substituteWindowsFonts(); }
    void init()
    {
        QVERIFY(startWithReportFixture(m_app));
        loadStatusFixture();
        m_host = std::make_unique<ReportMainForm>();
        QVERIFY(m_host->show(*m_app, true));
        m_main = m_host->main;
    }
    void cleanup()
    {
        m_host.reset();
        m_app.reset();
    }

    void menuQueryPrintExport_data();
    void menuQueryPrintExport();
    void courseNumbersTypedIntoTheBoxes();
    void vehicleWithAQuoteTypedIntoTheLookupBoxes();

private:
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<ReportMainForm> m_host;
    frmMain* m_main = nullptr;   // the host's
};

void TestStatusReportWindows::menuQueryPrintExport_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("centre");
    const QString p = "( 기간: 2026-12-01 ~ 2026-12-31";
    QTest::newRow("코스노선 현황") << "mnu2_1_1(10)" << "FR21110" << "코스노선 현황" << 2
                             << p + ", 노선: 전체 )";
    QTest::newRow("코스별 현황") << "mnu2_1_1(15)" << "FR21115" << "코스별 현황" << 1
                            << p + ", 코스: 전체 )";
    QTest::newRow("정류장별 현황") << "mnu2_1_1(20)" << "FR21120" << "정류장별 현황" << 2
                             << p + ", 정류장: 전체 )";
    QTest::newRow("차량 코스별") << "mnu2_1_1(40)" << "FR21140" << "차량 코스별 현황" << 1
                            << p + ", 차량: 전체 )";
    QTest::newRow("여비전표 현황") << "mnu2_2_1(0)" << "FR22100" << "여비전표 현황" << 2 << p + " )";
    QTest::newRow("기간 여비지출") << "mnu2_2_1(5)" << "FR22105" << "기간 여비지출" << 1 << p + " )";
    QTest::newRow("차량 여비지출") << "mnu2_2_1(10)" << "FR22110" << "차량 여비지출" << 1
                             << p + ", 차량: 전체 )";
}

void TestStatusReportWindows::menuQueryPrintExport()
{
    QFETCH(QString, entry);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(int, orientation);
    QFETCH(QString, centre);
    ReportWindow* w = m_host->openFromMenu(entry);
    QVERIFY(w);
    QCOMPARE(w->objectName(), form);
    QVERIFY(w->windowTitle().startsWith(caption));
    w->hmDate->setText2("2026-12-31");
    w->spList->setFocus();
    QTRY_VERIFY(w->spList->hasFocus());
    QTest::keyClick(w->spList, Qt::Key_F5);
    const GridStore& g = w->spList->store();
    QVERIFY(g.maxRows() > 1);
    QVERIFY(g.cellTag(0, 1) != kSubTotalTag);
    keepScreenshot(form, m_main);

    bool previewed = false;
    onModal<FrmSPPrint_Preview>([&](FrmSPPrint_Preview* p) {
        previewed = true;
        const GridPrintSettings s = PrintSettingsOf(g);
        QVERIFY(s.header.contains("/c" + caption + "/n"));
        QVERIFY2(s.header.contains(centre), qPrintable(s.header));
        QCOMPARE(s.orientation, orientation);
        keepScreenshot(form + "_preview", p);
        p->clickButton(FrmSPPrint_Preview::ColClose);
    });
    QTest::keyClick(w->spList, Qt::Key_F7);
    QVERIFY(previewed);

    m_app->messages().queueAnswer(MsgYes);
    // The main window is active again once the preview has closed.
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    w->spList->setFocus();
    QTRY_VERIFY(w->spList->hasFocus());
    QTest::keyClick(w->spList, Qt::Key_F8);
    QCOMPARE(QDir(m_app->path("ExpExcel")).entryList({"Exp*.xlsx"}).size(), 1);
}

// The course boxes take what is typed; the number they begin with bounds the
// course, the texts as typed go to the print header.
void TestStatusReportWindows::courseNumbersTypedIntoTheBoxes()
{
    ReportWindow* w = m_host->openFromMenu("mnu2_1_1(15)");
    QVERIFY(w);
    w->hmDate->setText2("2027-02-28");
    w->hmDate->setText1("2027-02-01");
    for (int i = 0; i < 2; ++i) {
        QWidget* box = w->filterBox("htCos", i);
        QVERIFY(qobject_cast<HCText*>(box));
        box->setFocus();
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), "7a9");   // two characters at most
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);   // from the box with the focus
    const GridStore& g = w->spList->store();
    QCOMPARE(g.text(1, 1), QString("07"));
    QCOMPARE(g.text(1, g.maxRows()), QString("[합 계]"));
    QCOMPARE(g.displayText(7, g.maxRows()), QString("12,300"));
    keepScreenshot("FR21115_course7", m_main);

    onModal<FrmSPPrint_Preview>([&](FrmSPPrint_Preview* p) {
        QVERIFY(PrintSettingsOf(g).header.contains(", 코스: 7a ~ 7a )"));
        p->clickButton(FrmSPPrint_Preview::ColClose);
    });
    QTest::keyClick(w->spList, Qt::Key_F7);
}

// A vehicle code with a quote, typed and resolved in both boxes, limits the
// trips and the expense alike and still finds its expense.
void TestStatusReportWindows::vehicleWithAQuoteTypedIntoTheLookupBoxes()
{
    ReportWindow* w = m_host->openFromMenu("mnu2_1_1(40)");
    QVERIFY(w);
    w->hmDate->setText2("2027-02-28");
    w->hmDate->setText1("2027-02-01");
    for (int i = 0; i < 2; ++i) {
        auto* box = qobject_cast<ucFindBox*>(w->filterBox("ufCar", i));
        QVERIFY(box);
        box->txtName->setFocus();
        QTRY_VERIFY(box->txtName->hasFocus());
        QTest::keyClicks(box->txtName, "10'7");
        QTest::keyClick(box->txtName, Qt::Key_Return);
        QCOMPARE(box->code(), QString("10'7"));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    const GridStore& g = w->spList->store();
    QCOMPARE(g.maxRows(), 2);
    QCOMPARE(g.text(1, 1), QString("10'7"));
    QCOMPARE(g.displayText(9, 1), QString("800"));
    QCOMPARE(g.displayText(10, 1), QString("1,200"));
    keepScreenshot("FR21140_quote", m_main);
    QCOMPARE(m_app->messages().count(), 0);
}

QTEST_MAIN(TestStatusReportWindows)
#include "test_voucherstatuswindows.moc"
