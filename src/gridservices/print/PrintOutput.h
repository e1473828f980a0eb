#pragma once

#include "gridservices/print/GridPaginator.h"

#include <QPageSize>
#include <memory>
#include <vector>

class GridStore;
class QPagedPaintDevice;
class QPrinter;

// The pages that printing the grid gives under its print type: every page,
// the selected block's pages, the page holding the active cell, or a page
// range (cut to the pages that exist).
struct PrintPlan {
    std::unique_ptr<GridPaginator> paginator;
    std::vector<int> pages;
};
PrintPlan PlanPrint(const GridStore& grid, const GridPrintSettings& settings,
                    const QPageSize& pageSize);

// Draws the pages on a printer or PDF writer, whose page is set to the
// paginator's. False when the device cannot be opened or fails.
bool RenderPages(const GridPaginator& paginator, const std::vector<int>& pages,
                 QPagedPaintDevice& device);
bool RenderPages(const GridPaginator& paginator, const std::vector<int>& pages, QPrinter& printer);

// Prints the grid as its print settings say into a PDF file.
bool PrintGridToPdf(const GridStore& grid, const GridPrintSettings& settings, const QString& file,
                    const QPageSize& pageSize = QPageSize(QPageSize::A4));
