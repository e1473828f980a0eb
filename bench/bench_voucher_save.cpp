// Saving one cell of a trip-voucher line and opening a voucher, on a local
// database holding a year of a busy office (250,000 vouchers, 2,500,000
// lines): the engine from edit end to statements done (sums included), side
// by side with the floor of the same save: its statements prepared once and
// run bare through SQLite, plus the read of the whole voucher as stored that
// the window shows after it.
//
// --compare[=N] takes the program's save and the floor in turns, N times
// each (default 9), and prints their medians and ratio: instructions under
//   valgrind --tool=callgrind --instr-atstart=no bench_voucher_save --compare=3
// (each run is one dump; give --callgrind-out=FILE when valgrind is given
// --callgrind-out-file=FILE), times otherwise. --db=FILE keeps the year's
// database in FILE and reuses it when it exists (building it takes minutes
// under valgrind). Without --compare the Google benchmarks run.
#include "BenchChecks.h"
#include "BenchWorld.h"
#include "Measured.h"
#include "core/db/DataAccess.h"
#include "core/db/DatabaseCreator.h"
#include "gridservices/entrygrid/EntryGrid.h"
#include "platform/grid/GridView.h"
#include "vouchers/trip/FSSale_save.h"
#include "vouchers/trip/TripLineEngine.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr int kVouchers = 250000;
constexpr int kLines = 10;
// A voucher of kLines lines on route 1, the route whose stops the fill makes.
constexpr long kBusyVoucher = 123440;
constexpr long kLongVoucher = kVouchers + 1;   // a voucher of 30 lines

struct Header : TripVoucherHeader {
    QString routeKey() const override { return QStringLiteral("1"); }
    QString carKey() const override { return QStringLiteral("0001"); }
    QString driverKey() const override { return QStringLiteral("D001"); }
    QString dealDate() const override { return QStringLiteral("2026-06-01"); }
};

struct World {
    BenchWorld base;
    QString file;
    GridView view;
    EntryGrid grid{view};
    Header header;
    TripLineEngine engine{grid, header};

    // kept: where the database is kept between runs ("" for none).
    explicit World(const QString& kept)
        : file(kept.isEmpty() ? base.dir.filePath("dbMain.db") : kept)
    {
        const bool built = QFile::exists(file);
        if (!built)
            DatabaseCreator::create(file, QStringLiteral(TESSARA_SCHEMA_DIR_DEFAULT "/schema.sql"));
        OpenDB(file, QString());
        engine.designGrid();
        engine.setStopLookup([](const QString& w, QString& code) {
            code = w;
            return QStringLiteral("정류장");
        });
        if (!built)
            fill();
    }

    void fill()
    {
        Connection& c = *app().conn();
        // Numbers 1..300 to draw stops and lines from.
        const QString upTo300 = QStringLiteral(
            "WITH RECURSIVE k(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM k WHERE value < 300) ");
        QString script = QStringLiteral(
            "BEGIN;"
            "{K} INSERT INTO station (code, stname) SELECT printf('S%03d', value), '정류장' || value FROM k;"
            "INSERT INTO course_m (sn, code1, code2, code3, csname, totkm) VALUES (1, 1, 1, '01-1', '시내선', 42.5);"
            "{K} INSERT INTO course_d (mno, seq, stcode, stime) SELECT 1, value, printf('S%03d', value),"
            "  printf('%02d:%02d', 6 + value / 4, (value % 4) * 15) FROM k WHERE value <= 30;"
            // A year: 250,000 vouchers of 10 lines, then one of 30 lines.
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {V})"
            " INSERT INTO sale_m (sno, writer, dealdate, csno, cacode, dvcode, totkm, regdate,"
            "  sumqnt, sumsubtot, sumcash, sumtotal)"
            " SELECT i, '01', date('2026-01-01', '+' || (i % 365) || ' days'), 1 + i % 40,"
            "  printf('%04d', i % 300), printf('D%03d', i % 200), 42.5, '2026-01-01',"
            "  {L} * 3, {L} * 3000, 0, {L} * 3000 FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {V}),"
            " s(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM s WHERE j < {L})"
            " INSERT INTO sale_d (mno, seq, stcode, stime, price, qnt, subtot, cash, total)"
            " SELECT i, j, printf('S%03d', j), '08:00', 1000, 3, 3000, 0, 3000 FROM n, s;"
            "INSERT INTO sale_m (sno, writer, dealdate, csno, cacode, dvcode, totkm, regdate)"
            " VALUES ({X}, '01', '2026-12-31', 1, '0001', 'D001', 42.5, '2026-12-31');"
            "{K} INSERT INTO sale_d (mno, seq, stcode, stime, price, qnt, subtot, cash, total)"
            " SELECT {X}, value, printf('S%03d', value), '08:00', 1000, 2, 2000, 500, 2500"
            " FROM k WHERE value <= 30;"
            "COMMIT;");
        script.replace(QStringLiteral("{K}"), upTo300)
            .replace(QStringLiteral("{V}"), QString::number(kVouchers))
            .replace(QStringLiteral("{L}"), QString::number(kLines))
            .replace(QStringLiteral("{X}"), QString::number(kLongVoucher));
        c.execScript(script);
        TripVoucherData::RecalcMasterSum(kLongVoucher);
        BenchCheck::value("the fill's lines", QStringLiteral("SELECT COUNT(*) FROM sale_d"),
                          qint64(kVouchers) * kLines + 30);
        BenchCheck::value("the busy voucher's route", QStringLiteral("SELECT csno FROM sale_m WHERE sno = ?"),
                          1, {qint64(kBusyVoucher)});
        BenchCheck::value("the long voucher's sums", QStringLiteral("SELECT sumtotal FROM sale_m WHERE sno = ?"),
                          30 * 2500, {qint64(kLongVoucher)});
        BenchCheck::summaryMatchesLines("the fill");
    }
};

World* g_world = nullptr;   // lives inside the application object's life

World& world()
{
    return *g_world;
}

// The fare cell of a stored line of the 30-line voucher, committed as the
// clerk's Enter commits it: UPDATE of the line, the header's sums recomputed
// from the lines, the line shown as stored.
class ProgramSave {
public:
    static constexpr int Row = 5;   // line 5 of the voucher

    explicit ProgramSave(World& w) : m_world(w)
    {
        w.engine.setVoucherNo(kLongVoucher);
        w.engine.DispDetail(false);
        // Each save changes the fare: one the cell already shows is no edit.
        m_fare = w.grid.store().text(TripCol::Price, Row).toInt();
    }
    void operator()()
    {
        m_fare = m_fare == 1000 ? 1100 : 1000;
        m_world.grid.commitCell(TripCol::Price, Row, QString::number(m_fare));
    }
    int fare() const { return m_fare; }

private:
    World& m_world;
    int m_fare = 1000;
};

// The price a line of the voucher holds now, and its amount.
std::pair<qint64, qint64> storedFare(int seq)
{
    const QueryResult r = app().conn()->query(
        QStringLiteral("SELECT price, subtot FROM sale_d WHERE mno = ? AND seq = ?"),
        {qint64(kLongVoucher), qint64(seq)});
    return {r.value(0, 0).toLongLong(), r.value(0, 1).toLongLong()};
}

// Ends the run unless the line holds the fare and its amount (two tickets).
void checkFare(const char* what, int seq, int fare)
{
    const auto [price, amount] = storedFare(seq);
    if (price != fare || amount != 2 * fare)
        qFatal("%s: line %d holds %lld (amount %lld) where %d was saved", what, seq, price, amount, fare);
}

void BM_SaveFareCell(benchmark::State& state)
{
    ProgramSave save(world());
    for (auto _ : state) {
        save();
        state.PauseTiming();
        checkFare("SaveFareCell", ProgramSave::Row, save.fare());
        BenchCheck::noMessageShown("SaveFareCell", world().base.messages);
        state.ResumeTiming();
    }
}

// The stop cell of the entry row: the stop's time read from the route, the
// line inserted with the next line number, its values added to the sums.
void BM_SaveNewLine(benchmark::State& state)
{
    World& w = world();
    w.engine.setVoucherNo(kBusyVoucher);
    w.engine.DispDetail(false);
    const QString linesOfVoucher = QStringLiteral("SELECT COUNT(*) FROM sale_d WHERE mno = ?");
    qint64 lines = app().conn()->query(linesOfVoucher, {qint64(kBusyVoucher)}).first().toLongLong();
    for (auto _ : state) {
        const int row = w.grid.entryRow();
        w.grid.commitCell(TripCol::Stop, row, QStringLiteral("S007"));
        state.PauseTiming();
        BenchCheck::noMessageShown("SaveNewLine", w.base.messages);
        BenchCheck::value("SaveNewLine: the voucher's lines", linesOfVoucher, ++lines, {qint64(kBusyVoucher)});
        BenchCheck::value("SaveNewLine: the new line's stop",
                          QStringLiteral("SELECT stcode = 'S007' FROM sale_d WHERE mno = ?"
                                         " ORDER BY seq DESC LIMIT 1"),
                          1, {qint64(kBusyVoucher)});
        if (row > 20) {   // keep the voucher near its size
            lines = kLines;
            app().conn()->exec(QStringLiteral("DELETE FROM sale_d WHERE mno = ? AND seq > ?"),
                               {qint64(kBusyVoucher), qint64(kLines)});
            TripVoucherData::RecalcMasterSum(kBusyVoucher);
            w.engine.DispDetail(false);
        }
        state.ResumeTiming();
    }
}

// The floor of the same save, on another line of the voucher: the
// program's statements, prepared once and kept, run bare in one
// transaction, then the voucher read as stored (its lines and the header's
// sums) with every column of every row touched.
class FloorSave {
public:
    static constexpr int Seq = 6;

    FloorSave()
    {
        m_begin = prepare("BEGIN IMMEDIATE");
        m_line = prepare("UPDATE sale_d SET price = ?1, qnt = qnt, cash = cash, subtot = ?1 * qnt,"
                         " total = ?1 * qnt + cash WHERE mno = ?3 AND seq = ?4");
        m_sums = prepare("UPDATE sale_m SET"
                         " sumqnt = (SELECT ifnull(SUM(qnt), 0) FROM sale_d WHERE mno = sale_m.sno),"
                         " sumsubtot = (SELECT ifnull(SUM(subtot), 0) FROM sale_d WHERE mno = sale_m.sno),"
                         " sumcash = (SELECT ifnull(SUM(cash), 0) FROM sale_d WHERE mno = sale_m.sno),"
                         " sumtotal = (SELECT ifnull(SUM(total), 0) FROM sale_d WHERE mno = sale_m.sno)"
                         " WHERE sno = ?");
        m_lineCheck = prepare("SELECT subtot, total FROM sale_d WHERE mno = ? AND seq = ?");
        m_sumsCheck = prepare("SELECT sumsubtot, sumtotal FROM sale_m WHERE sno = ?");
        m_commit = prepare("COMMIT");
        m_lines = prepare("SELECT d.*, ifnull(st.stname, '') AS stname "
                          "FROM sale_d AS d LEFT JOIN station AS st ON d.stcode = st.code"
                          " WHERE mno = ? ORDER BY seq");
        m_header = prepare("SELECT sumqnt, sumsubtot, sumcash, sumtotal FROM sale_m WHERE sno = ?");
    }
    ~FloorSave()
    {
        for (sqlite3_stmt* s : m_all)
            sqlite3_finalize(s);
    }
    FloorSave(const FloorSave&) = delete;
    FloorSave& operator=(const FloorSave&) = delete;

    void operator()()
    {
        m_fare = m_fare == 1000 ? 1100 : 1000;
        run(m_begin);
        sqlite3_bind_int64(m_line, 1, m_fare);
        sqlite3_bind_int64(m_line, 3, kLongVoucher);
        sqlite3_bind_int64(m_line, 4, Seq);
        run(m_line);
        sqlite3_bind_int64(m_sums, 1, kLongVoucher);
        run(m_sums);
        sqlite3_bind_int64(m_lineCheck, 1, kLongVoucher);
        sqlite3_bind_int64(m_lineCheck, 2, Seq);
        run(m_lineCheck);
        sqlite3_bind_int64(m_sumsCheck, 1, kLongVoucher);
        run(m_sumsCheck);
        run(m_commit);
        sqlite3_bind_int64(m_lines, 1, kLongVoucher);
        run(m_lines);
        sqlite3_bind_int64(m_header, 1, kLongVoucher);
        run(m_header);
    }
    int fare() const { return m_fare; }
    void startFrom(int fare) { m_fare = fare; }

private:
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(app().conn()->handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr)
            != SQLITE_OK)
            std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(app().conn()->handle()));
        m_all.push_back(s);
        return s;
    }
    void run(sqlite3_stmt* s)
    {
        const int cols = sqlite3_column_count(s);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            for (int i = 0; i < cols; ++i)
                m_sink += sqlite3_column_type(s, i) == SQLITE_TEXT ? sqlite3_column_bytes(s, i)
                                                                    : sqlite3_column_int64(s, i);
        if (rc != SQLITE_DONE)
            std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(app().conn()->handle()));
        sqlite3_reset(s);
        benchmark::DoNotOptimize(m_sink);
    }

    std::vector<sqlite3_stmt*> m_all;
    sqlite3_stmt *m_begin, *m_line, *m_sums, *m_lineCheck, *m_sumsCheck, *m_commit, *m_lines, *m_header;
    int m_fare = 1000;
    long long m_sink = 0;
};

void BM_SaveFareCellFloor(benchmark::State& state)
{
    FloorSave save;
    save.startFrom(int(storedFare(FloorSave::Seq).first));
    for (auto _ : state) {
        save();
        state.PauseTiming();
        checkFare("SaveFareCellFloor", FloorSave::Seq, save.fare());
        state.ResumeTiming();
    }
}

// Opening a voucher of 30 lines: its header row and its lines into the grid.
void BM_OpenVoucher30(benchmark::State& state)
{
    World& w = world();
    for (auto _ : state) {
        Recordset rs;
        OpenRecordset(rs, QStringLiteral("SELECT * FROM sale_m WHERE sno = ?"), SqlParams{qint64(kLongVoucher)});
        w.engine.setVoucherNo(long(rs.field(QStringLiteral("sno")).toLongLong()));
        CloseAdoObject(rs);
        w.engine.DispDetail(false);
        benchmark::DoNotOptimize(w.grid.store().maxRows());
    }
    state.counters["rows"] = w.grid.store().maxRows();
}

// The same through the window: DispData shows the header (date, route,
// vehicle and driver boxes by key) and the lines, as the list calls it.
void BM_DispData30(benchmark::State& state)
{
    FSSale_save window;
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.DispData(kLongVoucher);
        QCoreApplication::processEvents();   // and drawn
    }
    state.counters["rows"] = window.spList->store().maxRows();
}

// The program's save and its floor taken in turns; the medians and ratio.
void compare(int rounds)
{
    ProgramSave program(world());
    FloorSave floor;
    floor.startFrom(int(storedFare(FloorSave::Seq).first));
    std::vector<double> programCpu, floorCpu;
    std::vector<long long> programInstr, floorInstr;
    for (int i = 0; i < rounds; ++i) {
        const Times p = timed("save/program", program);
        // Whatever the save left for the event loop (repaints of a hidden
        // grid) is done between the runs, not measured.
        QCoreApplication::processEvents();
        const Times f = timed("save/floor", floor);
        programCpu.push_back(p.cpu);
        floorCpu.push_back(f.cpu);
        programInstr.push_back(p.instructions);
        floorInstr.push_back(f.instructions);
    }
    // Both saves must have stored what they were given.
    checkFare("the program's save", ProgramSave::Row, program.fare());
    BenchCheck::noMessageShown("the program's save", world().base.messages);
    checkFare("the floor's save", FloorSave::Seq, floor.fare());
    const double pc = median(programCpu), fc = median(floorCpu);
    std::printf("save fare cell, 30-line voucher, %d rounds: program %.3f ms cpu, floor %.3f ms cpu,"
                " ratio %.2f\n", rounds, pc, fc, pc / fc);
    const long long pi = median(programInstr), fi = median(floorInstr);
    if (pi > 0 && fi > 0)
        std::printf("instructions: program %lld, floor %lld, ratio %.2f\n", pi, fi, double(pi) / double(fi));
    std::fflush(stdout);
}
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication qapp(argc, argv);
    int rounds = 0;
    QString kept;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--compare") == 0)
            rounds = 9;
        else if (std::strncmp(argv[i], "--compare=", 10) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--db=", 5) == 0)
            kept = QString::fromLocal8Bit(argv[i] + 5);
        else if (std::strncmp(argv[i], "--callgrind-out=", 16) == 0)
            setCallgrindOutFile(QByteArray(argv[i] + 16));
    }
    auto w = std::make_unique<World>(kept);
    g_world = w.get();
    if (rounds > 0) {
        compare(rounds);
        w.reset();
        return 0;
    }
    benchmark::RegisterBenchmark("SaveFareCell", BM_SaveFareCell)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SaveFareCellFloor", BM_SaveFareCellFloor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SaveNewLine", BM_SaveNewLine)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OpenVoucher30", BM_OpenVoucher30)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DispData30", BM_DispData30)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    w.reset();
    return 0;
}
