/*
 * Decides which pages a print produces and draws them on a paged device. PlanPrint() builds a
 * paginator, given the selected block when printing a cell range, and lists the page numbers to
 * print. RenderPages() sets the device's page to the paginator's paper and orientation with zero
 * margins and paints the listed pages in order. PrintGridToPdf() chains the two into a PDF file.
 */
#include "gridservices/print/PrintOutput.h"

#include "platform/grid/GridStore.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

PrintPlan PlanPrint(const GridStore& grid, const GridPrintSettings& settings, const QPageSize& pageSize)
{
    PrintPlan plan;
    if (settings.printType == PrintType::CellRange) {
        // Only a cell-range print hands the paginator the selected block.
        plan.paginator = std::make_unique<GridPaginator>(grid, settings, pageSize, &settings.block);
    } else {
        plan.paginator = std::make_unique<GridPaginator>(grid, settings, pageSize);
    }
    const int count = plan.paginator->pageCount();
    switch (settings.printType) {
    case PrintType::All:
    case PrintType::CellRange:
        for (int p = 1; p <= count; ++p)
            plan.pages.push_back(p);
        break;
    case PrintType::CurrentPage:
        plan.pages.push_back(plan.paginator->pageOf(grid.activeCol(), grid.activeRow()));
        break;
    case PrintType::PageRange: {
        // Example: pages 0 to 50 of a 12-page grid print pages 1 to 12; a start past the end gives
        // no pages, and painting then reports failure.
        const int first = std::max(1, int(settings.pageStart));
        const int last = std::min(count, int(settings.pageEnd));
        for (int p = first; p <= last; ++p)
            plan.pages.push_back(p);
        break;
    }
    }
    return plan;
}

namespace {
QPageLayout layoutOf(const GridPaginator& paginator)
{
    // The margins are zero because the page content itself places everything from the paper's
    // corner.
    return QPageLayout(paginator.paperSize(),
                       paginator.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

bool paintPages(const GridPaginator& paginator, const std::vector<int>& pages,
                QPagedPaintDevice& device)
{
    // An empty page list counts as failure without the device being opened.
    if (pages.empty())
        return false;
    QPainter p;
    if (!p.begin(&device))
        return false;
    bool first = true;
    for (int n : pages) {
        // A new page comes before every page but the first; if it fails, the painter is ended and
        // false returned.
        if (!first && !device.newPage()) {
            p.end();
            return false;
        }
        first = false;
        paginator.page(n).paint(p);
    }
    // The result of ending the painter is the overall result.
    return p.end();
}
}

bool RenderPages(const GridPaginator& paginator, const std::vector<int>& pages,
                 QPagedPaintDevice& device)
{
    device.setPageLayout(layoutOf(paginator));
    return paintPages(paginator, pages, device);
}

bool RenderPages(const GridPaginator& paginator, const std::vector<int>& pages, QPrinter& printer)
{
    // The page is drawn from the paper's corner; the margins are ours.
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(paginator));
    return paintPages(paginator, pages, printer);
}

bool PrintGridToPdf(const GridStore& grid, const GridPrintSettings& settings, const QString& file,
                    const QPageSize& pageSize)
{
    PrintPlan plan = PlanPrint(grid, settings, pageSize);
    QPdfWriter writer(file);
    writer.setCreator(QStringLiteral("Tessara"));
    return RenderPages(*plan.paginator, plan.pages, writer);
}
