// A report query as the user waits for it: F5 to the filled grid (statement,
// rows read into memory, fill, total row, subtotals), beside the bare SQLite
// query over the same statement and values (prepare, bind, step through every
// row and touch every column). A busy office's year: 26,000 trip vouchers of
// ten lines each (260,000 lines); FR21100 over one month (about 22,000
// lines), FR21105 over the whole year. The two are taken in turns in one run
// and compared by wall and CPU time.
#include "BareQuery.h"
#include "BenchChecks.h"
#include "BenchWorld.h"
#include "Measured.h"
#include "core/db/DataAccess.h"
#include "core/db/DatabaseCreator.h"
#include "platform/grid/GridStore.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportStatement.h"
#include "reports/frame/ReportCatalog.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace report;

namespace {
constexpr int kVouchersPerDay = 72;
constexpr int kLinesPerVoucher = 10;

struct Office {
    BenchWorld world;
    QString file = world.dir.filePath("office.db");

    Office()
    {
        DatabaseCreator::create(file, QStringLiteral(TESSARA_SCHEMA_DIR_DEFAULT "/schema.sql"));
        OpenDB(file, QString());
        Connection& c = *app().conn();
        c.exec("BEGIN");
        c.exec("INSERT INTO local_user (code, loginid, name) VALUES ('01', 'admin', '관리자')");
        for (int i = 1; i <= 80; ++i)
            c.exec("INSERT INTO driver (code, name) VALUES (?, ?)",
                   {QString("D%1").arg(i, 3, 10, QChar('0')), QString("기사%1").arg(i)});
        for (int i = 1; i <= 40; ++i)
            c.exec("INSERT INTO station (code, stname) VALUES (?, ?)",
                   {QString("S%1").arg(i, 3, 10, QChar('0')), QString("정류장%1").arg(i)});
        for (int i = 1; i <= 30; ++i)
            c.exec("INSERT INTO course_m (code1, code2, code3, csname) VALUES (?, ?, ?, ?)",
                   {i / 3 + 1, i % 3 + 1, QString("%1-%2").arg(i / 3 + 1, 2, 10, QChar('0')).arg(i % 3 + 1),
                    QString("노선 %1").arg(i)});
        int sno = 0;
        for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1)) {
            for (int v = 0; v < kVouchersPerDay; ++v) {
                ++sno;
                const int sum = kLinesPerVoucher * 1500 * 3;
                c.exec("INSERT INTO sale_m (sno, writer, dealdate, csno, cacode, dvcode, totkm,"
                       " sumqnt, sumsubtot, sumcash, sumtotal) VALUES (?, '01', ?, ?, ?, ?, 42, ?, ?, 0, ?)",
                       {sno, day.toString(Qt::ISODate), sno % 30 + 1,
                        QString("%1").arg(1000 + sno % 60), QString("D%1").arg(sno % 80 + 1, 3, 10, QChar('0')),
                        kLinesPerVoucher * 3, sum, sum});
                for (int s = 1; s <= kLinesPerVoucher; ++s)
                    c.exec("INSERT INTO sale_d (mno, seq, stcode, stime, price, qnt, subtot, cash, total)"
                           " VALUES (?, ?, ?, ?, 1500, 3, 4500, 0, 4500)",
                           {sno, s, QString("S%1").arg((sno + s) % 40 + 1, 3, 10, QChar('0')),
                            QString("%1:%2").arg(6 + s, 2, 10, QChar('0')).arg(sno % 60, 2, 10, QChar('0'))});
            }
        }
        c.exec("COMMIT");
        c.exec("ANALYZE");
        BenchCheck::value("the office's lines", QStringLiteral("SELECT COUNT(*) FROM sale_d"),
                          qint64(sno) * kLinesPerVoucher);
        BenchCheck::summaryMatchesLines("the office's fill");
    }
};

Office& office()
{
    static Office o;
    return o;
}

ReportInputs period(const char* from, const char* to)
{
    ReportInputs in;
    in.dateFrom = from;
    in.dateTo = to;
    return in;
}

// The report and its bare query taken in turns, so that a busy machine
// weighs on both alike; the medians of each and their ratio.
void compare(const char* name, const char* report, const ReportInputs& in, int rounds)
{
    const ReportDefinition& def = *FindReportDefinition(report);
    const BuiltStatement st = BuildStatement(def.statement, def, in);
    const QByteArray sql = st.sql.toUtf8();
    GridStore grid;
    SetupReportGrid(def, grid);
    std::vector<double> bareWall, bareCpu, reportWall, reportCpu;
    long rows = 0, records = 0;
    const std::string bareLabel = std::string(name) + "/bare_query";
    const std::string reportLabel = std::string(name) + "/report";
    for (int i = 0; i < rounds; ++i) {
        const Times b = timed(bareLabel.c_str(), [&] { rows = BareQuery(sql, st.params); });
        const Times r = timed(reportLabel.c_str(), [&] { records = RunReport(def, in, grid); });
        bareWall.push_back(b.wall);
        bareCpu.push_back(b.cpu);
        reportWall.push_back(r.wall);
        reportCpu.push_back(r.cpu);
    }
    const double bw = median(bareWall), bc = median(bareCpu);
    const double rw = median(reportWall), rc = median(reportCpu);
    std::printf("%-14s rows %7ld (grid %7d)  bare %8.1f ms wall %8.1f ms cpu   report %8.1f ms wall"
                " %8.1f ms cpu   ratio %.2f wall %.2f cpu\n",
                name, rows, grid.maxRows(), bw, bc, rw, rc, rw / bw, rc / bc);
    if (records != rows)
        std::printf("  (the report read %ld records)\n", records);
    std::fflush(stdout);
}
}

// Medians over --rounds=N (default 15 for the month, a third of it for the
// year). Under valgrind --tool=callgrind --instr-atstart=no each measured run
// is one dump (its instruction count), labelled with the run's name; give
// --rounds=2 there (the second report run is the one on a grid already
// used, as when F5 is pressed again). --only=NAME runs one of the two.
int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    int rounds = 15;
    const char* only = "";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--only=", 7) == 0)
            only = argv[i] + 7;
    }
    office();
    const ReportInputs month = period("2026-03-01", "2026-03-31");
    const ReportInputs year = period("2026-01-01", "2026-12-31");
    if (std::strstr("FR21100_month", only))
        compare("FR21100_month", "FR21100", month, rounds);
    if (std::strstr("FR21105_year", only))
        compare("FR21105_year", "FR21105", year, std::max(1, rounds / 3));
    return 0;
}
