// The year reports as the user waits for them: F5 to the filled grid
// (statement, rows read into memory, fill, total row, subtotals), beside the
// bare SQLite query over the same statement and values (prepare, bind, step
// through every row and touch every column), on the benchmarks' year of a
// busy office (YearDatabase.h). FR31125 (net income per vehicle and month) over
// the year; FR31315 (per weekday, stop, route and date, from the lines) and
// FR31320 (per weekday, vehicle, route and date, from the vouchers) over the
// whole year and the whole week.
//
// FR31410 (per stop and month) and FR31315 and FR31300 (per weekday, stop,
// route and date) read the lines' day summary; beside each stands the same
// report over the lines themselves (lines_report, lines_bare_query), as it
// was before the summary.
//
// The weekday reports sum their rows in memory (GroupedRowsFill): beside the
// report stand the same records as one grouped statement (bare_grouped_query),
// the report's own statement stepped bare (bare_lean_rows: the rows it sums)
// and the records alone, without the grid (records).
//
// --fr21100-turns=N runs, instead of the benchmarks, FR21100 over the year N
// times in turns: the bare statement, the report into a new grid, and the
// report window (opened, F5, painted, closed); it prints the medians and
// their ratios to the statement, the grid's bytes per row and the window's
// peak resident memory.
//
// The year's database is kept between runs (YearDatabase.h).
#include "BareQuery.h"
#include "BenchWorld.h"
#include "YearDatabase.h"
#include "core/db/DataAccess.h"
#include "platform/grid/GridMemory.h"
#include "platform/grid/GridStore.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportFill.h"
#include "reports/engine/ReportStatement.h"
#include "reports/engine/ReportWeekdays.h"
#include "reports/management/WeekdayReports.h"
#include "reports/management/YearCrosstabReports.h"
#include "reports/status/TripLineReports.h"

#include "controls/HCTerm.h"
#include "platform/grid/GridView.h"
#include "reports/frame/ReportWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace report;

namespace {
struct Office {
    BenchWorld world;

    Office() { YearDatabase::open(); }
};

// FR31315's records as one grouped statement: summed by date, route and stop
// first, then by the weekday and the names; the report groups its lean rows
// in memory instead.
const QString kFR31315Grouped = QStringLiteral(
    "SELECT WEEKDAY(g.dealdate) AS week, st.stname, cs.code3, cs.csname, g.dealdate"
    ", SUM(g.qnt) AS qnt, SUM(g.subtot) AS subtot, SUM(g.cash) AS cash, SUM(g.total) AS total"
    " FROM (SELECT m.dealdate, m.csno, d.stcode, SUM(d.qnt) AS qnt, SUM(d.subtot) AS subtot"
    ", SUM(d.cash) AS cash, SUM(d.total) AS total FROM sale_m AS m, sale_d AS d"
    " WHERE m.sno = d.mno{period m.dealdate}{weekday cmbWeek m.dealdate}{range ufStop d.stcode}"
    " GROUP BY m.dealdate, m.csno, d.stcode) AS g"
    " LEFT JOIN course_m AS cs ON cs.sn = g.csno LEFT JOIN station AS st ON st.code = g.stcode"
    " GROUP BY WEEKDAY(g.dealdate), st.stname, cs.code3, cs.csname, g.dealdate"
    " ORDER BY WEEKDAY(g.dealdate), st.stname, cs.code3, cs.csname, g.dealdate");

// FR31320's records as one grouped statement, over the vouchers.
const QString kFR31320Grouped = QStringLiteral(
    "SELECT WEEKDAY(g.dealdate) AS week, g.cacode, cs.code3, cs.csname, g.dealdate"
    ", SUM(g.qnt) AS qnt, SUM(g.subtot) AS subtot, SUM(g.cash) AS cash, SUM(g.total) AS total"
    " FROM (SELECT m.dealdate, m.csno, m.cacode, SUM(m.sumqnt) AS qnt, SUM(m.sumsubtot) AS subtot"
    ", SUM(m.sumcash) AS cash, SUM(m.sumtotal) AS total FROM sale_m AS m"
    " WHERE 1 = 1{period m.dealdate}{weekday cmbWeek m.dealdate}{range ufCar m.cacode}"
    " GROUP BY m.dealdate, m.csno, m.cacode) AS g LEFT JOIN course_m AS cs ON cs.sn = g.csno"
    " GROUP BY WEEKDAY(g.dealdate), g.cacode, cs.code3, cs.csname, g.dealdate"
    " ORDER BY WEEKDAY(g.dealdate), g.cacode, cs.code3, cs.csname, g.dealdate");

// The statements of the reports that read the day summary as they were over
// the lines.
const QString kFR31410Lines = QStringLiteral(
    "SELECT d.stcode, st.stname, substr(m.dealdate, 1, 7) AS yyyymm, SUM(d.subtot) AS total"
    " FROM sale_m AS m, sale_d AS d"
    " LEFT JOIN station AS st ON st.code = d.stcode"
    " WHERE m.sno = d.mno{year m.dealdate}{range ufStop d.stcode}"
    " GROUP BY d.stcode, st.stname, substr(m.dealdate, 1, 7)"
    " ORDER BY d.stcode");
const QString kWeekdayLines = QStringLiteral(
    "SELECT m.dealdate, m.csno, d.stcode, d.qnt, d.subtot, d.cash, d.total"
    " FROM sale_m AS m, sale_d AS d WHERE m.sno = d.mno"
    "{period m.dealdate}{weekday cmbWeek m.dealdate}");

// The definition with its statement read from the lines.
const ReportDefinition* overLines(const ReportDefinition& def, const QString& statement)
{
    auto* d = new ReportDefinition(def);   // lives as long as the benchmarks
    d->statement = statement;
    return d;
}

void bareStatement(benchmark::State& state, const ReportDefinition* def, QString text,
                   ReportInputs in)
{
    const BuiltStatement st = BuildStatement(text, *def, in);
    const QByteArray sql = st.sql.toUtf8();
    for (auto _ : state)
        state.counters["rows"] = double(BareQuery(sql, st.params));
}

void bareQuery(benchmark::State& state, const ReportDefinition* def, ReportInputs in)
{
    bareStatement(state, def, def->statement, in);
}

// The records alone: the report's own read of its statement, no grid.
void recordsOnly(benchmark::State& state, const ReportDefinition* def, ReportInputs in)
{
    const BuiltStatement st = BuildStatement(def->statement, *def, in);
    for (auto _ : state) {
        Recordset rs;
        state.counters["rows"] = double(def->fill->read(rs, st.sql, st.params));
    }
}

// Bytes the allocator has handed out and not had back, and the grid's own
// mapped blocks.
double heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) + double(GridMemory::heldBytes());
}

double peakResidentMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// The report into a grid made for each run, as a window opened for it: the
// grid's own bytes per row (what it holds after the fill), the peak resident
// memory of the process so far (run one benchmark alone to read it), and
// what is left once the grid is gone.
void reportMemory(benchmark::State& state, const ReportDefinition* def, ReportInputs in)
{
    for (auto _ : state) {
        const double before = heapInUse();
        auto grid = std::make_unique<GridStore>();
        SetupReportGrid(*def, *grid);
        const long n = RunReport(*def, in, *grid);
        state.PauseTiming();
        const double held = heapInUse() - before;
        state.counters["rows"] = double(n);
        state.counters["gridRows"] = double(grid->maxRows());
        state.counters["bytesPerGridRow"] = held / std::max(1, grid->maxRows());
        grid.reset();
        state.counters["bytesLeftAfterClose"] = heapInUse() - before;
        state.counters["peakRSS_MB"] = peakResidentMB();
        state.ResumeTiming();
    }
}

// The process's peak resident memory since the last reset, in MB; a reset
// starts a new peak from what is resident now.
void resetPeakResident()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}
double peakResidentSinceResetMB()
{
    double kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                kb = std::atof(line + 6);
        std::fclose(f);
    }
    return kb / 1024.0;
}

double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// FR21100 over the year in turns: the statement bare, into a new grid, and
// through the report window as the clerk waits for it.
void fr21100InTurns(int rounds)
{
    const ReportDefinition& def = FR21100Definition();
    ReportInputs in;
    in.dateFrom = QStringLiteral("2026-01-01");
    in.dateTo = QStringLiteral("2026-12-31");
    const BuiltStatement st = BuildStatement(def.statement, def, in);
    const QByteArray sql = st.sql.toUtf8();
    std::vector<double> bare, grid, window, gridBytes, windowBytes, windowPeak;
    int gridRows = 0;
    QElapsedTimer t;
    for (int i = 0; i < rounds; ++i) {
        t.start();
        BareQuery(sql, st.params);
        bare.push_back(double(t.nsecsElapsed()) / 1e6);

        {
            const double before = heapInUse();
            t.start();
            auto g = std::make_unique<GridStore>();
            SetupReportGrid(def, *g);
            RunReport(def, in, *g);
            grid.push_back(double(t.nsecsElapsed()) / 1e6);
            gridRows = g->maxRows();
            gridBytes.push_back((heapInUse() - before) / std::max(1, gridRows));
        }

        const double before = heapInUse();
        resetPeakResident();
        t.start();
        auto* w = new ReportWindow(def);
        w->resize(1400, 900);
        w->show();
        w->hmDate->setText1(in.dateFrom);
        w->hmDate->setText2(in.dateTo);
        w->Refresh_Sheet();
        QCoreApplication::processEvents();
        w->spList->repaint();
        window.push_back(double(t.nsecsElapsed()) / 1e6);
        windowPeak.push_back(peakResidentSinceResetMB());
        windowBytes.push_back((heapInUse() - before) / std::max(1, w->spList->store().maxRows()));
        delete w;
        QCoreApplication::processEvents();
    }
    const double b = medianOf(bare);
    std::printf("FR21100_year in turns (%d rounds, %d grid rows): bare %.0f ms, new grid %.0f ms"
                " (%.2fx), window %.0f ms (%.2fx)\n",
                rounds, gridRows, b, medianOf(grid), medianOf(grid) / b, medianOf(window),
                medianOf(window) / b);
    std::printf("  bytes per grid row: %.0f (grid alone), %.0f (window); window peak resident"
                " %.0f MB\n",
                medianOf(gridBytes), medianOf(windowBytes), medianOf(windowPeak));
    std::fflush(stdout);
}

void reportRun(benchmark::State& state, const ReportDefinition* def, ReportInputs in)
{
    GridStore grid;
    SetupReportGrid(*def, grid);
    for (auto _ : state) {
        const long n = RunReport(*def, in, grid);
        state.counters["rows"] = double(n);
        state.counters["gridRows"] = double(grid.maxRows());
    }
}
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    Office office;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--fr21100-turns=", 16) == 0) {
            fr21100InTurns(std::max(1, std::atoi(argv[i] + 16)));
            return 0;
        }
    }

    ReportInputs year;
    year.year = QStringLiteral("2026");
    ReportInputs wholeYearWeek;
    wholeYearWeek.dateFrom = QStringLiteral("2026-01-01");
    wholeYearWeek.dateTo = QStringLiteral("2026-12-31");
    const QStringList days = WeekdayItems();
    wholeYearWeek.set(QStringLiteral("cmbWeek"), {QStringLiteral("1"), days.first()},
                      {QStringLiteral("7"), days.last()});

    ReportInputs yearPeriod;
    yearPeriod.dateFrom = QStringLiteral("2026-01-01");
    yearPeriod.dateTo = QStringLiteral("2026-12-31");
    const ReportDefinition* fr21100 = &FR21100Definition();
    benchmark::RegisterBenchmark("FR21100_year/bare_query", bareQuery, fr21100, yearPeriod)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("FR21100_year/report", reportMemory, fr21100, yearPeriod)
        ->Unit(benchmark::kMillisecond)->Iterations(3);

    const ReportDefinition* fr31125 = &FR31125Definition();
    const ReportDefinition* fr31315 = &FR31315Definition();
    benchmark::RegisterBenchmark("FR31125_year/bare_query", bareQuery, fr31125, year)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FR31125_year/report", reportRun, fr31125, year)
        ->Unit(benchmark::kMillisecond);
    const ReportDefinition* fr31410 = &FR31410Definition();
    benchmark::RegisterBenchmark("FR31410_year/bare_query", bareQuery, fr31410, year)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FR31410_year/report", reportRun, fr31410, year)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FR31410_year/lines_bare_query", bareStatement, fr31410,
                                 kFR31410Lines, year)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FR31410_year/lines_report", reportRun,
                                 overLines(*fr31410, kFR31410Lines), year)
        ->Unit(benchmark::kMillisecond);
    const ReportDefinition* fr31300 = &FR31300Definition();
    benchmark::RegisterBenchmark("FR31300_year/bare_lean_rows", bareQuery, fr31300, wholeYearWeek)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FR31300_year/report", reportRun, fr31300, wholeYearWeek)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FR31300_year/lines_report", reportRun,
                                 overLines(*fr31300, kWeekdayLines), wholeYearWeek)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FR31315_year/lines_bare_lean_rows", bareStatement, fr31315,
                                 kWeekdayLines + QStringLiteral("{range ufStop d.stcode}"),
                                 wholeYearWeek)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FR31315_year/lines_report", reportRun,
                                 overLines(*fr31315, kWeekdayLines
                                                         + QStringLiteral("{range ufStop d.stcode}")),
                                 wholeYearWeek)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FR31315_year/bare_grouped_query", bareStatement, fr31315,
                                 kFR31315Grouped, wholeYearWeek)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FR31315_year/bare_lean_rows", bareQuery, fr31315, wholeYearWeek)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FR31315_year/records", recordsOnly, fr31315, wholeYearWeek)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FR31315_year/report", reportRun, fr31315, wholeYearWeek)
        ->Unit(benchmark::kMillisecond);
    const ReportDefinition* fr31320 = &FR31320Definition();
    benchmark::RegisterBenchmark("FR31320_year/bare_grouped_query", bareStatement, fr31320,
                                 kFR31320Grouped, wholeYearWeek)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FR31320_year/bare_lean_rows", bareQuery, fr31320, wholeYearWeek)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FR31320_year/records", recordsOnly, fr31320, wholeYearWeek)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FR31320_year/report", reportRun, fr31320, wholeYearWeek)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
