// Exporting a report grid of 100,000 rows x 13 columns (key, date, vehicle
// and stop texts, nine number columns with separators, a merged key column,
// a total row) to an Excel workbook, beside the time to fill that grid.
#include "BenchWorld.h"
#include "gridservices/export/ExcelExport.h"
#include "gridservices/GridLook.h"
#include "platform/grid/GridStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {
constexpr int kRows = 100000;
constexpr int kCols = 13;
constexpr int kGroupRows = 100;

QString textCell(int r, int c)
{
    switch (c) {
    case 1: return QStringLiteral("%1").arg(r / kGroupRows, 5, 10, QLatin1Char('0'));
    case 2: return QStringLiteral("2026-12-%1").arg(1 + r % 28, 2, 10, QLatin1Char('0'));
    case 3: return QStringLiteral("경기12가%1").arg(1000 + r % 9000);
    default: return QStringLiteral("정류장%1").arg(r % 500);
    }
}
double numberCell(int r, int c) { return double((r * 37 + c * 101) % 100000) - 500 + 0.25 * (c % 2); }

using World = BenchWorld;

void fillReport(GridStore& st)
{
    st.setReDraw(false);
    st.setMaxCols(kCols);
    CommonSpreadDesign(st, true, true, false, true, true);
    st.setColHeaderRows(2);
    for (int c = 1; c <= kCols; ++c) {
        st.setText(c, 0, QStringLiteral("항목%1").arg(c));
        st.setText(c, GridAddr::headerRow(1), QStringLiteral("(%1)").arg(c));
    }
    for (int c = 5; c <= kCols; ++c)
        SetNumberCell(st, c, c % 2 ? 2 : 0, false, -1, true);
    st.setColMerge(1, 1);
    st.setMaxRows(kRows);
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= 4; ++c)
            st.setText(c, r, textCell(r, c));
        for (int c = 5; c <= kCols; ++c)
            st.setValue(c, r, numberCell(r, c));
    }
    AddTotalRow(st, 1, true, QStringLiteral("[합 계]"));
    for (int c = 5; c <= kCols; ++c)
        SetTotalFormula(st, c);
    st.setReDraw(true);
}

void BM_FillReportGrid(benchmark::State& state)
{
    World w;
    for (auto _ : state) {
        GridStore st;
        fillReport(st);
        benchmark::DoNotOptimize(st.dataRowCnt());
    }
    state.counters["rows"] = kRows;
}

void BM_ExportToExcelFile(benchmark::State& state)
{
    World w;
    GridStore st;
    fillReport(st);
    QString path;
    for (auto _ : state) {
        path = ExportToExcelFile(st, QStringLiteral("Sheet1"), true, true, false, false, true);
        if (path.isEmpty())
            state.SkipWithError("export failed");
    }
    state.counters["rows"] = kRows;
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("FillReportGrid", BM_FillReportGrid)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    // The first export of a process is what a user waits for after filling
    // a report; later ones reuse memory the first one obtained.
    benchmark::RegisterBenchmark("ExportToExcelFile/first", BM_ExportToExcelFile)
        ->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("ExportToExcelFile", BM_ExportToExcelFile)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
