// Hiding the lines of a shown report grid from its menu ("【소계만】보기/해제":
// only the subtotal rows stay), for 250,000 to 1 million rows with a
// subtotal every tenth row. The time must grow in proportion to the rows.
#include "BenchWorld.h"
#include "gridservices/GridLook.h"
#include "gridservices/GridTotals.h"
#include "gridservices/SpreadMenu.h"
#include "gridservices/PopupMenu.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {
constexpr int kSubTotalsOnly = 7;

void fill(GridStore& st, int rows)
{
    st.setReDraw(false);
    st.setMaxCols(3);
    CommonSpreadDesign(st, true, true, false, true, true);
    st.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        st.setText(1, r, QString::number(r));
        st.setValue(2, r, r);
    }
    for (int r = 10; r <= rows; r += 10)
        st.setCellTag(0, r, kSubTotalTag);
    st.setReDraw(true);
}

void flipFromTheMenu(QWidget& form, GridView& view)
{
    ShowSpreadMenu(&form, view, false, QString(), false, true);
    QCoreApplication::processEvents();   // the deferred relayout and repaint
}

void BM_HideLinesOfShownGrid(benchmark::State& state)
{
    BenchWorld w;
    const int rows = int(state.range(0));
    QWidget form;
    form.resize(1200, 800);
    auto* view = new GridView(&form);
    view->setGeometry(0, 0, 1180, 780);
    fill(view->store(), rows);
    form.show();
    QCoreApplication::processEvents();
    setPopupMenuChooser([](const QList<PopupMenuItem>&) { return kSubTotalsOnly; });
    for (auto _ : state) {
        flipFromTheMenu(form, *view);   // hides the lines
        state.PauseTiming();
        const bool right = view->isRowHidden(0) && !view->isRowHidden(9);
        flipFromTheMenu(form, *view);   // shows them again
        state.ResumeTiming();
        if (!right) {
            state.SkipWithError("the lines were not hidden");
            break;
        }
    }
    setPopupMenuChooser({});
    state.SetComplexityN(rows);
}
BENCHMARK(BM_HideLinesOfShownGrid)
    ->Arg(250000)->Arg(500000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->Complexity(benchmark::oN);
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
