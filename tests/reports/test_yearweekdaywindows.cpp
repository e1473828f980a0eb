#include "support/MainWindowHost.h"
#include "support/TestApp.h"
#include "support/Typist.h"

#include "ReportTestSupport.h"

#include "core/forms/FormRegistry.h"
#include "controls/HCTerm.h"
#include "platform/grid/GridView.h"
#include "platform/widgets/PictureButton.h"
#include "reports/frame/ReportCatalog.h"
#include "reports/frame/ReportForms.h"
#include "reports/frame/ReportWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QTest>

// The year box and the weekday choices in the report windows, driven with
// keys as a clerk drives them.
class TestManagementWindows : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(startWithReportFixture(m_app));
        loadManagementFixture();
        QVERIFY(writeFile(m_app->path(QStringLiteral("Nimbrel.exe"))));
        m_area = std::make_unique<MainWindowHost>(QSize(1500, 900));
        QVERIFY(m_area->isActive());
    }
    void cleanup()
    {
        m_area.reset();
        m_app.reset();
    }

    void registered();
    void yearBoxTakesAFourDigitYearOnly();
    void refusedYearTakesTheFocusBackFromTheGrid();
    void yearTypedAtOnceWhenOpenedOrClicked();
    void weekdayChoicesLimitTheQuery();

private:
    ReportWindow* open(const QString& name);
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<MainWindowHost> m_area;
    QPointer<ReportWindow> m_window;
};

ReportWindow* TestManagementWindows::open(const QString& name)
{
    m_window = openReportWindow(name);
    return m_window;
}

void TestManagementWindows::registered()
{
    RegisterReportForms();
    for (const char* name : {"FR31125", "FR31210", "FR31215", "FR31300", "FR31305", "FR31310",
                             "FR31315", "FR31320", "FR31410"})
        QVERIFY2(FormRegistry::instance().isRegistered(name), name);
}

void TestManagementWindows::yearBoxTakesAFourDigitYearOnly()
{
    ReportWindow* w = open("FR31215");
    QVERIFY(w);
    QCOMPARE(w->txtYear->text(), QString("2026"));
    QTest::keyClick(w->spList, Qt::Key_F3);
    QTRY_VERIFY(w->txtYear->hasFocus());
    QTRY_COMPARE(w->txtYear->selectedText(), QString("2026"));
    // Typing replaces the selected year; "20" mixes no years: a box, no rows.
    QTest::keyClicks(w->txtYear, "20");
    QCOMPARE(w->txtYear->text(), QString("20"));
    QTest::keyClick(w->txtYear, Qt::Key_F5);
    QCOMPARE(m_app->messages().count(), 1);
    QVERIFY(m_app->messages().last().text.contains(u"네 자리"));
    QCOMPARE(w->spList->store().maxRows(), 0);

    // The refused year keeps the focus, selected: the year is typed over, F5.
    QTRY_VERIFY(w->txtYear->hasFocus());
    QTRY_COMPARE(w->txtYear->selectedText(), QString("20"));
    QTest::keyClicks(w->txtYear, "2026");
    QTest::keyClick(w->txtYear, Qt::Key_F5);
    QCOMPARE(m_app->messages().count(), 1);
    const GridStore& g = w->spList->store();
    QCOMPARE(g.maxRows(), 11);   // five drivers, two rows each, and the total
    QCOMPARE(g.displayText(13, 11), QString("41,700"));
    QVERIFY(w->spList->hasFocus());
}

void TestManagementWindows::refusedYearTakesTheFocusBackFromTheGrid()
{
    for (const char* name : {"FR31125", "FR31210", "FR31410"}) {
        ReportWindow* w = open(name);
        QVERIFY2(w, name);
        QTest::keyClick(w->spList, Qt::Key_F3);
        QTRY_VERIFY(w->txtYear->hasFocus());
        QTest::keyClicks(w->txtYear, "x");
        // F5 on the grid, the query button by mouse: both refuse the year
        // and hand the focus back to its box.
        w->spList->setFocus();
        QTest::keyClick(w->spList, Qt::Key_F5);
        QTRY_VERIFY2(w->txtYear->hasFocus(), name);
        w->spList->setFocus();
        QTest::mouseClick(w->btnQuery, Qt::LeftButton);
        QTRY_VERIFY2(w->txtYear->hasFocus(), name);
        QCOMPARE(w->spList->store().maxRows(), 0);
        UnloadForm(w);
    }
    QCOMPARE(m_app->messages().count(), 6);
}

// The year is selected the moment the box is reached, so that the digits
// typed straight after replace it.
void TestManagementWindows::yearTypedAtOnceWhenOpenedOrClicked()
{
    m_window = new ReportWindow(*FindReportDefinition("FR31215"));
    FormFocus(m_window);
    QVERIFY(Typist::now(QStringLiteral("2025")));
    QCOMPARE(m_window->txtYear->text(), QString("2025"));
    QVERIFY(Typist::now(QKeySequence(Qt::Key_F5)));
    QVERIFY(m_window->spList->hasFocus());
    QTest::mouseClick(m_window->txtYear, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(Typist::now(QStringLiteral("2024")));
    QCOMPARE(m_window->txtYear->text(), QString("2024"));
}

void TestManagementWindows::weekdayChoicesLimitTheQuery()
{
    ReportWindow* w = open("FR31305");
    QVERIFY(w);
    auto* from = qobject_cast<QComboBox*>(w->filterBox("cmbWeek", 0));
    auto* to = qobject_cast<QComboBox*>(w->filterBox("cmbWeek", 1));
    QVERIFY(from && to);
    QCOMPARE(from->currentText(), QString("1 일요일"));
    QCOMPARE(to->currentText(), QString("7 토요일"));
    QCOMPARE(from->isEditable(), false);
    // Monday to Friday, picked with the arrow keys.
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Down);
    to->setFocus();
    QTest::keyClick(to, Qt::Key_Up);
    QCOMPARE(w->inputs().box("cmbWeek", 0).text, QString("2 월요일"));
    QCOMPARE(w->inputs().box("cmbWeek", 1).text, QString("6 금요일"));
    QTest::keyClick(to, Qt::Key_F5);
    // This year up to today (2026-12-14): Monday and Tuesday vouchers only.
    const GridStore& g = w->spList->store();
    QStringList days;
    for (int r = 1; r <= g.maxRows(); ++r)
        if (!days.contains(g.text(1, r)))
            days << g.text(1, r);
    QCOMPARE(days, (QStringList{"월요일", "화요일", "[합 계]"}));
    QCOMPARE(m_app->messages().count(), 0);
}

QTEST_MAIN(TestManagementWindows)
#include "test_yearweekdaywindows.moc"
