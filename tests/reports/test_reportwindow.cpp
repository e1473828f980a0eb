/*
 * Exercises ReportWindow through its keys, buttons and boxes against the report fixture. The tests
 * cover the loaded caption, period and layout, F5 from any focus, F3 to the start date, the
 * no-result notice, and filter boxes binding the query. They also cover print headers fixed at
 * query time, the Excel prompt, the minimum frame size, the layout file and the registry. Each
 * test builds a PrintEnv, opens the main database when no connection exists, loads the fixture and
 * shows a MainWindowHost. Windows are then opened through open, which keeps the last one in a
 * QPointer. The PDF test reads word positions back through pdftotext.
 */
#include "support/MainWindowHost.h"
#include "support/TestApp.h"
#include "support/Typist.h"

#include "GoldenGrid.h"
#include "ReportTestSupport.h"
#include "gridservices/print/PrintFixtures.h"

#include "core/forms/FormRegistry.h"
#include "controls/HCTerm.h"
#include "platform/widgets/Panel3D.h"
#include "gridservices/LayoutFiles.h"
#include "gridservices/print/FrmSPPrint_Preview.h"
#include "gridservices/print/GridPaginator.h"
#include "gridservices/print/GridPrintSettings.h"
#include "gridservices/print/PrintOutput.h"
#include "gridservices/print/SpreadPreviewControl.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "platform/Twips.h"
#include "platform/grid/GridView.h"
#include "platform/widgets/PictureButton.h"
#include "reports/frame/ReportCatalog.h"
#include "reports/frame/ReportForms.h"
#include "reports/frame/ReportWindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTest>

// The report window frame driven as a user drives it: keys, buttons, the
// notice, print, Excel, resizing and the layout file.
class TestReportWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_env = std::make_unique<PrintEnv>();
        QVERIFY(app().conn() || m_env->testApp->openMainDb());
        loadReportFixture();
        QVERIFY(writeFile(m_env->testApp->path(QStringLiteral("Nimbrel.exe"))));
        m_area = std::make_unique<MainWindowHost>(QSize(1500, 900));
        QVERIFY(m_area->isActive());
    }
    void cleanup()
    {
        // The host area goes before the environment that holds the test application.
        m_area.reset();
        m_env.reset();
    }

    void loadsWithCaptionPeriodAndEmptyGrid();
    void f5FromThePeriodBoxQueriesAndTheBoxStillGetsTheKey();
    void f3FocusesThePeriodBox();
    void periodTypedAtOnceWhenOpenedAndAfterF3();
    void noticeOnlyWhileVisible();
    void vehicleRangeFiltersTheQuery();
    void f7PrintsWithTitleAndCentreHeader();
    void f8AsksBeforeExporting();
    void f7AfterARefusedYearHasNothingToPrint();
    void widePrintKeepsThePrintDateInsideTheRightMargin();
    void shrinkingSnapsToTheMinimum();
    void layoutWrittenOnlyWhenMoved();
    void everyDefinitionIsRegistered();

private:
    ReportWindow* open(const QString& name, bool show = true);
    std::unique_ptr<PrintEnv> m_env;
    std::unique_ptr<MainWindowHost> m_area;
    // Guarded pointer to the window open made last; it reads null once that window is deleted.
    QPointer<ReportWindow> m_window;
};

namespace {
// Counts the keys a widget receives.
class KeyCounter : public QObject {
public:
    int count = 0;
    // Counts F5 presses only and returns false, so every event still reaches the watched widget.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5)
            ++count;
        return false;
    }
};
}

ReportWindow* TestReportWindow::open(const QString& name, bool show)
{
    // The name must be one FindReportDefinition finds, because its result is dereferenced.
    m_window = new ReportWindow(*FindReportDefinition(name));
    // With show false, the window is built but never focused or shown, which
    // noticeOnlyWhileVisible relies on.
    if (show) {
        FormFocus(m_window);
        // Returns nullptr when the window is not exposed in time.
        if (!QTest::qWaitForWindowExposed(m_window))
            return nullptr;
    }
    return m_window;
}

void TestReportWindow::loadsWithCaptionPeriodAndEmptyGrid()
{
    ReportWindow* w = open("FR21100");
    QCOMPARE(w->windowTitle(), QString("운송전표 현황 (FR21100)"));
    QCOMPARE(w->hmDate->text1(), QString("2026-12-01"));
    QCOMPARE(w->hmDate->text2(), QString("2026-12-14"));
    // FR21100 puts its period box in the bottom panel, unlike FR21130 below.
    QCOMPARE(w->hmDate->parentWidget(), static_cast<QWidget*>(w->pnlBottom));
    QCOMPARE(w->spList->store().maxRows(), 0);
    QCOMPARE(w->spList->store().text(1, 0), QString("일자"));
    QCOMPARE(w->btnExcel->text(), QString("엑셀 F8  "));
    QCOMPARE(w->btnClose->text(), QString("닫기 &C   "));
    // Button position and frame width are compared through the twips conversions rather than as
    // raw pixels.
    QCOMPARE(pixelsToTwipsX(w->btnClose->x()), 12690);
    QCOMPARE(FormFrame(w)->width(), twipsToPixelsX(14000));
    QVERIFY(qobject_cast<ucFindBox*>(w->filterBox("ufCar", 1)));
    // FR21130 keeps its period box in the top strip.
    ReportWindow* byDriver = open("FR21130");
    QCOMPARE(byDriver->hmDate->parentWidget(), static_cast<QWidget*>(byDriver->pnlTop));
}

void TestReportWindow::f5FromThePeriodBoxQueriesAndTheBoxStillGetsTheKey()
{
    ReportWindow* w = open("FR21100");
    // Focus is set on the period box's focus proxy when it has one, else on the box itself.
    QWidget* dateBox = w->hmDate->focusProxy() ? w->hmDate->focusProxy() : w->hmDate;
    dateBox->setFocus();
    // Focus is accepted on the proxy or on any widget inside the period box, whichever child the
    // box chose.
    QTRY_VERIFY(dateBox->hasFocus() || w->hmDate->isAncestorOf(QApplication::focusWidget()));
    QWidget* focused = QApplication::focusWidget();
    KeyCounter counter;
    // The counter watches the widget that really holds focus, so a count of 1 shows that widget
    // got F5 once, even though the window also ran the query.
    focused->installEventFilter(&counter);
    QTest::keyClick(focused, Qt::Key_F5);
    QCOMPARE(counter.count, 1);
    // December 1 to 14: vouchers 2, 3, 4 and 7, six lines.
    const GridStore& g = w->spList->store();
    QCOMPARE(g.maxRows(), 6 + 4 + 1);
    QCOMPARE(g.text(1, g.maxRows()), QString("[합 계]"));
    // Six data lines, one subtotal row for each of the four vouchers and one total row. The cursor
    // ends on that last total row, and the grid takes focus.
    QCOMPARE(g.activeRow(), g.maxRows());
    QVERIFY(w->spList->hasFocus());
}

void TestReportWindow::f3FocusesThePeriodBox()
{
    ReportWindow* w = open("FR21125");
    w->spList->setFocus();
    QTRY_VERIFY(w->spList->hasFocus());
    QTest::keyClick(w->spList, Qt::Key_F3);
    // F3 from the grid moves focus to a widget inside the period box.
    QVERIFY(w->hmDate->isAncestorOf(QApplication::focusWidget()));
}

// A clerk types the period straight after the window opens, queries with F5,
// and types over the start date after F3, wherever the focus was.
void TestReportWindow::periodTypedAtOnceWhenOpenedAndAfterF3()
{
    // The window is built directly, without waiting for exposure, so typing starts as soon as the
    // window is focused.
    m_window = new ReportWindow(*FindReportDefinition("FR31110"));   // 기간별 현황
    FormFocus(m_window);
    // Typist::now types into whatever has focus; the tab moves from the start date to the end
    // date.
    QVERIFY(Typist::now(QStringLiteral("20261101\t20261130")));
    QCOMPARE(m_window->hmDate->text1(), QString("2026-11-01"));
    QCOMPARE(m_window->hmDate->text2(), QString("2026-11-30"));
    QVERIFY(Typist::now(QKeySequence(Qt::Key_F5)));
    report::ReportInputs november;
    november.dateFrom = "2026-11-01";
    november.dateTo = "2026-11-30";
    // The same period run straight through the engine gives the rows the window must show.
    const auto expected = runReportGrid(m_window->definition(), november);
    const GridStore& g = m_window->spList->store();
    QVERIFY(g.maxRows() > 0);
    QCOMPARE(g.maxRows(), expected->maxRows());
    QCOMPARE(g.text(2, 1), expected->text(2, 1));

    // F3 from the grid, then F3 again with the start date focused.
    QVERIFY(Typist::now(QKeySequence(Qt::Key_F3)));
    QVERIFY(Typist::now(QStringLiteral("20261102")));
    QCOMPARE(m_window->hmDate->text1(), QString("2026-11-02"));
    // A second F3 while the start date is focused still lets new text replace it. The end date is
    // left as it was, although it now falls before the start.
    QVERIFY(Typist::now(QKeySequence(Qt::Key_F3)));
    QVERIFY(Typist::now(QStringLiteral("20261203")));
    QCOMPARE(m_window->hmDate->text1(), QString("2026-12-03"));
    QCOMPARE(m_window->hmDate->text2(), QString("2026-11-30"));
    // F3 over a start date that does not exist selects it, with no box.
    QVERIFY(Typist::now(QKeySequence(Qt::Key_F3)));
    QVERIFY(Typist::now(QStringLiteral("20261340")));
    // After the invalid text, F3 and a valid date replace it. A message count of 0 shows no box
    // was raised at any step.
    QVERIFY(Typist::now(QKeySequence(Qt::Key_F3)));
    QVERIFY(Typist::now(QStringLiteral("20261204")));
    QCOMPARE(m_window->hmDate->text1(), QString("2026-12-04"));
    QCOMPARE(m_env->testApp->messages().count(), 0);
}

void TestReportWindow::noticeOnlyWhileVisible()
{
    RecordingLauncher& launched = m_env->testApp->launcher();
    // A window that was never shown queries the empty October period without launching anything.
    ReportWindow* hidden = open("FR21105", false);
    hidden->hmDate->setText1("2026-10-01");
    hidden->hmDate->setText2("2026-10-31");
    hidden->Refresh_Sheet();
    QCOMPARE(launched.started.size(), 0);

    ReportWindow* w = open("FR21105");
    w->hmDate->setText1("2026-10-01");
    w->hmDate->setText2("2026-10-31");
    // The shown window, queried by its button, starts the launcher once with the notice text as
    // its only argument and raises no message box.
    QTest::mouseClick(w->btnQuery, Qt::LeftButton);
    QCOMPARE(w->spList->store().maxRows(), 0);
    QCOMPARE(launched.started.size(), 1);
    QCOMPARE(launched.started[0].arguments, QStringList{"검색된 결과가 없습니다./T500"});
    QCOMPARE(m_env->testApp->messages().count(), 0);
}

void TestReportWindow::vehicleRangeFiltersTheQuery()
{
    ReportWindow* w = open("FR21125");
    // The end date is moved out to cover all of December.
    w->hmDate->setText2("2026-12-31");
    auto* start = qobject_cast<ucFindBox*>(w->filterBox("ufCar", 0));
    // FindName resolves the start box to vehicle 1002; the end box stays empty, so only a lower
    // bound applies.
    start->FindName("1002");
    QCOMPARE(start->code(), QString("1002"));
    QTest::keyClick(w->spList, Qt::Key_F5);
    const GridStore& g = w->spList->store();
    QStringList cars;
    // Rows up to but not counting the last, the total row, are scanned, and each vehicle code is
    // kept once, in order.
    for (int r = 1; r < g.maxRows(); ++r)
        if (!cars.contains(g.text(1, r)))
            cars << g.text(1, r);
    QCOMPARE(cars, (QStringList{"1002", "1003"}));
    // A name typed over the found one is no longer a bound.
    start->txtName->setText("서울");
    QCOMPARE(start->code(), QString());
    // The window's inputs read the cleared code too, so the next query would carry no lower bound.
    QCOMPARE(w->inputs().box("ufCar", 0).code, QString());
}

void TestReportWindow::f7PrintsWithTitleAndCentreHeader()
{
    ReportWindow* w = open("FR21130");
    w->hmDate->setText2("2026-12-31");
    qobject_cast<ucFindBox*>(w->filterBox("ufDriv", 1))->FindName("D03");
    QTest::keyClick(w->spList, Qt::Key_F5);
    // Boxes changed after the query: the printout still names what its
    // rows were queried with.
    w->hmDate->setText2("2026-11-30");
    qobject_cast<ucFindBox*>(w->filterBox("ufDriv", 1))->FindName("D01");
    bool shown = false;
    onModal<FrmSPPrint_Preview>([&](FrmSPPrint_Preview* p) {
        shown = true;
        // The settings are read from the grid while the preview is open, so they are the ones the
        // print uses.
        const GridPrintSettings s = PrintSettingsOf(w->spList->store());
        QVERIFY(s.header.contains("/c기사별 현황/n"));
        // The header shows December 31 and D03 from the query, not the values put in the boxes
        // afterwards.
        QVERIFY(s.header.contains("( 기간: 2026-12-01 ~ 2026-12-31, 기사:   ~ D03 이영희 )"));
        QCOMPARE(s.orientation, 2);
        p->clickButton(FrmSPPrint_Preview::ColClose);
    });
    QTest::keyClick(w->spList, Qt::Key_F7);
    QVERIFY(shown);
    // The print job is registered under the form's name.
    QCOMPARE(m_env->service->job().gPrintRegKey, QString("FR21130"));
}

void TestReportWindow::f8AsksBeforeExporting()
{
    ReportWindow* w = open("FR21100");
    QTest::keyClick(w->spList, Qt::Key_F8);   // nothing queried yet
    QVERIFY(m_env->testApp->messages().last().text.startsWith("엑셀로 보낼 데이터가 없습니다."));
    QTest::keyClick(w->spList, Qt::Key_F5);
    // Answering No to the export question leaves the ExpExcel folder missing or empty.
    m_env->testApp->messages().queueAnswer(MsgNo);
    QTest::mouseClick(w->btnExcel, Qt::LeftButton);
    QVERIFY(m_env->testApp->messages().last().text.startsWith("엑셀로 자료를 내보내기 하시겠습니까?"));
    QVERIFY(!QDir(m_env->testApp->path("ExpExcel")).exists()
            || QDir(m_env->testApp->path("ExpExcel")).isEmpty());
}

void TestReportWindow::f7AfterARefusedYearHasNothingToPrint()
{
    // A refused year empties the grid: F7 then says so rather than print an
    // empty page headed with the year queried before.
    ReportWindow* w = open("FR31410");
    QTest::keyClick(w->spList, Qt::Key_F5);
    QVERIFY(w->spList->store().maxRows() > 0);
    // A two-digit year is refused, and the query leaves the grid with no rows.
    w->txtYear->setText("20");
    QTest::keyClick(w->spList, Qt::Key_F5);
    QCOMPARE(w->spList->store().maxRows(), 0);
    // Exactly one message, an information box, must follow F7, and the preview handler must not
    // run.
    const int before = m_env->testApp->messages().count();
    bool shown = false;
    onModal<FrmSPPrint_Preview>([&](FrmSPPrint_Preview* p) {
        shown = true;
        p->clickButton(FrmSPPrint_Preview::ColClose);
    });
    w->spList->setFocus();
    QTest::keyClick(w->spList, Qt::Key_F7);
    QVERIFY(!shown);
    QCOMPARE(m_env->testApp->messages().count(), before + 1);
    const auto& said = m_env->testApp->messages().last();
    QCOMPARE(said.text, QString("인쇄할 데이터가 없습니다.\r\n자료 검색후 인쇄하세요."));
    QCOMPARE(said.icon, MsgIcon::Information);

    // A good year again prints under that year.
    w->txtYear->setText("2026");
    QTest::keyClick(w->spList, Qt::Key_F5);
    onModal<FrmSPPrint_Preview>([&](FrmSPPrint_Preview* p) {
        shown = true;
        // The header now names 2026, the year of the query just run.
        QVERIFY(PrintSettingsOf(w->spList->store()).header.contains("( 기준년도: 2026"));
        p->clickButton(FrmSPPrint_Preview::ColClose);
    });
    QTest::keyClick(w->spList, Qt::Key_F7);
    QVERIFY(shown);
}

void TestReportWindow::shrinkingSnapsToTheMinimum()
{
    ReportWindow* w = open("FR21105");
    QWidget* frame = FormFrame(w);
    // The frame is asked to shrink below its minimum; QTRY waits for it to settle at the minimum
    // width, then the height is checked.
    frame->resize(twipsToPixelsX(3000), twipsToPixelsY(3000));
    QTRY_COMPARE(frame->width(), twipsToPixelsX(4635));
    QCOMPARE(frame->height(), twipsToPixelsY(5000));
    // The grid keeps its inset below the two strips.
    QCOMPARE(w->spList->width(), w->width() - 2 * twipsToPixelsX(45));
}

void TestReportWindow::layoutWrittenOnlyWhenMoved()
{
    const QString file = FormIniPath("FR21100");
    // Opening and unloading without a move writes no layout file; this needs the file to be absent
    // at the start.
    UnloadForm(open("FR21100"));
    QVERIFY(!QFileInfo::exists(file));
    ReportWindow* w = open("FR21100");
    QWidget* frame = FormFrame(w);
    // A one-pixel move is enough for the layout to be written on unload.
    frame->move(frame->x() + 1, frame->y());
    UnloadForm(w);
    QVERIFY(QFileInfo::exists(file));
}

void TestReportWindow::everyDefinitionIsRegistered()
{
    RegisterReportForms();
    // After RegisterReportForms, each of the four names must be in the registry.
    for (const char* name : {"FR21100", "FR21105", "FR21125", "FR21130"})
        QVERIFY(FormRegistry::instance().isRegistered(name));
}

QTEST_MAIN(TestReportWindow)
void TestReportWindow::widePrintKeepsThePrintDateInsideTheRightMargin()
{
    // A wide report prints landscape, 0.6 inch left and 0.5 inch right: the
    // print date ends at the right margin, as a reader of the file finds it.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The check reads word positions out of the PDF, so without pdftotext the test is skipped
    // rather than failed.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed");
    // The temporary directory and the PDF inside it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("FR22100.pdf"));
    loadStatusFixture();   // December's expense lines: a grid with rows prints
    ReportWindow* w = open("FR22100");
    QTest::keyClick(w->spList, Qt::Key_F5);
    QVERIFY(w->spList->store().dataRowCnt() > 0);
    bool shown = false;
    onModal<FrmSPPrint_Preview>([&](FrmSPPrint_Preview* p) {
        shown = true;
        const GridPaginator* pages = p->previewControl()->paginator();
        // The preview's paginator must be landscape. The grid is then printed to PDF with the same
        // settings and the paper size the preview uses.
        QVERIFY(pages && pages->landscape());
        QVERIFY(PrintGridToPdf(w->spList->store(), PrintSettingsOf(w->spList->store()), file,
                               pages->paperSize()));
        p->clickButton(FrmSPPrint_Preview::ColClose);
    });
    QTest::keyClick(w->spList, Qt::Key_F7);
    QVERIFY(shown);

    QProcess proc;
    // pdftotext with -bbox, limited to page 1 and writing to standard output, lists each word with
    // its box in points.
    proc.start(pdftotext, {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), file,
                           QStringLiteral("-")});
    // Waits up to 20 seconds for pdftotext to finish.
    QVERIFY(proc.waitForFinished(20000));
    const QString html = QString::fromUtf8(proc.readAllStandardOutput());
    const auto page = QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\"")).match(html);
    const auto date = QRegularExpression(
        QStringLiteral("<word xMin=\"([\\d.]+)\"[^>]*xMax=\"([\\d.]+)\"[^>]*>출력일:2026\\.12\\.14<"))
                          .match(html);
    // On a failed match, the last 600 characters of the output are shown to help find what was
    // printed.
    QVERIFY2(page.hasMatch() && date.hasMatch(), qPrintable(html.right(600)));
    const double width = page.captured(1).toDouble();
    // 842 points is the long side of A4, so the page lies across.
    QCOMPARE(qRound(width), 842);   // A4 across
    // 36 points is half an inch at 72 points to the inch, which puts the right margin at 806 on an
    // 842-wide page.
    const double rightMargin = width - 36;
    // The date's right edge, xMax, must fall between 803 and 807: at most one point past the
    // margin and three before it.
    QVERIFY2(date.captured(2).toDouble() <= rightMargin + 1, qPrintable(date.captured(0)));
    QVERIFY2(date.captured(2).toDouble() >= rightMargin - 3, qPrintable(date.captured(0)));
}

#include "test_reportwindow.moc"

