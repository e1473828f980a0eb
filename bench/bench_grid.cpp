// Filling a report grid of 100,000 rows x 13 columns (text and number cells,
// odd/even row colours) and showing it, a window's first fill and the later
// ones, side by side with the same fill into a QTableWidget; and the
// subtotal walk over 100,000 rows in 1,000 groups.
#include "BenchWorld.h"
#include "gridservices/GridLook.h"
#include "gridservices/GridTotals.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QTableWidget>
#include <benchmark/benchmark.h>

#include <memory>

namespace {
constexpr int kRows = 100000;
constexpr int kCols = 13;
// Column 1 keeps one key for every kGroupRows rows, so the 100,000 rows form exactly 100,000 / 100
// = 1,000 groups; BM_InsertSubTotal's row check relies on this division leaving no remainder.
constexpr int kGroupRows = 100;   // 1,000 groups

// Columns 1-4 text, 5-13 numbers, as a report's row.
QString textCell(int r, int c)
{
    switch (c) {
    // The group key comes from (r - 1) / kGroupRows, zero-padded to five digits. Rows 1 to 100
    // give "00000" and row 101 gives "00001", so each key covers a run of 100 consecutive rows.
    case 1: return QStringLiteral("%1").arg((r - 1) / kGroupRows, 5, 10, QLatin1Char('0'));
    // The day part cycles through 1 to 28 with two digits: r = 27 gives 28, and r = 28 wraps to
    // 01.
    case 2: return QStringLiteral("2026-12-%1").arg(1 + r % 28, 2, 10, QLatin1Char('0'));
    case 3: return QStringLiteral("경기12가%1").arg(1000 + r % 9000);
    default: return QStringLiteral("정류장%1").arg(r % 500);
    }
}
// The values depend only on r and c, so every run fills the same numbers, ranging from -500 to
// 99,499. For r = 1, c = 5: (37 + 505) % 100000 = 542, and minus 500 gives 42. The largest
// product, 100,000 × 37, stays well inside int.
double numberCell(int r, int c) { return double((r * 37 + c * 101) % 100000) - 500; }

// The query result, read whole into memory before the fill (as recordsets are).
struct Source {
    // Each row's cells are stored contiguously, row after row: 4 texts per row here and 9 numbers
    // in the vector below.
    std::vector<QString> texts;    // kRows x 4
    std::vector<double> numbers;   // kRows x 9
    Source()
    {
        // The exact sizes (400,000 texts and 900,000 numbers) are reserved so the push_back calls
        // below never reallocate.
        texts.reserve(size_t(kRows) * 4);
        numbers.reserve(size_t(kRows) * 9);
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 1; c <= 4; ++c)
                texts.push_back(textCell(r, c));
            for (int c = 5; c <= kCols; ++c)
                numbers.push_back(numberCell(r, c));
        }
    }
    // Maps a 1-based row and a column from 1 to 4 to (r - 1) * 4 + (c - 1). Row 2, column 3 gives
    // index 6. No bounds are checked.
    const QString& text(int r, int c) const { return texts[size_t(r - 1) * 4 + size_t(c - 1)]; }
    // Column 5 maps to offset 0. Row 1, column 13 gives index 8.
    double number(int r, int c) const { return numbers[size_t(r - 1) * 9 + size_t(c - 5)]; }
};
const Source& source()
{
    // Built on the first call only; main makes that call before any benchmark runs, so building
    // 100,000 rows is never timed.
    static const Source s;
    return s;
}

// Sets the 13 columns and the shared report design, then turns columns 5 to 13 into number cells.
// The view, headless and subtotal benchmarks all use this setup.
void setUpReportGrid(GridStore& st)
{
    st.setMaxCols(kCols);
    CommonSpreadDesign(st, true, true, false, true, true);
    for (int c = 5; c <= kCols; ++c)
        SetNumberCell(st, c, 0, false, -1, true);
}

void fillStore(GridStore& st)
{
    // Drawing stays off for the whole fill; each caller turns it back on afterwards.
    st.setReDraw(false);
    // Shrinking to zero before growing to kRows drops the previous iteration's cells, so repeated
    // runs fill an empty grid rather than overwrite the last one.
    st.setMaxRows(0);
    st.setMaxRows(kRows);
    const Source& src = source();
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= 4; ++c)
            st.setText(c, r, src.text(r, c));
        for (int c = 5; c <= kCols; ++c)
            st.setValue(c, r, src.number(r, c));
    }
}

using World = BenchWorld;

// Reuses one shown view for every iteration, so this measures a window's later fills. Creating and
// showing the view happens before the loop, outside the timing.
void BM_GridViewFillAndShow(benchmark::State& state)
{
    World w;
    GridView view;
    view.resize(1200, 800);
    setUpReportGrid(view.store());
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        fillStore(view.store());
        view.store().setReDraw(true);
        // The repaint and the event pass run inside the timed iteration, so the time includes
        // drawing the visible rows, not only storing them.
        view.repaint();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_GridViewFillAndShow)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first fill of a freshly opened window: every run a new view.
void BM_GridViewFirstFillAndShow(benchmark::State& state)
{
    World w;
    for (auto _ : state) {
        // Creating, sizing, styling and showing a new view is paused, so only the first fill and
        // paint of a fresh window are timed.
        state.PauseTiming();
        auto view = std::make_unique<GridView>();
        view->resize(1200, 800);
        setUpReportGrid(view->store());
        view->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        fillStore(view->store());
        view->store().setReDraw(true);
        view->repaint();
        QCoreApplication::processEvents();
        // Destroying the view, with all its rows, is also kept out of the timing.
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_GridViewFirstFillAndShow)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same fill with no view at all; its time sets the shown-grid benchmarks apart from the cost
// of storing cells.
void BM_GridStoreFillHeadless(benchmark::State& state)
{
    World w;
    GridStore st;
    setUpReportGrid(st);
    for (auto _ : state) {
        fillStore(st);
        st.setReDraw(true);
    }
}
BENCHMARK(BM_GridStoreFillHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same source and row colours written into a QTableWidget, one heap item per cell, which is
// 1,300,000 items per iteration.
void BM_QTableWidgetFillAndShow(benchmark::State& state)
{
    QTableWidget table;
    table.resize(1200, 800);
    table.setColumnCount(kCols);
    table.setAlternatingRowColors(true);
    table.show();
    QCoreApplication::processEvents();
    const QBrush odd(QColor(255, 255, 255)), even(QColor(243, 249, 251));
    const Source& src = source();
    for (auto _ : state) {
        table.setUpdatesEnabled(false);
        // Setting the row count to zero deletes the previous iteration's items, so each run builds
        // all items anew.
        table.setRowCount(0);
        table.setRowCount(kRows);
        for (int r = 1; r <= kRows; ++r) {
            // Rows are 1-based here, so row 1 (r % 2 == 1) takes the odd brush.
            const QBrush& back = (r % 2) ? odd : even;
            for (int c = 1; c <= kCols; ++c) {
                auto* item = new QTableWidgetItem;
                if (c <= 4)
                    item->setText(src.text(r, c));
                else {
                    // The value is stored as a double under DisplayRole, not as preformatted text,
                    // so the table formats it when it draws.
                    item->setData(Qt::DisplayRole, src.number(r, c));
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                }
                item->setBackground(back);
                // The table's indices are 0-based, hence r - 1 and c - 1. The table takes
                // ownership of the item.
                table.setItem(r - 1, c - 1, item);
            }
        }
        table.setUpdatesEnabled(true);
        table.repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_QTableWidgetFillAndShow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InsertSubTotal(benchmark::State& state)
{
    World w;
    GridStore st;
    setUpReportGrid(st);
    for (auto _ : state) {
        // The fill, the total row and its formulas are paused, so only InsertSubTotal's walk over
        // the groups is timed.
        state.PauseTiming();
        fillStore(st);
        AddTotalRow(st, 1, true, QStringLiteral("[합 계]"));
        for (int c = 5; c <= kCols; ++c)
            SetTotalFormula(st, c);
        state.ResumeTiming();
        InsertSubTotal(st, 1, {5, 6, 7, 8, 9, 10, 11, 12, 13}, 8, 2, 0, 1, true, 0, false, 0,
                       true, 3, true, 0, 4, QStringLiteral("[소계]"), 0);
        state.PauseTiming();
        // Expects 100,000 filled rows plus one plus one row per group: 100,000 + 1 + 1,000 =
        // 101,001.
        const bool right = st.maxRows() == kRows + 1 + kRows / kGroupRows;
        st.setReDraw(true);
        state.ResumeTiming();
        // A wrong row count marks the benchmark as failed and leaves the loop, so no time from a
        // wrong walk is reported.
        if (!right) {
            state.SkipWithError("wrong number of subtotal rows");
            break;
        }
    }
}
BENCHMARK(BM_InsertSubTotal)->Unit(benchmark::kMillisecond)->Iterations(5);
}

int main(int argc, char** argv)
{
    // Without a display platform in the environment the widgets use offscreen; a value that is
    // already set is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    source();   // the query result exists before any fill is timed
    // QApplication is constructed first, so it removes the Qt options it recognises from argc/argv
    // before the benchmark library parses what remains.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
