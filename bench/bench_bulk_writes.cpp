// Bulk writes on the benchmarks' year database (YearDatabase.h), as a restore
// or an import writes them: the office's next 10,000 trip vouchers (its first
// two weeks of 2027), their headers first and then their 100,000 lines, row
// by row through kept statements in one transaction. Beside them, in turns,
// the floor: the same inserts into the same tables with the day summary's
// triggers dropped inside the transaction. Every run is rolled back, so the
// year stays as it is; before that, what it wrote is checked (rows counted,
// the new days' summary equal to their lines, none written without the
// triggers).
//
// Prints the medians per 10,000 rows, CPU and wall time, and their ratio to
// the floor; under
//   valgrind --tool=callgrind --instr-atstart=no bench_bulk_writes --rounds=1
// the instruction counts per row as well (each timed part is one dump; give
// --callgrind-out=FILE when valgrind is given --callgrind-out-file=FILE).
// --rounds=N: N runs of each (default 5).
#include "BenchChecks.h"
#include "BenchWorld.h"
#include "Measured.h"
#include "YearDatabase.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
constexpr int kNewVouchers = 10000;
constexpr int kFirstNew = YearDatabase::kVouchers + 1;
const QDate kNextYear(2027, 1, 1);

struct Run {
    Times headers;
    Times lines;
};

// Drops the triggers on the voucher tables, which are the summary's.
void dropSummaryTriggers(Connection& c)
{
    const QueryResult triggers = c.query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name IN ('sale_m', 'sale_d')"));
    for (int i = 0; i < triggers.rowCount(); ++i)
        c.exec(QStringLiteral("DROP TRIGGER \"%1\"").arg(triggers.value(i, 0).toString()));
    BenchCheck::value("triggers left on the floor's tables",
                      QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'"), 0);
}

Run bulkRun(bool summary)
{
    Connection& c = *app().conn();
    const char* kind = summary ? "with the summary" : "floor";
    c.exec(QStringLiteral("BEGIN"));
    if (!summary)
        dropSummaryTriggers(c);
    Run run;
    {
        YearDatabase::Vouchers vouchers(c.handle());
        std::vector<QByteArray> days;
        for (int i = 0; i < kNewVouchers; ++i)
            days.push_back(kNextYear.addDays(qint64(i) * 365 / YearDatabase::kVouchers)
                               .toString(Qt::ISODate).toLatin1());
        run.headers = timed(summary ? "headers/summary" : "headers/floor", [&] {
            for (int i = 0; i < kNewVouchers; ++i)
                vouchers.header(kFirstNew + i, days[size_t(i)]);
        });
        BenchCheck::value(kind, QStringLiteral("SELECT COUNT(*) FROM sale_m WHERE sno >= ?"),
                          kNewVouchers, {kFirstNew});
        run.lines = timed(summary ? "lines/summary" : "lines/floor", [&] {
            for (int i = 0; i < kNewVouchers; ++i)
                vouchers.lines(kFirstNew + i);
        });
    }
    BenchCheck::value(kind, QStringLiteral("SELECT COUNT(*) FROM sale_d WHERE mno >= ?"),
                      qint64(kNewVouchers) * YearDatabase::kLinesPerVoucher, {kFirstNew});
    const QString newDays = QStringLiteral("dealdate >= '%1'").arg(kNextYear.toString(Qt::ISODate));
    BenchCheck::value(kind, QStringLiteral("SELECT ifnull(SUM(lines), 0) FROM sale_day WHERE ") + newDays,
                      summary ? qint64(kNewVouchers) * YearDatabase::kLinesPerVoucher : 0);
    if (summary)
        BenchCheck::summaryMatchesLines(kind, newDays);
    c.exec(QStringLiteral("ROLLBACK"));
    return run;
}

// The medians of one kind of row, with the summary and on the floor.
void report(const char* what, int rows, const std::vector<Times>& summary,
            const std::vector<Times>& floor)
{
    auto medianOf = [](const std::vector<Times>& runs, auto field) {
        std::vector<double> v;
        for (const Times& t : runs)
            v.push_back(double(t.*field));
        return median(v);
    };
    const double per = 10000.0 / rows;
    const double sc = medianOf(summary, &Times::cpu) * per, fc = medianOf(floor, &Times::cpu) * per;
    const double sw = medianOf(summary, &Times::wall) * per, fw = medianOf(floor, &Times::wall) * per;
    std::printf("%s per 10,000: with the summary %.1f ms cpu (%.1f wall), floor %.1f ms cpu"
                " (%.1f wall); ratio %.2f cpu, %.2f wall\n",
                what, sc, sw, fc, fw, sc / fc, sw / fw);
    const double si = medianOf(summary, &Times::instructions);
    const double fi = medianOf(floor, &Times::instructions);
    if (si > 0 && fi > 0)
        std::printf("  instructions per row: with the summary %.0f, floor %.0f; ratio %.2f\n",
                    si / rows, fi / rows, si / fi);
}
}

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    int rounds = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--callgrind-out=", 16) == 0)
            setCallgrindOutFile(QByteArray(argv[i] + 16));
    }
    BenchWorld world;
    YearDatabase::open();
    BenchCheck::value("vouchers after the year", QStringLiteral("SELECT COUNT(*) FROM sale_m WHERE sno >= ?"),
                      0, {kFirstNew});

    std::vector<Times> headers, headersFloor, lines, linesFloor;
    for (int i = 0; i < rounds; ++i) {
        // Each goes first in every other round: neither always finds the
        // pages the other brought in.
        const bool summaryFirst = i % 2 == 0;
        const Run first = bulkRun(summaryFirst);
        const Run second = bulkRun(!summaryFirst);
        const Run& s = summaryFirst ? first : second;
        const Run& f = summaryFirst ? second : first;
        headers.push_back(s.headers);
        lines.push_back(s.lines);
        headersFloor.push_back(f.headers);
        linesFloor.push_back(f.lines);
    }
    std::printf("bulk writes on the year's database, %d rounds, medians:\n", rounds);
    report("headers", kNewVouchers, headers, headersFloor);
    report("lines", kNewVouchers * YearDatabase::kLinesPerVoucher, lines, linesFloor);
    BenchCheck::value("the year's vouchers after the runs", QStringLiteral("SELECT COUNT(*) FROM sale_m"),
                      YearDatabase::kVouchers);
    return 0;
}
