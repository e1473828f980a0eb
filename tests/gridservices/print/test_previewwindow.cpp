/*
 * Opens the preview window through the print service for a grid of a chosen size and zoom row. It
 * then checks the toolbar buttons, the page counter, paging by the number of pages shown, the
 * fourteen rows of the zoom table, and that pages are rendered only when they are painted. open()
 * puts the grid and the zoom index into the service's print job before asking the service for the
 * window, so the window starts from those values. cleanup deletes the window before the grid it
 * shows and the environment that made it.
 */
#include "PrintFixtures.h"

#include "gridservices/print/FrmSPPrint_Preview.h"
#include "gridservices/print/GridPaginator.h"
#include "gridservices/print/SpreadPreviewControl.h"
#include "gridservices/print/ZoomTable.h"
#include "gridservices/print/PrintSetup.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

// The preview window: toolbar, page counter, paging, the zoom table and
// pages drawn on demand.
class TestPreviewWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { m_env = std::make_unique<PrintEnv>(); }
    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
        m_grid.reset();
        m_env.reset();
    }

    void onePageGridHasBothButtonsOffAndNoTips();
    void nextAndPreviousStepByThePagesShown();
    void pageChangesInTheControlUpdateTheCounter();
    void zoomTable_data();
    void zoomTable();
    void zoomButtonSwitchesTheCloseUp();
    void pagesAreDrawnOnlyWhenTheyShow();

private:
    // Opens the preview of a grid of `rows` rows at zoom row `zoom`.
    FrmSPPrint_Preview* open(int rows, int zoom = kDefaultZoomIndex)
    {
        m_grid = std::make_unique<GridStore>();
        fillPlainGrid(*m_grid, rows, 5);
        m_env->service->job().gPrintSpread = m_grid.get();
        m_env->service->job().gPrintZoomIndex = zoom;
        // The service creates the window; cleanup deletes it.
        m_window = m_env->service->previewWindow(true);
        m_window->resize(800, 900);
        m_window->show();
        return m_window;
    }
    // Rows that fill exactly `pages` pages.
    int rowsForPages(int pages)
    {
        GridStore probe;
        fillPlainGrid(probe, 500, 5);
        const int perPage = int(GridPaginator(probe, PrintSettingsOf(probe), m_env->service->pageSize())
                                    .page(1).rows().size());
        return perPage * (pages - 1) + 1;
    }
    std::unique_ptr<PrintEnv> m_env;
    std::unique_ptr<GridStore> m_grid;
    FrmSPPrint_Preview* m_window = nullptr;
};

void TestPreviewWindow::onePageGridHasBothButtonsOffAndNoTips()
{
    FrmSPPrint_Preview* w = open(5);
    QCOMPARE(w->pageCounterText(), QStringLiteral("Page 1 of 1"));
    QToolButton* next = w->button(FrmSPPrint_Preview::ColNext);
    QToolButton* prev = w->button(FrmSPPrint_Preview::ColPrevious);
    QVERIFY(!next->isEnabled() && !prev->isEnabled());
    QVERIFY(next->toolTip().isEmpty() && prev->toolTip().isEmpty());
    const QStringList captions = {"Zoom", "Print", "Setup", "Close"};
    const int cols[] = {FrmSPPrint_Preview::ColZoom, FrmSPPrint_Preview::ColPrint,
                        FrmSPPrint_Preview::ColSetup, FrmSPPrint_Preview::ColClose};
    for (int i = 0; i < 4; ++i) {
        QToolButton* b = w->button(cols[i]);
        QCOMPARE(b->text(), captions[i]);
        QVERIFY(b->isEnabled());
        QCOMPARE(b->toolTip(), captions[i]);
    }
    QCOMPARE(next->text(), QStringLiteral("Next"));
    QCOMPARE(next->layoutDirection(), Qt::RightToLeft);   // caption left of the picture
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("pageCounter"))->toolTip(),
             QStringLiteral("Page 1 of 1"));
    // A click on a disabled button does nothing.
    w->clickButton(FrmSPPrint_Preview::ColNext);
    QCOMPARE(w->previewControl()->pageCurrent(), 1);
}

void TestPreviewWindow::nextAndPreviousStepByThePagesShown()
{
    FrmSPPrint_Preview* w = open(rowsForPages(4), 10);   // "Two Pages"
    SpreadPreviewControl* c = w->previewControl();
    QCOMPARE(c->pageCount(), 4);
    QCOMPARE(c->pagesShown(), 2);
    QToolButton* next = w->button(FrmSPPrint_Preview::ColNext);
    QToolButton* prev = w->button(FrmSPPrint_Preview::ColPrevious);
    QVERIFY(next->isEnabled() && !prev->isEnabled());

    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(c->pageCurrent(), 3);
    QCOMPARE(w->pageCounterText(), QStringLiteral("Page 3 of 4"));
    // On page 3 of 4 with two pages shown, nothing lies beyond the pair, so Next turns off.
    QVERIFY(!next->isEnabled());
    QVERIFY(prev->isEnabled());
    QCOMPARE(prev->toolTip(), QStringLiteral("Previous"));

    QTest::mouseClick(prev, Qt::LeftButton);
    QCOMPARE(c->pageCurrent(), 1);
    QVERIFY(!prev->isEnabled() && next->isEnabled());

    // One page at a time: Next is switched off on the last page.
    ApplyZoomRow(*c, 9);
    for (int page = 2; page <= 4; ++page) {
        QVERIFY(next->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(c->pageCurrent(), page);
    }
    QVERIFY(!next->isEnabled());
}

void TestPreviewWindow::pageChangesInTheControlUpdateTheCounter()
{
    FrmSPPrint_Preview* w = open(rowsForPages(3));
    QTest::keyClick(w->previewControl(), Qt::Key_PageDown);
    QCOMPARE(w->pageCounterText(), QStringLiteral("Page 2 of 3"));
    QTest::keyClick(w->previewControl(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(w->pageCounterText(), QStringLiteral("Page 3 of 3"));
    // The buttons keep their state until they are pressed.
    QVERIFY(!w->button(FrmSPPrint_Preview::ColPrevious)->isEnabled());
    // A page count that shrinks keeps the counter within it.
    for (int r = 10; r <= m_grid->maxRows(); ++r)
        m_grid->setRowHidden(r, true);
    // Hiding every row from row 10 on leaves one page. attachGrid reads the grid again, and the
    // counter drops back from page 3 to page 1.
    w->attachGrid();
    QCOMPARE(w->pageCounterText(), QStringLiteral("Page 1 of 1"));
}

void TestPreviewWindow::zoomTable_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("viewType");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("shown");
    const struct {
        const char* caption;
        int type, percent, shown;
    } rows[] = {{"200%", 2, 200, 1}, {"150%", 2, 150, 1}, {"100%", 2, 100, 1}, {"75%", 2, 75, 1},
                {"50%", 2, 50, 1},   {"25%", 2, 25, 1},   {"10%", 2, 10, 1},   {"Page Width", 3, 0, 1},
                {"Page Height", 4, 0, 1}, {"Whole Page", 0, 0, 1}, {"Two Pages", 5, 0, 2},
                {"Three Pages", 5, 0, 3}, {"Four Pages", 5, 0, 4}, {"Six Pages", 5, 0, 6}};
    for (int i = 0; i < 14; ++i)
        QTest::addRow("%d %s", i, rows[i].caption)
            << i << QString::fromLatin1(rows[i].caption) << rows[i].type << rows[i].percent << rows[i].shown;
}

void TestPreviewWindow::zoomTable()
{
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(int, viewType);
    QFETCH(int, percent);
    QFETCH(int, shown);
    // The caption comes from ZoomCaption, and SetPreviewZoom applies that row to the open preview.
    QCOMPARE(ZoomCaption(index), caption);
    FrmSPPrint_Preview* w = open(40);
    SetPreviewZoom(index);
    SpreadPreviewControl* c = w->previewControl();
    QCOMPARE(c->viewType(), viewType);
    QCOMPARE(c->pagesShown(), shown);
    if (viewType == PreviewView::Percentage) {
        QCOMPARE(c->zoomPercent(), percent);
        // At a percentage, the scale is screen dots per point times the percent. For example, at
        // 96 dpi and 150% it is 96 / 72 × 1.5 = 2.0.
        QVERIFY(qAbs(c->viewScale() - c->logicalDpiX() / 72.0 * percent / 100.0) < 0.01);
    }
    if (viewType == PreviewView::PageWidth)
        QVERIFY(c->viewScale() * c->paginator()->pageSize().width() <= c->viewport()->width());
    // Rows outside the table change nothing.
    SetPreviewZoom(14);
    SetPreviewZoom(-1);
    QCOMPARE(c->viewType(), viewType);
}

void TestPreviewWindow::zoomButtonSwitchesTheCloseUp()
{
    FrmSPPrint_Preview* w = open(40, 9);
    SpreadPreviewControl* c = w->previewControl();
    const double whole = c->viewScale();
    QTest::mouseClick(w->button(FrmSPPrint_Preview::ColZoom), Qt::LeftButton);
    QVERIFY(c->zoomState());
    QVERIFY(qAbs(c->viewScale() - c->logicalDpiX() / 72.0) < 0.01);   // the page at its size
    QTest::mouseClick(w->button(FrmSPPrint_Preview::ColZoom), Qt::LeftButton);
    QVERIFY(!c->zoomState());
    QCOMPARE(c->viewScale(), whole);
}

void TestPreviewWindow::pagesAreDrawnOnlyWhenTheyShow()
{
    FrmSPPrint_Preview* w = open(10000);
    SpreadPreviewControl* c = w->previewControl();
    QVERIFY(c->pageCount() > 100);
    const QImage shot = w->grab().toImage();
    QVERIFY(!shot.isNull());
    QCOMPARE(c->renderCount(), 1);
    QTest::mouseClick(w->button(FrmSPPrint_Preview::ColNext), Qt::LeftButton);
    w->grab();
    QCOMPARE(c->renderCount(), 2);
    QCOMPARE(w->pageCounterText(), QStringLiteral("Page 2 of %1").arg(c->pageCount()));
}

QTEST_MAIN(TestPreviewWindow)
#include "test_previewwindow.moc"
