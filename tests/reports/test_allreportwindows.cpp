#include "support/TestApp.h"

#include "ReportTestSupport.h"

#include "core/forms/FormRegistry.h"
#include "app/mainwindow/frmMain.h"
#include "controls/HCTerm.h"
#include "masterdata/MasterDataForms.h"
#include "platform/grid/GridView.h"
#include "reports/frame/ReportCatalog.h"
#include "reports/frame/ReportForms.h"
#include "reports/frame/ReportWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTest>

// Every report window as the clerk reaches it: chosen from the main
// window's menu, queried with F5 over its default period on the fixture, it
// shows its rows under a "[합 계]" row, or the no-result notice where the
// fixture holds nothing for it (the expense reports); over a period without
// vouchers it shows the notice.
// The table is the program's menu: an entry without its report fails. With
// TESSARA_SCREENSHOT_DIR set, the main window with each queried report is
// kept as a PNG.
class TestAllReportWindows : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(startWithReportFixture(m_app));
        // December 2026 and the year 2026 hold the fixture's vouchers.
        m_app->clock().setDate(QDate(2026, 12, 31));
        m_host = std::make_unique<ReportMainForm>();
        QVERIFY(m_host->show(*m_app, false));
        m_main = m_host->main;
    }
    void cleanup()
    {
        m_host.reset();
        m_app.reset();
    }

    void everyReportHasAnEnabledEntry();
    void opensQueriesAndTotals_data();
    void opensQueriesAndTotals();

private:
    bool noticeShown(int since) const;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<ReportMainForm> m_host;
    frmMain* m_main = nullptr;   // the host's
};

namespace {
struct MenuEntry {
    const char* action;
    const char* form;
    bool rows = true;   // the default period holds rows of the fixture
};

// The report entries of the menus "전표관리" and "보고서".
const MenuEntry kReportEntries[] = {
    {"mnu2_1_1(0)", "FR21100"},  {"mnu2_1_1(35)", "FR21100"}, {"mnu2_1_1(5)", "FR21105"},
    {"mnu2_1_1(10)", "FR21110"}, {"mnu2_1_1(15)", "FR21115"}, {"mnu2_1_1(20)", "FR21120"},
    {"mnu2_1_1(25)", "FR21125"}, {"mnu2_1_1(30)", "FR21130"}, {"mnu2_1_1(40)", "FR21140"},
    {"mnu2_2_1(0)", "FR22100", false}, {"mnu2_2_1(5)", "FR22105", false},
    {"mnu2_2_1(10)", "FR22110", false},
    {"mnu3_1_1(0)", "FR31100"},  {"mnu3_1_1(5)", "FR31105"},  {"mnu3_1_1(10)", "FR31110"},
    {"mnu3_1_1(15)", "FR31115"}, {"mnu3_1_1(20)", "FR31120"}, {"mnu3_1_1(25)", "FR31125"},
    {"mnu3_1_1(35)", "FR31135"}, {"mnu3_2_1(0)", "FR31200"},  {"mnu3_2_1(5)", "FR31205"},
    {"mnu3_2_1(10)", "FR31210"}, {"mnu3_2_1(15)", "FR31215"}, {"mnu3_7_1(0)", "FR31300"},
    {"mnu3_7_1(5)", "FR31305"},  {"mnu3_7_1(10)", "FR31310"}, {"mnu3_7_1(15)", "FR31315"},
    {"mnu3_7_1(20)", "FR31320"}, {"mnu3_9(0)", "FR31400"},    {"mnu3_9(5)", "FR31405"},
    {"mnu3_9(10)", "FR31410"},   {"mnu3_9(15)", "FR31415"},   {"mnu3_9(20)", "FR31420"},
    {"mnu3_9(30)", "FR31430"},
};
}

bool TestAllReportWindows::noticeShown(int since) const
{
    const auto& started = m_app->launcher().started;
    return started.size() == since + 1
           && started.last().arguments == QStringList{"검색된 결과가 없습니다./T500"};
}

void TestAllReportWindows::everyReportHasAnEnabledEntry()
{
    QSet<QString> forms;
    for (const MenuEntry& e : kReportEntries) {
        forms << e.form;
        QAction* a = m_main->action(e.action);
        QVERIFY2(a, e.action);
        QCOMPARE(a->isEnabled(), FindReportDefinition(e.form) != nullptr);
    }
    QCOMPARE(forms.size(), 33);
    for (const report::ReportDefinition* def : AllReportDefinitions())
        QVERIFY2(forms.contains(def->name), qPrintable(def->name + " has no menu entry"));
}

void TestAllReportWindows::opensQueriesAndTotals_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("rows");
    for (const MenuEntry& e : kReportEntries)
        QTest::newRow(e.action) << QString(e.action) << QString(e.form) << e.rows;
}

void TestAllReportWindows::opensQueriesAndTotals()
{
    QFETCH(QString, entry);
    QFETCH(QString, form);
    QFETCH(bool, rows);
    const report::ReportDefinition* def = FindReportDefinition(form);
    QVERIFY2(def, qPrintable(form + " has no report definition"));

    QAction* a = m_main->action(entry);
    QVERIFY(a && a->isEnabled());
    a->trigger();
    ReportWindow* w = m_host->active();
    QVERIFY(w);
    QCOMPARE(w->objectName(), form);
    QCOMPARE(w->windowTitle(), def->caption + " (" + form + ")");
    const GridStore& g = w->spList->store();
    QCOMPARE(g.maxRows(), 0);

    // F5 reaches the window through the control with the focus.
    w->spList->setFocus();
    QTRY_VERIFY(w->spList->hasFocus());

    // The default period, as the window opens.
    int launched = int(m_app->launcher().started.size());
    QTest::keyClick(w->spList, Qt::Key_F5);
    QVERIFY2(rows == (g.maxRows() > 0),
             qPrintable(form + (rows ? " shows no rows" : " shows rows") + " over its default period"));
    if (!rows) {
        QVERIFY(noticeShown(launched));
    } else {
        QVERIFY(g.maxRows() >= 2);
        QCOMPARE(g.text(def->total.labelCol, g.maxRows()), QString("[합 계]"));
        QCOMPARE(int(m_app->launcher().started.size()), launched);
    }
    const QString shots = qEnvironmentVariable("TESSARA_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        m_main->grab().save(shots + "/" + form + ".png");

    // A period without vouchers.
    if (w->txtYear)
        w->txtYear->setText("2024");
    else {
        w->hmDate->setText1("2026-10-01");
        w->hmDate->setText2("2026-10-31");
    }
    launched = int(m_app->launcher().started.size());
    w->spList->setFocus();
    QTRY_VERIFY(w->spList->hasFocus());
    QTest::keyClick(w->spList, Qt::Key_F5);
    QCOMPARE(g.maxRows(), 0);
    QVERIFY(noticeShown(launched));
    QCOMPARE(m_app->messages().count(), 0);
}

QTEST_MAIN(TestAllReportWindows)
#include "test_allreportwindows.moc"
