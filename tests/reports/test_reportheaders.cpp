/*
 * Checks that a grid column narrower than its header text makes the header row taller, both in the
 * on-screen header view and in the paginated print layout, and that widening every column brings
 * the row back to its stored height. Each test gets a fresh TestApp and a shown window holding one
 * GridView set up with the FR21100 definition. priceCol finds the column by its header text, and
 * headerItem picks that column's header text item out of a printed page.
 */
#include "support/TestApp.h"

#include "gridservices/print/GridPaginator.h"
#include "gridservices/print/HeaderFooterLayout.h"
#include "gridservices/print/PrintFonts.h"
#include "platform/grid/GridHeaderView.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridUnits.h"
#include "platform/grid/GridView.h"
#include "reports/engine/ReportEngine.h"
#include "reports/status/TripLineReports.h"

#include <QApplication>
#include <QTest>

// Column headers wider than their column ("승차권단가" in the trip-line
// report) wrap on two lines: the header row grows on screen and on paper,
// and a grid whose headers all fit keeps its header height.
class TestReportHeaders : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<TestApp>();
        m_window = std::make_unique<QWidget>();
        m_window->resize(1200, 400);
        // The grid is a child of the window, so resetting the window in cleanup deletes it; m_grid
        // does not own it.
        m_grid = new GridView(m_window.get());
        m_grid->setGeometry(0, 0, 1180, 380);
        report::SetupReportGrid(FR21100Definition(), m_grid->store());
        // Showing the window and waiting until it is exposed lets the view lay out its header
        // before any height is read.
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        // The window goes first, so the grid is torn down while the application still exists.
        m_window.reset();
        m_app.reset();
    }

    void cutHeaderGrowsTheHeaderRowOnScreen();
    void cutHeaderGrowsTheHeaderRowOnPaper();
    void headersThatFitKeepTheirHeight();

private:
    // Scans header row 0 of the store, whose columns count from 1, and returns 0 when no header
    // matches; the first test rejects that 0.
    int priceCol() const
    {
        const GridStore& st = m_grid->store();
        for (int c = 1; c <= st.maxCols(); ++c)
            if (st.text(c, 0) == "승차권단가")
                return c;
        return 0;
    }
    // Returns the first text item in the column-header part for store column col, or nullptr when
    // the page has none.
    const PageItem* headerItem(const PageContent& page, int col) const
    {
        for (const PageItem& it : page.items)
            if (it.part == PageItem::ColumnHeader && it.kind == PageItem::Text && it.col == col)
                return &it;
        return nullptr;
    }

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<QWidget> m_window;
    GridView* m_grid = nullptr;
};

void TestReportHeaders::cutHeaderGrowsTheHeaderRowOnScreen()
{
    const int col = priceCol();
    QVERIFY(col > 0);
    const GridStore& st = m_grid->store();
    const QFontMetrics fm(m_grid->gridModel().cellFont(col, 0));
    // The fixture's point: the column is narrower than its header.
    QVERIFY(fm.horizontalAdvance("승차권단가") > m_grid->columnWidth(col - 1) - 4);
    // The stored height is converted at the view's vertical DPI and must hold less than two text
    // lines, so any growth seen next comes from wrapping.
    const int stored = GridUnits::rowHeightToPixels(st.rowHeight(0), m_grid->logicalDpiY());
    QVERIFY(stored < 2 * fm.height());
    QVERIFY(m_grid->columnHeader()->headerRowPixels(0) >= 2 * fm.height());
    // The header widget is resized to the grown total, not left at the stored height.
    QCOMPARE(m_grid->columnHeader()->height(), m_grid->columnHeader()->headerPixels());
}

void TestReportHeaders::cutHeaderGrowsTheHeaderRowOnPaper()
{
    const int col = priceCol();
    GridPrintSettings ps;
    ps.orientation = 2;
    GridPaginator pages(m_grid->store(), ps);
    // pageOf(col, 1) picks the page that holds the column and the first data row, so the header
    // item sought is on it.
    const PageContent page = pages.page(pages.pageOf(col, 1));
    const PageItem* price = headerItem(page, col);
    QVERIFY(price);
    QVERIFY(price->flags & Qt::TextWordWrap);
    // The text, measured in points, is wider than its rect, so the rect's height of two lines or
    // more comes from wrapping, while the cell text stays whole.
    QVERIFY(pointWidth(price->font, price->text) > price->rect.width());
    QVERIFY(price->rect.height() >= 2 * pointMetrics(price->font).height());
    QCOMPARE(page.cellText(col, 0), QString("승차권단가"));
}

void TestReportHeaders::headersThatFitKeepTheirHeight()
{
    GridStore& st = m_grid->store();
    const int col = priceCol();
    // A width of 20 store units for every column makes each header fit, so no row needs to grow.
    for (int c = 1; c <= st.maxCols(); ++c)
        st.setColWidth(c, 20);
    const double stored = st.rowHeight(0);
    // QTRY waits for the view to pick up the store change before the pixel heights are compared.
    QTRY_COMPARE(m_grid->columnHeader()->headerRowPixels(0),
                 GridUnits::rowHeightToPixels(stored, m_grid->logicalDpiY()));
    GridPrintSettings ps;
    ps.orientation = 2;
    ps.scalingMethod = 1;   // one page
    GridPaginator pages(st, ps);
    const PageContent page = pages.page(1);
    const PageItem* price = headerItem(page, col);
    QVERIFY(price);
    // With no growth, the printed header is exactly the stored height times the paginator's scale.
    QCOMPARE(price->rect.height(), stored * pages.scale());
}

QTEST_MAIN(TestReportHeaders)
#include "test_reportheaders.moc"
