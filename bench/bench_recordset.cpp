// Reading a report-sized result (100,000 rows of 13 columns) through
// OpenRecordset, beside a bare sqlite3_step loop over the same statement.
#include "BenchChecks.h"
#include "core/AppContext.h"
#include "core/db/DataAccess.h"
#include "core/db/DatabaseCreator.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {
// Returns one row of 13 columns per line, joined to its voucher. With the fixture's 10,000
// vouchers of 10 lines each, that is 100,000 rows.
const char* kQuery =
    "SELECT m.sno, m.writer, m.dealdate, m.csno, m.cacode, m.dvcode, d.seq, d.stcode, "
    "d.stime, d.price, d.qnt, d.subtot, d.total "
    "FROM sale_m m JOIN sale_d d ON d.mno = m.sno ORDER BY m.sno, d.seq";

// Members are initialised in declaration order. dir comes first because the settings path, the
// context and the database file are all taken from it.
struct Fixture {
    QTemporaryDir dir;
    Settings settings{dir.filePath("settings")};
    ScriptedMessageService messages;
    Clock clock;
    AppContext context{dir.path(), settings, messages, clock};
    QString file = dir.filePath("bench.db");

    Fixture()
    {
        DatabaseCreator::create(file, QStringLiteral(TESSARA_SCHEMA_DIR_DEFAULT "/schema.sql"));
        OpenDB(file, QString());
        Connection& c = *app().conn();
        // All 110,000 inserts run in a single transaction.
        c.exec("BEGIN");
        for (int v = 1; v <= 10000; ++v) {
            c.exec("INSERT INTO sale_m (writer, dealdate, csno, cacode, dvcode) VALUES ('01', ?, ?, ?, ?)",
                   {QString("2026-%1-%2").arg(v % 12 + 1, 2, 10, QChar('0')).arg(v % 28 + 1, 2, 10, QChar('0')),
                    v % 40, QString("%1").arg(v % 300, 4, 10, QChar('0')),
                    QString("D%1").arg(v % 200, 3, 10, QChar('0'))});
            for (int s = 1; s <= 10; ++s)
                c.exec("INSERT INTO sale_d (mno, seq, stcode, stime, price, qnt, subtot, total) "
                       "VALUES (?, ?, ?, '08:30', 1500, ?, ?, ?)",
                       {v, s, QString("%1").arg(s, 2, 10, QChar('0')), s, 1500 * s, 1500 * s});
        }
        c.exec("COMMIT");
        // The fixture is checked to hold 100,000 lines before anything is timed.
        BenchCheck::value("the fixture's lines", QStringLiteral("SELECT COUNT(*) FROM sale_d"), 100000);
        BenchCheck::summaryMatchesLines("the fixture's fill");
    }
};

Fixture& fixture()
{
    // Built once; main calls this before registering, so creating and filling the database is
    // never timed.
    static Fixture f;
    return f;
}

void BM_BareStepLoop(benchmark::State& state)
{
    // Uses the handle of the same connection that OpenRecordset reads through.
    sqlite3* db = app().conn()->handle();
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        // The statement is prepared inside the loop, so both benchmarks pay for the prepare step.
        sqlite3_prepare_v2(db, kQuery, -1, &stmt, nullptr);
        long rows = 0;
        long long sink = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < 13; ++i) {
                // Text columns add their byte length and first byte, and other columns add their
                // integer value, so every column of every row is read.
                if (sqlite3_column_type(stmt, i) == SQLITE_TEXT)
                    sink += sqlite3_column_bytes(stmt, i) + *sqlite3_column_text(stmt, i);
                else
                    sink += sqlite3_column_int64(stmt, i);
            }
            ++rows;
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(sink);
        state.counters["rows"] = double(rows);
    }
}

void BM_OpenRecordset(benchmark::State& state)
{
    for (auto _ : state) {
        Recordset rs;
        // OpenRecordset returns the number of rows it read, which is reported as the rows counter.
        const long n = OpenRecordset(rs, QString::fromLatin1(kQuery));
        benchmark::DoNotOptimize(rs.field(0));
        state.counters["rows"] = double(n);
        CloseAdoObject(rs);
    }
}
}

int main(int argc, char** argv)
{
    // A QCoreApplication is enough here, since nothing is drawn.
    QCoreApplication app(argc, argv);
    fixture();
    benchmark::RegisterBenchmark("BareStepLoop", BM_BareStepLoop)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OpenRecordset", BM_OpenRecordset)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
