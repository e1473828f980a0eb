// Saving one cell of a trip-voucher line and opening a voucher, on a local
// database holding a year of a busy office (250,000 vouchers, 2,500,000
// lines): the engine from edit end to statements done (sums included), side
// by side with the same statements run bare through SQLite.
#include "BenchWorld.h"
#include "core/db/DataAccess.h"
#include "core/db/DatabaseCreator.h"
#include "gridservices/entrygrid/EntryGrid.h"
#include "platform/grid/GridView.h"
#include "vouchers/trip/FSSale_save.h"
#include "vouchers/trip/TripLineEngine.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {
constexpr int kVouchers = 250000;
constexpr int kLines = 10;
constexpr long kBusyVoucher = 123457;   // a voucher of kLines lines
constexpr long kLongVoucher = kVouchers + 1;   // a voucher of 30 lines

struct Header : TripVoucherHeader {
    QString routeKey() const override { return QStringLiteral("1"); }
    QString carKey() const override { return QStringLiteral("0001"); }
    QString driverKey() const override { return QStringLiteral("D001"); }
    QString dealDate() const override { return QStringLiteral("2026-06-01"); }
};

struct World {
    BenchWorld base;
    QString file = base.dir.filePath("dbMain.db");
    GridView view;
    EntryGrid grid{view};
    Header header;
    TripLineEngine engine{grid, header};

    World()
    {
        DatabaseCreator::create(file, QStringLiteral(TESSARA_SCHEMA_DIR_DEFAULT "/schema.sql"));
        OpenDB(file, QString());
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
        engine.designGrid();
        engine.setStopLookup([](const QString& w, QString& code) {
            code = w;
            return QStringLiteral("정류장");
        });
    }
};

World* g_world = nullptr;   // lives inside the application object's life

World& world()
{
    return *g_world;
}

// The fare cell of a saved line: UPDATE of the line, the header's sums
// recomputed from the lines.
void BM_SaveFareCell(benchmark::State& state)
{
    World& w = world();
    w.engine.setVoucherNo(kBusyVoucher);
    w.engine.DispDetail(false);
    int fare = 1000;
    for (auto _ : state) {
        fare = fare == 1000 ? 1100 : 1000;
        w.grid.commitCell(TripCol::Price, 5, QString::number(fare));
    }
}

// The stop cell of the entry row: the stop's time read from the route, the
// line inserted with the next line number, its values added to the sums.
void BM_SaveNewLine(benchmark::State& state)
{
    World& w = world();
    w.engine.setVoucherNo(kBusyVoucher);
    w.engine.DispDetail(false);
    for (auto _ : state) {
        const int row = w.grid.entryRow();
        w.grid.commitCell(TripCol::Stop, row, QStringLiteral("S007"));
        state.PauseTiming();
        if (row > 20) {   // keep the voucher near its size
            app().conn()->exec(QStringLiteral("DELETE FROM sale_d WHERE mno = ? AND seq > ?"),
                               {qint64(kBusyVoucher), qint64(kLines)});
            TripVoucherData::RecalcMasterSum(kBusyVoucher);
            w.engine.DispDetail(false);
        }
        state.ResumeTiming();
    }
}

// The statements of BM_SaveFareCell, prepared once and run bare.
void BM_SaveFareCellBare(benchmark::State& state)
{
    sqlite3* db = app().conn()->handle();
    sqlite3_stmt *upd = nullptr, *sum = nullptr, *hdr = nullptr;
    sqlite3_prepare_v2(db, "UPDATE sale_d SET price = ?, subtot = ?, total = ? WHERE mno = ? AND seq = ?",
                       -1, &upd, nullptr);
    sqlite3_prepare_v2(db, "SELECT SUM(qnt), SUM(subtot), SUM(cash), SUM(total) FROM sale_d WHERE mno = ?",
                       -1, &sum, nullptr);
    sqlite3_prepare_v2(db, "UPDATE sale_m SET sumqnt = ?, sumsubtot = ?, sumcash = ?, sumtotal = ? WHERE sno = ?",
                       -1, &hdr, nullptr);
    int fare = 1000;
    for (auto _ : state) {
        fare = fare == 1000 ? 1100 : 1000;
        sqlite3_bind_int64(upd, 1, fare);
        sqlite3_bind_int64(upd, 2, fare * 3);
        sqlite3_bind_int64(upd, 3, fare * 3);
        sqlite3_bind_int64(upd, 4, kBusyVoucher);
        sqlite3_bind_int64(upd, 5, 5);
        sqlite3_step(upd);
        sqlite3_reset(upd);
        sqlite3_bind_int64(sum, 1, kBusyVoucher);
        sqlite3_step(sum);
        sqlite3_int64 v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = sqlite3_column_int64(sum, i);
        sqlite3_reset(sum);
        for (int i = 0; i < 4; ++i)
            sqlite3_bind_int64(hdr, i + 1, v[i]);
        sqlite3_bind_int64(hdr, 5, kBusyVoucher);
        sqlite3_step(hdr);
        sqlite3_reset(hdr);
    }
    sqlite3_finalize(upd);
    sqlite3_finalize(sum);
    sqlite3_finalize(hdr);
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
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication qapp(argc, argv);
    auto w = std::make_unique<World>();
    g_world = w.get();
    benchmark::RegisterBenchmark("SaveFareCell", BM_SaveFareCell)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SaveFareCellBare", BM_SaveFareCellBare)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SaveNewLine", BM_SaveNewLine)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OpenVoucher30", BM_OpenVoucher30)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DispData30", BM_DispData30)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    w.reset();
    return 0;
}
