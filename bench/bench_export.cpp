// Exporting a report grid of 100,000 rows x 13 columns (key, date, vehicle
// and stop texts, nine number columns with separators, a merged key column,
// a total row) to an Excel workbook, beside the time to fill that grid and
// beside the floor: libxlsxwriter itself in constant-memory mode writing the
// same cells, looks and merges from plain arrays read out of the grid
// beforehand. The first run of each in a process is shown apart, with the
// growth of the peak resident memory it caused.
#include "BenchWorld.h"
#include "gridservices/export/ExcelExport.h"
#include "gridservices/GridLook.h"
#include "gridservices/GridTotals.h"
#include "platform/grid/GridStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <xlsxwriter.h>

#include <vector>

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

double peakResidentMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// The grid's cells as plain values, for the floor: each row's texts (UTF-8)
// and numbers, with the key column's merged runs.
struct PlainSheet {
    int cols = 0;
    std::vector<QByteArray> headers;   // two rows
    std::vector<QByteArray> texts;     // row by row, columns 1-4
    std::vector<double> numbers;       // row by row, columns 5-13
    std::vector<bool> hasNumber;
    std::vector<int> runEnd;           // by row: the key run's last row, 0 inside a run

    explicit PlainSheet(const GridStore& g) : cols(g.maxCols())
    {
        for (int n = 0; n < 2; ++n)
            for (int c = 1; c <= cols; ++c)
                headers.push_back(g.text(c, GridAddr::headerRow(n)).toUtf8());
        const int rows = g.maxRows();
        runEnd.assign(size_t(rows) + 1, 0);
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= 4; ++c)
                texts.push_back(g.displayText(c, r).toUtf8());
            for (int c = 5; c <= cols; ++c) {
                numbers.push_back(g.number(c, r));
                hasNumber.push_back(!g.text(c, r).isEmpty());
            }
            const auto [first, last] = g.mergeRange(1, r);
            if (first == r)
                runEnd[size_t(r)] = last;
        }
    }
    int rows() const { return int(runEnd.size()) - 1; }
};

// The floor: the same cells written straight through the library.
bool writePlainSheet(const PlainSheet& s, const QByteArray& path)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
    lxw_format* header = workbook_add_format(book);
    format_set_bold(header);
    format_set_align(header, LXW_ALIGN_CENTER);
    lxw_format* text = workbook_add_format(book);
    lxw_format* whole = workbook_add_format(book);
    format_set_num_format(whole, "#,##0");
    lxw_format* decimals = workbook_add_format(book);
    format_set_num_format(decimals, "#,##0.00");
    for (int c = 0; c < s.cols; ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 10, nullptr);
    for (int n = 0; n < 2; ++n)
        for (int c = 0; c < s.cols; ++c)
            worksheet_write_string(sheet, lxw_row_t(n), lxw_col_t(c),
                                   s.headers[size_t(n * s.cols + c)].constData(), header);
    int runFirst = 1, runLast = 0;
    for (int r = 1; r <= s.rows(); ++r) {
        const lxw_row_t sr = lxw_row_t(r + 1);
        if (s.runEnd[size_t(r)] > r) {
            runFirst = r;
            runLast = s.runEnd[size_t(r)];
        }
        for (int c = 1; c <= 4; ++c) {
            if (c == 1 && r > runFirst && r <= runLast)
                worksheet_write_blank(sheet, sr, 0, text);
            else
                worksheet_write_string(sheet, sr, lxw_col_t(c - 1),
                                       s.texts[size_t((r - 1) * 4 + c - 1)].constData(), text);
        }
        for (int c = 5; c <= s.cols; ++c) {
            const size_t i = size_t((r - 1) * (s.cols - 4) + c - 5);
            if (s.hasNumber[i])
                worksheet_write_number(sheet, sr, lxw_col_t(c - 1), s.numbers[i],
                                       c % 2 ? decimals : whole);
        }
        if (r == runLast)
            worksheet_merge_range(sheet, lxw_row_t(runFirst + 1), 0, sr, 0, "", text);
    }
    return workbook_close(book) == LXW_NO_ERROR;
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
    const double peakBefore = peakResidentMB();
    for (auto _ : state) {
        path = ExportToExcelFile(st, QStringLiteral("Sheet1"), true, true, false, false, true);
        if (path.isEmpty())
            state.SkipWithError("export failed");
    }
    state.counters["rows"] = kRows;
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["peakRSS_MB"] = peakResidentMB();
    state.counters["peakGrowth_MB"] = peakResidentMB() - peakBefore;
}

void BM_LibraryFloor(benchmark::State& state)
{
    World w;
    const PlainSheet sheet = [] {
        GridStore st;
        fillReport(st);
        return PlainSheet(st);
    }();
    const QByteArray path = QFile::encodeName(w.dir.filePath(QStringLiteral("floor.xlsx")));
    const double peakBefore = peakResidentMB();
    for (auto _ : state) {
        if (!writePlainSheet(sheet, path))
            state.SkipWithError("writing failed");
    }
    state.counters["rows"] = kRows;
    state.counters["file_MB"] = double(QFileInfo(QFile::decodeName(path)).size()) / (1024.0 * 1024.0);
    state.counters["peakRSS_MB"] = peakResidentMB();
    state.counters["peakGrowth_MB"] = peakResidentMB() - peakBefore;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("FillReportGrid", BM_FillReportGrid)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    // The first export of a process is what a user waits for after filling
    // a report; later ones reuse memory the first one obtained. The floor's
    // first run comes first, so that the export's first run pays its own
    // first-time costs beside it.
    benchmark::RegisterBenchmark("LibraryFloor/first", BM_LibraryFloor)
        ->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("ExportToExcelFile/first", BM_ExportToExcelFile)
        ->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("LibraryFloor", BM_LibraryFloor)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("ExportToExcelFile", BM_ExportToExcelFile)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
