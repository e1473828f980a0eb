/*
 * Checks the paginator, and the print entry points built on it, without any window. A grid filled
 * by the fixtures is cut into pages, and each PageContent is examined through its rows, columns,
 * cell texts, header and footer lines and its list of drawing items. Each test gets a fresh
 * TestApp from init. settings() sets a margin of 720 on every side and the chosen orientation, 1
 * for portrait and 2 for landscape, and leaves everything else at its default. Later tests reach
 * past the paginator to PlanPrint, which picks the pages to print, and PrintGridToPdf, which
 * writes them to a file.
 */
#include "PrintFixtures.h"

#include "gridservices/print/GridPaginator.h"
#include "gridservices/print/HeaderFooterCodes.h"
#include "gridservices/print/PrintOutput.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The paginator without a window: how a grid is cut into pages and what
// each page carries.
class TestPaginator : public QObject {
    Q_OBJECT
private slots:
    void init() { m_app = std::make_unique<TestApp>(); }
    void cleanup() { m_app.reset(); }

    void pagesGoDownThenAcross();
    void headerRowsAndRowHeadersRepeatOnEveryPage();
    void hiddenRowsAndColumnsAreLeftOut();
    void mergedAndSpannedCellsPrintAsOneBlock();
    void fitToPageShrinksOnlyToOnePage();
    void marginsAndOrientationShapeThePage();
    void pageHeaderAndFooterTexts();
    void printOptionsSwitchWhatIsDrawn();
    void printPlanRanges();
    void pdfHoldsEveryPage();
    void reportGridPrintsSubtotalsAndTotal();

private:
    // Margins are in twentieths of a point: 720 puts the sheet 36 points in from each edge, as the
    // fit-to-page test's printable rectangle and the margin test both show.
    static GridPrintSettings settings(int orientation = 1)
    {
        GridPrintSettings s;
        s.marginLeft = s.marginRight = s.marginTop = s.marginBottom = 720;
        s.orientation = orientation;
        return s;
    }
    std::unique_ptr<TestApp> m_app;
};

void TestPaginator::pagesGoDownThenAcross()
{
    GridStore g;
    fillPlainGrid(g, 200, 30);
    GridPaginator p(g, settings());
    const PageContent first = p.page(1);
    const std::vector<int> rows1 = first.rows(), cols1 = first.cols();
    QVERIFY(rows1.size() > 10 && int(rows1.size()) < 200);
    QVERIFY(cols1.size() > 2 && int(cols1.size()) < 30);
    // Ceiling division. For example, at 45 rows per page, (200 + 44) / 45 gives 5 row bands, and
    // the page count is the row bands times the column bands.
    const int rowBands = (200 + int(rows1.size()) - 1) / int(rows1.size());
    const int colBands = (30 + int(cols1.size()) - 1) / int(cols1.size());
    QCOMPARE(p.pageCount(), rowBands * colBands);

    // Page 2 goes on down; the page after the last row band goes across.
    const PageContent second = p.page(2);
    QCOMPARE(second.rows().front(), rows1.back() + 1);
    QVERIFY(second.cols() == cols1);
    // Page rowBands + 1 is the first page of the second column band, so it has the same rows as
    // page 1.
    const PageContent across = p.page(rowBands + 1);
    QVERIFY(across.rows() == rows1);
    QCOMPARE(across.cols().front(), cols1.back() + 1);
    QCOMPARE(p.page(p.pageCount()).rows().back(), 200);
    QCOMPARE(p.page(p.pageCount()).cols().back(), 30);

    // pageOf takes the column first, then the row; the row just after page 1's last row falls on
    // page 2.
    QCOMPARE(p.pageOf(1, 1), 1);
    QCOMPARE(p.pageOf(1, rows1.back() + 1), 2);
    QCOMPARE(p.pageOf(cols1.back() + 1, 1), rowBands + 1);
    // A page number outside 1..pageCount gives an empty page rather than failing.
    QVERIFY(p.page(0).items.empty());
    QVERIFY(p.page(p.pageCount() + 1).items.empty());
}

void TestPaginator::headerRowsAndRowHeadersRepeatOnEveryPage()
{
    GridStore g;
    fillPlainGrid(g, 150, 30);
    // A second header row is added. GridAddr::headerRow(1) addresses it, while row 0 holds the
    // fixture's H captions.
    g.setColHeaderRows(2);
    for (int c = 1; c <= 30; ++c)
        g.setText(c, GridAddr::headerRow(1), QStringLiteral("sub%1").arg(c));
    g.setText(0, 0, QStringLiteral("No"));
    GridPaginator p(g, settings());
    QVERIFY(p.pageCount() >= 4);
    for (int n = 1; n <= p.pageCount(); ++n) {
        const PageContent pc = p.page(n);
        for (int c : pc.cols()) {
            // Each page shows its own columns' headers; a page starting at a later column still
            // shows that column's H and sub texts.
            QCOMPARE(pc.cellText(c, 0), QStringLiteral("H%1").arg(c));
            QCOMPARE(pc.cellText(c, GridAddr::headerRow(1)), QStringLiteral("sub%1").arg(c));
        }
        QCOMPARE(pc.cellText(0, 0), QStringLiteral("No"));
        for (int r : pc.rows())
            QCOMPARE(pc.cellText(0, r), QString::number(r));
    }
}

void TestPaginator::hiddenRowsAndColumnsAreLeftOut()
{
    GridStore g;
    fillPlainGrid(g, 10, 5);
    g.setRowHidden(3, true);
    g.setColHidden(2, true);
    GridPaginator p(g, settings());
    QCOMPARE(p.pageCount(), 1);
    const PageContent pc = p.page(1);
    QVERIFY(pc.rows() == std::vector<int>({1, 2, 4, 5, 6, 7, 8, 9, 10}));
    QVERIFY(pc.cols() == std::vector<int>({1, 3, 4, 5}));
    QVERIFY(pc.cellText(2, 0).isNull());
    QVERIFY(pc.cellText(0, 3).isNull());
}

void TestPaginator::mergedAndSpannedCellsPrintAsOneBlock()
{
    GridStore g;
    fillPlainGrid(g, 120, 3);
    for (int r = 1; r <= 120; ++r)
        g.setText(1, r, r <= 100 ? QStringLiteral("경기70바1234") : QStringLiteral("서울71사0042"));
    g.setColMerge(1, 1);
    g.addCellSpan(2, 110, 2, 1);
    GridPaginator p(g, settings());
    QCOMPARE(p.pageCount(), 2);

    auto texts = [](const PageContent& pc, int col) {
        int n = 0;
        for (const PageItem& it : pc.items)
            if (it.kind == PageItem::Text && it.part == PageItem::Cell && it.col == col)
                ++n;
        return n;
    };
    // The run of equal keys prints once per page, its key again at the top
    // of the page it runs on to.
    const PageContent p1 = p.page(1), p2 = p.page(2);
    // Page 1 prints the first run once. Page 2 prints the rest of that run, with its key repeated
    // at the page's first row, and then the second run, which makes two texts.
    QCOMPARE(texts(p1, 1), 1);
    QCOMPARE(p2.items.empty(), false);
    QCOMPARE(texts(p2, 1), 2);
    QCOMPARE(p2.cellText(1, p2.rows().front()), QStringLiteral("경기70바1234"));
    // Within the continued run, rows below the repeated key stay blank.
    QVERIFY(p2.cellText(1, p2.rows().front() + 1).isNull());
    QCOMPARE(p2.cellText(1, 101), QStringLiteral("서울71사0042"));

    // The span: one text over two columns, nothing for the covered cell.
    const PageContent& spanPage = p.pageOf(2, 110) == 1 ? p1 : p2;
    QCOMPARE(spanPage.cellText(2, 110), QStringLiteral("r110c2"));
    QVERIFY(spanPage.cellText(3, 110).isNull());
    double spanWidth = 0, cellWidth = 0;
    for (const PageItem& it : spanPage.items) {
        if (it.kind == PageItem::Text && it.col == 2 && it.row == 110)
            spanWidth = it.rect.width();
        if (it.kind == PageItem::Text && it.col == 2 && it.row == 109)
            cellWidth = it.rect.width();
    }
    // The span's text is about two columns wide; 1.9 rather than 2 leaves slack for rounding.
    QVERIFY(spanWidth > 1.9 * cellWidth);
}

void TestPaginator::fitToPageShrinksOnlyToOnePage()
{
    GridStore small;
    fillPlainGrid(small, 5, 3);
    GridPrintSettings s = settings();
    s.scalingMethod = 1;
    GridPaginator fitSmall(small, s);
    QCOMPARE(fitSmall.pageCount(), 1);
    QCOMPARE(fitSmall.scale(), 1.0);   // never enlarged

    GridStore big;
    fillPlainGrid(big, 300, 25);
    GridPaginator fitBig(big, s);
    QCOMPARE(fitBig.pageCount(), 1);
    QVERIFY(fitBig.scale() < 1.0);
    const PageContent pc = fitBig.page(1);
    QCOMPARE(int(pc.rows().size()), 300);
    QCOMPARE(int(pc.cols().size()), 25);
    // The printable area is the page less 36 points on each side, which is what the 720 margins
    // give.
    const QRectF printable(36, 36, pc.size.width() - 72, pc.size.height() - 72);
    for (const PageItem& it : pc.items)
        if (it.part == PageItem::Cell && it.kind == PageItem::Fill)
            QVERIFY(printable.adjusted(-0.01, -0.01, 0.01, 0.01).contains(it.rect));
    // One scale both ways: fonts shrink with the cells.
    for (const PageItem& it : pc.items)
        if (it.kind == PageItem::Text && it.part == PageItem::Cell) {
            // A cell font is the grid's base size times the same scale used for the geometry; only
            // the first cell text is checked.
            QVERIFY(qAbs(it.font.pointSizeF() - big.baseFontSize() * fitBig.scale()) < 1e-6);
            break;
        }
    // scalingMethod 0 prints at full size, so the same grid spreads over several pages.
    s.scalingMethod = 0;
    QVERIFY(GridPaginator(big, s).pageCount() > 1);
}

void TestPaginator::marginsAndOrientationShapeThePage()
{
    GridStore g;
    fillPlainGrid(g, 300, 30);
    GridPaginator portrait(g, settings(1));
    GridPaginator landscape(g, settings(2));
    QVERIFY(portrait.pageSize().height() > portrait.pageSize().width());
    QVERIFY(landscape.pageSize().width() > landscape.pageSize().height());
    QVERIFY(landscape.page(1).cols().size() > portrait.page(1).cols().size());
    QVERIFY(landscape.page(1).rows().size() < portrait.page(1).rows().size());

    GridPrintSettings s = settings();
    // 1440 and 2880 become 72 and 144 points. The corner items sit at the sheet's top-left, so
    // their position shows where the margins put the sheet.
    s.marginLeft = 1440;
    s.marginTop = 2880;
    GridPaginator wide(g, s);
    const PageContent pc = wide.page(1);
    double left = 1e9, top = 1e9;
    for (const PageItem& it : pc.items)
        if (it.part == PageItem::Corner) {
            left = std::min(left, it.rect.left());
            top = std::min(top, it.rect.top());
        }
    QCOMPARE(left, 72.0);
    QCOMPARE(top, 144.0);   // no page header: the sheet starts at the margin
    // The deeper top margin leaves room for fewer rows than the 720 default does.
    QVERIFY(pc.rows().size() < portrait.page(1).rows().size());
}

void TestPaginator::pageHeaderAndFooterTexts()
{
    GridStore g;
    fillPlainGrid(g, 200, 4);
    GridPrintSettings s = settings();
    s.header = BuildPageHeader(QStringLiteral("운행/정산 현황"), QString(),
                               QStringLiteral("( 기간: 2026/12/01 ~ 2026/12/31 )"));
    s.footer = BuildPageFooter(true, QString(), QDate(2007, 10, 22));
    GridPaginator p(g, s);
    QVERIFY(p.pageCount() >= 3);
    const PageContent pc = p.page(2);
    QCOMPARE(pc.headerFooterLines(PageItem::PageHeader), 3);
    QCOMPARE(pc.headerFooterLine(PageItem::PageHeader, 1), QStringLiteral("|운행/정산 현황|"));
    QCOMPARE(pc.headerFooterLine(PageItem::PageHeader, 2), QStringLiteral("||"));
    QCOMPARE(pc.headerFooterLine(PageItem::PageHeader, 3),
             QStringLiteral("|( 기간: 2026/12/01 ~ 2026/12/31 )|"));
    // The footer's first line is empty, the page line its second.
    QCOMPARE(pc.headerFooterLines(PageItem::PageFooter), 2);
    QCOMPARE(pc.headerFooterLine(PageItem::PageFooter, 1), QStringLiteral("||"));
    // The page number and page count fill the left slot, and the printed date fills the right
    // slot.
    QCOMPARE(pc.headerFooterLine(PageItem::PageFooter, 2),
             QStringLiteral("Page:2/%1||출력일:2007.10.22").arg(p.pageCount()));

    // The title in slot 1 (16 points bold), the date in slot 5 (9 points).
    for (const PageItem& it : pc.items) {
        if (it.part == PageItem::PageHeader && it.row == 1) {
            QCOMPARE(it.font.family(), QStringLiteral("NanumGothicCoding"));
            QCOMPARE(it.font.pointSizeF(), 16.0);
            QVERIFY(it.font.bold());
        }
        if (it.part == PageItem::PageFooter && it.col == 2) {
            QCOMPARE(it.font.pointSizeF(), 9.0);
            QVERIFY(!it.font.bold());
        }
    }
    // The sheet starts below the header block and ends above the footer.
    double headerBottom = 0, footerTop = 1e9, sheetTop = 1e9, sheetBottom = 0;
    for (const PageItem& it : pc.items) {
        if (it.part == PageItem::PageHeader)
            headerBottom = std::max(headerBottom, it.rect.bottom());
        else if (it.part == PageItem::PageFooter)
            footerTop = std::min(footerTop, it.rect.top());
        else if (it.kind == PageItem::Fill) {
            sheetTop = std::min(sheetTop, it.rect.top());
            sheetBottom = std::max(sheetBottom, it.rect.bottom());
        }
    }
    QVERIFY(headerBottom <= sheetTop);
    QVERIFY(sheetBottom <= footerTop);

    // A footer text of two lines gives three lines; no text and no page line
    // give no footer at all.
    s.footer = BuildPageFooter(true, QStringLiteral("A\r\nB"), QDate(2007, 10, 22));
    const PageContent three = GridPaginator(g, s).page(1);
    QCOMPARE(three.headerFooterLines(PageItem::PageFooter), 3);
    QCOMPARE(three.headerFooterLine(PageItem::PageFooter, 1), QStringLiteral("A||"));
    QCOMPARE(three.headerFooterLine(PageItem::PageFooter, 2), QStringLiteral("B||"));
    // With no page line and no text, the builder returns an empty string, and an empty footer
    // takes no lines.
    s.footer = BuildPageFooter(false, QString(), QDate(2007, 10, 22));
    QVERIFY(s.footer.isEmpty());
    QCOMPARE(GridPaginator(g, s).page(1).headerFooterLines(PageItem::PageFooter), 0);
}

void TestPaginator::printOptionsSwitchWhatIsDrawn()
{
    GridStore g;
    fillPlainGrid(g, 6, 3);
    CommonSpreadDesign(g, true, false, false, true, true);
    g.setBackColor(2, 2, QColor(255, 0, 0));
    g.setForeColor(1, 1, QColor(0, 0, 255));
    auto count = [](const PageContent& pc, PageItem::Kind kind, PageItem::Part part) {
        int n = 0;
        for (const PageItem& it : pc.items)
            if (it.kind == kind && it.part == part)
                ++n;
        return n;
    };
    GridPrintSettings on = settings();
    const PageContent all = GridPaginator(g, on).page(1);
    QVERIFY(count(all, PageItem::Line, PageItem::Cell) > 0);
    // The frame around the sheet comes as four line items.
    QCOMPARE(count(all, PageItem::Line, PageItem::Frame), 4);
    // One header fill per column and one row-header text per row of the 6 by 3 grid.
    QVERIFY(count(all, PageItem::Fill, PageItem::ColumnHeader) == 3);
    QVERIFY(count(all, PageItem::Text, PageItem::RowHeader) == 6);
    bool red = false;
    for (const PageItem& it : all.items)
        red = red || (it.kind == PageItem::Fill && it.color == QColor(255, 0, 0));
    QVERIFY(red);

    // With all six options off, the page has no cell or frame lines, no header texts and no fills
    // of any kind, and every text is black.
    GridPrintSettings off = on;
    off.gridLines = false;
    off.border = false;
    off.color = false;
    off.shadows = false;
    off.colHeaders = false;
    off.rowHeaders = false;
    const PageContent none = GridPaginator(g, off).page(1);
    QCOMPARE(count(none, PageItem::Line, PageItem::Cell), 0);
    QCOMPARE(count(none, PageItem::Line, PageItem::Frame), 0);
    QCOMPARE(count(none, PageItem::Text, PageItem::ColumnHeader), 0);
    QCOMPARE(count(none, PageItem::Text, PageItem::RowHeader), 0);
    for (const PageItem& it : none.items) {
        QVERIFY(it.kind != PageItem::Fill);
        if (it.kind == PageItem::Text)
            QCOMPARE(it.color, QColor(Qt::black));
    }
    // Shading without colour prints the header in grey.
    off.colHeaders = true;
    off.shadows = true;
    for (const PageItem& it : GridPaginator(g, off).page(1).items)
        if (it.kind == PageItem::Fill)
            QVERIFY(it.color.red() == it.color.green() && it.color.green() == it.color.blue());
}

void TestPaginator::printPlanRanges()
{
    GridStore g;
    fillPlainGrid(g, 300, 4);
    GridPrintSettings s = settings();
    const int count = GridPaginator(g, s).pageCount();
    QVERIFY(count >= 5);
    const QPageSize a4(QPageSize::A4);

    QCOMPARE(int(PlanPrint(g, s, a4).pages.size()), count);

    s.printType = PrintType::PageRange;
    s.pageStart = 2;
    s.pageEnd = 5;
    QVERIFY(PlanPrint(g, s, a4).pages == std::vector<int>({2, 3, 4, 5}));
    // An end past the last page is clipped to the page count.
    s.pageEnd = 32767;
    QCOMPARE(PlanPrint(g, s, a4).pages.back(), count);
    // A start after the end gives no pages rather than a reversed range.
    s.pageStart = 5;
    s.pageEnd = 2;
    QVERIFY(PlanPrint(g, s, a4).pages.empty());

    s.printType = PrintType::CurrentPage;
    // The active cell is column 2, row 250, and the single planned page must contain row 250.
    g.setActiveCell(2, 250);
    const PrintPlan current = PlanPrint(g, s, a4);
    QCOMPARE(int(current.pages.size()), 1);
    const std::vector<int> rows = current.paginator->page(current.pages[0]).rows();
    QVERIFY(std::find(rows.begin(), rows.end(), 250) != rows.end());

    s.printType = PrintType::CellRange;
    // The block is columns 2 to 3 and rows 10 to 12. It lays out as one page holding only those
    // cells, and the column header still prints.
    s.block = {2, 10, 3, 12};
    const PrintPlan block = PlanPrint(g, s, a4);
    QVERIFY(block.pages == std::vector<int>({1}));
    const PageContent pc = block.paginator->page(1);
    QVERIFY(pc.rows() == std::vector<int>({10, 11, 12}));
    QVERIFY(pc.cols() == std::vector<int>({2, 3}));
    QCOMPARE(pc.cellText(2, 0), QStringLiteral("H2"));
}

void TestPaginator::pdfHoldsEveryPage()
{
    QTemporaryDir dir;
    GridStore g;
    fillPlainGrid(g, 150, 4);
    GridPrintSettings s = settings();
    s.header = BuildPageHeader(QStringLiteral("운전자 리스트"), QString(), QString());
    s.footer = BuildPageFooter(true, QString(), QDate(2026, 12, 14));
    const QString file = dir.filePath(QStringLiteral("list.pdf"));
    QVERIFY(PrintGridToPdf(g, s, file));
    const int count = GridPaginator(g, s).pageCount();
    QVERIFY(count >= 3);
    QCOMPARE(pdfPageCount(file), count);
    QVERIFY(!PrintGridToPdf(g, s, dir.filePath(QStringLiteral("no/such/folder/x.pdf"))));

    // The texts as a reader of the file finds them, when poppler is there.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed");
    QProcess proc;
    proc.start(pdftotext, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    QVERIFY(proc.waitForFinished(20000));
    // pdftotext separates pages with form feeds. Empty pieces are dropped so the list matches the
    // page count.
    const QStringList pages = QString::fromUtf8(proc.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), count);
    for (int n = 1; n <= count; ++n) {
        // The coding font's blank comes out of the file as U+0001.
        const QString t = QString(pages[n - 1]).replace(QChar(1), QLatin1Char(' '));
        QVERIFY2(t.contains(QStringLiteral("운전자 리스트")), qPrintable(t.left(200)));
        // Each page's footer carries its own number and the total.
        QVERIFY(t.contains(QStringLiteral("Page:%1/%2").arg(n).arg(count)));
        QVERIFY(t.contains(QStringLiteral("출력일:2026.12.14")));
        QVERIFY(t.contains(QStringLiteral("H1")) && t.contains(QStringLiteral("H4")));
    }
}

void TestPaginator::reportGridPrintsSubtotalsAndTotal()
{
    GridStore g;
    fillReportGrid(g, 60);
    GridPrintSettings s = settings(2);
    GridPaginator p(g, s);
    int subtotals = 0;
    QString total;
    for (int n = 1; n <= p.pageCount(); ++n) {
        const PageContent pc = p.page(n);
        for (const PageItem& it : pc.items)
            if (it.kind == PageItem::Text && it.part == PageItem::Cell) {
                if (it.text == QStringLiteral("[전표계]")) {
                    ++subtotals;
                    QVERIFY(it.font.bold());
                }
                if (it.text == QStringLiteral("[합 계]"))
                    total = pc.cellText(12, it.row);
            }
    }
    QCOMPARE(subtotals, 15);
    double sum = 0;
    // Subtotal rows carry the tag in column 0; leaving them and the total row out counts each
    // detail value once.
    for (int r = 1; r <= g.maxRows(); ++r)
        if (g.cellTag(0, r) != QStringLiteral("subtot") && g.text(1, r) != QStringLiteral("[합 계]"))
            sum += g.number(12, r);
    QCOMPARE(total, GridStore::groupedNumber(sum, 0));
}

QTEST_MAIN(TestPaginator)
#include "test_paginator.moc"
