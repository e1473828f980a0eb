// Printing a report-sized grid (10,000 rows of 13 columns): paginating it and
// drawing every page into a PDF file, beside a PDF of the same number of
// pages that holds only a page number (the writer's own cost); and the time
// until the preview shows its first page, beside the preview of a one-page
// grid.
#include "BenchWorld.h"
#include "gridservices/GridLook.h"
#include "gridservices/print/FrmSPPrint_Preview.h"
#include "gridservices/print/GridPaginator.h"
#include "gridservices/print/HeaderFooterCodes.h"
#include "gridservices/print/PrintOutput.h"
#include "gridservices/print/SpreadPreviewControl.h"
#include "gridservices/print/cFpPreview.h"
#include "platform/grid/GridStore.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>
#include <map>

namespace {
// The preview service is created once and placed in context.gPreview. There BM_PreviewFirstPage
// reaches it through job(), which carries the grid and zoom for the preview window. main clears
// the pointer and deletes the service once all benchmarks have run.
struct Fixture : BenchWorld {
    cFpPreview* service = nullptr;

    Fixture()
    {
        service = new cFpPreview;
        context.gPreview = service;
        service->SetAppName(QStringLiteral("Tessara"));
    }
};

Fixture& fixture()
{
    // Created on the first call; main calls this before registering the benchmarks, so the
    // service's setup is never timed.
    static Fixture f;
    return f;
}

// A report grid as the report windows fill it: texts, dates, times and
// number cells with separators.
GridStore& reportGrid(int rows)
{
    // Grids are cached per row count and kept for the whole process. main builds the 10,000-row
    // and 10-row grids first, so construction stays out of every timing.
    static std::map<int, std::unique_ptr<GridStore>> grids;
    auto& g = grids[rows];
    // A repeated call returns the same grid. Anything a benchmark sets on it, such as the print
    // settings in BM_PreviewFirstPage, is still there for later benchmarks of the same size.
    if (g)
        return *g;
    g = std::make_unique<GridStore>();
    g->setMaxCols(13);
    CommonSpreadDesign(*g, true, true, false, true, true);
    const char* heads[] = {"전표번호", "일자", "차량번호", "운전자", "노선", "정류장", "시간",
                           "단가", "매수", "금액", "현금", "합계", "비고"};
    for (int c = 1; c <= 13; ++c)
        g->setText(c, 0, QString::fromUtf8(heads[c - 1]));
    // Only columns 8 to 12 become number cells; column 13 stays text.
    for (int c = 8; c <= 12; ++c)
        SetNumberCell(*g, c, 0, false, -1, true);
    g->setReDraw(false);
    g->setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        // The key changes every 10 rows: rows 1 to 9 give 1000, and rows 10 to 19 give 1001.
        g->setText(1, r, QString::number(1000 + r / 10));
        g->setText(2, r, QStringLiteral("2026-12-%1").arg(1 + r % 28, 2, 10, QLatin1Char('0')));
        g->setText(3, r, QStringLiteral("경기70바%1").arg(1000 + r % 300));
        g->setText(4, r, r % 2 ? QStringLiteral("김철수") : QStringLiteral("이영희"));
        g->setText(5, r, QStringLiteral("%1번 시내노선").arg(10 + r % 7));
        g->setText(6, r, QStringLiteral("정류장 %1").arg(r % 40));
        g->setText(7, r, QStringLiteral("%1:%2").arg(6 + r % 12, 2, 10, QLatin1Char('0')).arg(r % 60, 2, 10, QLatin1Char('0')));
        g->setValue(8, r, 1200 + 100 * (r % 3));
        g->setValue(9, r, 1 + r % 17);
        // Column 10 is column 8 × column 9, and column 12 is column 10 + column 11. For r = 1:
        // 1,300 × 2 = 2,600, and 2,600 + 1,000 = 3,600.
        g->setValue(10, r, (1200 + 100 * (r % 3)) * (1 + r % 17));
        g->setValue(11, r, 1000 * (r % 4));
        g->setValue(12, r, (1200 + 100 * (r % 3)) * (1 + r % 17) + 1000 * (r % 4));
    }
    g->setReDraw(true);
    return *g;
}

// Every print benchmark takes its settings from here, so the baseline's page count equals the one
// that BM_PaginateAndRenderPdf renders.
GridPrintSettings reportSettings()
{
    GridPrintSettings s;
    s.marginLeft = 864;
    s.marginRight = s.marginTop = s.marginBottom = 720;
    s.orientation = 2;
    s.header = BuildPageHeader(QStringLiteral("운송전표 현황"), QString(),
                               QStringLiteral("( 기간: 2026-12-01 ~ 2026-12-31 )"));
    // The footer's date is fixed, so every run pages and draws the same text.
    s.footer = BuildPageFooter(true, QString(), QDate(2026, 12, 14));
    return s;
}

void BM_PaginateAndRenderPdf(benchmark::State& state)
{
    GridStore& g = reportGrid(int(state.range(0)));
    const GridPrintSettings s = reportSettings();
    int pages = 0;
    for (auto _ : state) {
        // The paginator is built inside the loop, so pagination counts toward each timed run along
        // with the drawing.
        const GridPaginator p(g, s);
        // Page numbers are 1-based, and all pages from 1 to pageCount() are rendered.
        std::vector<int> all(size_t(p.pageCount()));
        for (int i = 0; i < p.pageCount(); ++i)
            all[size_t(i)] = i + 1;
        // The PDF is written into memory, so file writes play no part in the time.
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QPdfWriter writer(&out);
        RenderPages(p, all, writer);
        pages = p.pageCount();
        benchmark::DoNotOptimize(out.size());
    }
    state.counters["pages"] = pages;
    // kIsRate divides the total pages written (pages × iterations) by the elapsed time, which
    // gives pages per second.
    state.counters["pages/s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
}

// The writer alone: as many pages, each holding only its number.
void BM_PdfPagesBaseline(benchmark::State& state)
{
    // Paginated once, before the loop, with the same grid and settings, so the baseline writes
    // exactly as many pages as the full render.
    const int pages = GridPaginator(reportGrid(int(state.range(0))), reportSettings()).pageCount();
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QPdfWriter writer(&out);
        writer.setPageOrientation(QPageLayout::Landscape);
        QPainter p(&writer);
        for (int n = 1; n <= pages; ++n) {
            // The first page already exists when the painter begins, so newPage is called only
            // from the second page on.
            if (n > 1)
                writer.newPage();
            p.drawText(100, 100, QString::number(n));
        }
        // Ending the painter finishes the PDF in the buffer before its size is read.
        p.end();
        benchmark::DoNotOptimize(out.size());
    }
    state.counters["pages"] = pages;
    state.counters["pages/s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_Paginate(benchmark::State& state)
{
    GridStore& g = reportGrid(int(state.range(0)));
    const GridPrintSettings s = reportSettings();
    for (auto _ : state) {
        const GridPaginator p(g, s);
        benchmark::DoNotOptimize(p.pageCount());
    }
}

// From opening the preview to its first page drawn on the screen.
void BM_PreviewFirstPage(benchmark::State& state)
{
    Fixture& f = fixture();
    GridStore& g = reportGrid(int(state.range(0)));
    PrintSettings(g) = reportSettings();
    f.service->job().gPrintSpread = &g;
    f.service->job().gPrintZoomIndex = 8;
    // The slowest single iteration, in seconds, kept beside the library's average.
    double worst = 0;
    int pages = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto* w = new FrmSPPrint_Preview;
        w->show();
        // grab() renders the control into a pixmap, so the first page is drawn before the timer is
        // read.
        const QImage shot = w->previewControl()->grab().toImage();
        benchmark::DoNotOptimize(shot.constBits());
        worst = std::max(worst, t.nsecsElapsed() / 1e9);
        pages = w->previewControl()->pageCount();
        // Deleting the window and the event pass that follows it are kept out of the timing.
        state.PauseTiming();
        delete w;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["worst_s"] = worst;
}
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fixture();
    reportGrid(10000);
    reportGrid(10);
    benchmark::RegisterBenchmark("Paginate", BM_Paginate)->Arg(10000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PdfPagesBaseline", BM_PdfPagesBaseline)->Arg(10000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PaginateAndRenderPdf", BM_PaginateAndRenderPdf)->Arg(10000)->Unit(benchmark::kMillisecond);
    // The same name is registered twice: a 10-row grid, which makes one page, as the reference for
    // the 10,000-row preview.
    benchmark::RegisterBenchmark("PreviewFirstPage", BM_PreviewFirstPage)->Arg(10)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PreviewFirstPage", BM_PreviewFirstPage)->Arg(10000)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The pointer is cleared before the service is deleted, so the context never holds a deleted
    // service.
    fixture().context.gPreview = nullptr;
    delete fixture().service;
    return 0;
}
