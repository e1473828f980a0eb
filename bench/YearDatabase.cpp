/*
 * Builds and opens the benchmarks' year database. A build creates the schema, opens the file as
 * the program's connection, writes masters, trip vouchers (through Vouchers) and expense vouchers
 * in one transaction through kept statements, then runs ANALYZE. Every value follows from a
 * voucher or line number, so a header's sums match its lines without reading anything back.
 */
#include "YearDatabase.h"

#include "BenchChecks.h"
#include "core/AppContext.h"
#include "core/db/DataAccess.h"
#include "core/db/DatabaseCreator.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>

namespace YearDatabase {
namespace {
// 365 days of 2026 times 20 gives the 7,300 expense vouchers.
constexpr int kExpensesPerDay = 20;

int tickets(int sno, int s) { return 1 + (sno + s) % 5; }
int cashOf(int sno, int s) { return (sno + s) % 7 == 0 ? 500 : 0; }

void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("building the benchmark's year, %s: %s", sql, error);
}

void openOrFail(const QString& path)
{
    if (!OpenDB(path, QString()))
        qFatal("opening %s failed", qPrintable(path));
}

void build(const QString& path)
{
    // The raw handle taken after the open lets the kept statements write on the program's own
    // connection.
    DatabaseCreator::create(path, QStringLiteral(TESSARA_SCHEMA_DIR_DEFAULT "/schema.sql"));
    openOrFail(path);
    sqlite3* db = app().conn()->handle();
    exec(db, "BEGIN");
    {
        KeptInsert driver(db, "INSERT INTO driver (code, name) VALUES (?, ?)");
        for (int i = 1; i <= 80; ++i)
            driver.text(1, code("D", i, 3)).text(2, "기사" + QByteArray::number(i)).run();
        KeptInsert car(db, "INSERT INTO car (code, carno) VALUES (?, ?)");
        for (int i = 1; i <= 60; ++i)
            car.text(1, QByteArray::number(1000 + i)).text(2, "서울70사" + QByteArray::number(1000 + i)).run();
        KeptInsert station(db, "INSERT INTO station (code, stname) VALUES (?, ?)");
        for (int i = 1; i <= 40; ++i)
            station.text(1, code("S", i, 3)).text(2, "정류장" + QByteArray::number(i)).run();
        KeptInsert course(db, "INSERT INTO course_m (sn, code1, code2, code3, csname) VALUES (?, ?, ?, ?, ?)");
        // Ten code1 groups of three routes: i = 7 gives code1 3, code2 2, code3 "03-2".
        for (int i = 0; i < 30; ++i)
            course.number(1, i + 1).number(2, i / 3 + 1).number(3, i % 3 + 1)
                .text(4, code("", i / 3 + 1, 2) + '-' + QByteArray::number(i % 3 + 1))
                .text(5, "노선 " + QByteArray::number(i + 1)).run();

        Vouchers vouchers(db);
        const QDate first(2026, 1, 1);
        for (int sno = 1; sno <= kVouchers; ++sno) {
            // Vouchers are spread evenly over the year: sno 1 falls on January 1, sno 250,000 on
            // day 249,999 * 365 / 250,000 = 364, December 31.
            vouchers.header(sno, first.addDays(qint64(sno - 1) * 365 / kVouchers)
                                     .toString(Qt::ISODate).toLatin1());
            vouchers.lines(sno);
        }

        KeptInsert expense(db, "INSERT INTO expense_m (sno, writer, dealdate) VALUES (?, '01', ?)");
        KeptInsert expenseLine(db, "INSERT INTO expense_d (mno, seq, cacode, dvcode, csno, total)"
                                   " VALUES (?, ?, ?, ?, ?, ?)");
        int eno = 0;
        for (QDate d = first; d.year() == 2026; d = d.addDays(1)) {
            for (int e = 0; e < kExpensesPerDay; ++e) {
                ++eno;
                expense.number(1, eno).text(2, d.toString(Qt::ISODate).toLatin1()).run();
                for (int s = 1; s <= 3; ++s)
                    expenseLine.number(1, eno).number(2, s).text(3, QByteArray::number(1001 + (eno + s) % 60))
                        .text(4, code("D", eno % 80 + 1, 3)).number(5, eno % 30 + 1)
                        .number(6, 2000 + 100 * s).run();
            }
        }
    }
    exec(db, "COMMIT");
    // Runs after the commit, so the planner's statistics cover the finished data.
    exec(db, "ANALYZE");
}
}

QString file()
{
    const QByteArray env = qgetenv("TESSARA_BENCH_YEAR_DB");
    return env.isEmpty() ? QStringLiteral("/tmp/tessara_bench_year.db") : QString::fromLocal8Bit(env);
}

void open()
{
    const QString path = file();
    QElapsedTimer took;
    took.start();
    // Only a build checks the voucher count and the summary against the lines; an existing file is
    // just opened.
    if (!QFile::exists(path)) {
        build(path);
        qInfo("Building the year's database: %.1f s", double(took.elapsed()) / 1000);
        BenchCheck::value("the year's vouchers", QStringLiteral("SELECT COUNT(*) FROM sale_m"), kVouchers);
        BenchCheck::summaryMatchesLines("the year's database");
    } else {
        openOrFail(path);
        qInfo("Opening the year's database: %lld ms", qint64(took.elapsed()));
    }
    // Checked on both paths: anything but 250,000 * 10 = 2,500,000 lines ends the run.
    const qint64 lines = GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM sale_d")).toLongLong();
    if (lines != qint64(kVouchers) * kLinesPerVoucher)
        qFatal("%s holds %lld lines, not the benchmark's year: remove it to build it anew",
               qPrintable(path), lines);
}

QByteArray code(const char* prefix, int n, int width)
{
    // code("D", 7, 3) gives "D007"; a number wider than width is kept whole.
    return prefix + QByteArray::number(n).rightJustified(width, '0');
}

Vouchers::Vouchers(sqlite3* db)
    : m_header(db, "INSERT INTO sale_m (sno, writer, dealdate, csno, cacode, dvcode, totkm,"
                   " sumqnt, sumsubtot, sumcash, sumtotal) VALUES (?, '01', ?, ?, ?, ?, 42, ?, ?, ?, ?)"),
      m_line(db, "INSERT INTO sale_d (mno, seq, stcode, stime, price, qnt, subtot, cash, total)"
                 " VALUES (?, ?, ?, ?, 1500, ?, ?, ?, ?)")
{
}

void Vouchers::header(int sno, const QByteArray& day)
{
    // The sums are computed with the same tickets and cashOf calls lines makes, in the same order
    // of lines.
    qint64 qnt = 0, subtot = 0, cash = 0;
    for (int s = 0; s < kLinesPerVoucher; ++s) {
        qnt += tickets(sno, s);
        subtot += tickets(sno, s) * 1500;
        cash += cashOf(sno, s);
    }
    // Route sno % 30 + 1, vehicle 1001 + sno % 60, driver sno % 80 + 1; sumtotal is subtot plus
    // cash.
    m_header.number(1, sno).text(2, day).number(3, sno % 30 + 1)
        .text(4, QByteArray::number(1001 + sno % 60)).text(5, code("D", sno % 80 + 1, 3))
        .number(6, qnt).number(7, subtot).number(8, cash).number(9, subtot + cash).run();
}

void Vouchers::lines(int sno)
{
    // A route's lines stop at its own ten stops.
    const int route = sno % 30;
    for (int s = 0; s < kLinesPerVoucher; ++s)
        m_line.number(1, sno).number(2, s + 1).text(3, code("S", (route * 3 + s) % 40 + 1, 3))
            .text(4, code("", 6 + s, 2) + ':' + code("", sno % 60, 2))
            .number(5, tickets(sno, s)).number(6, tickets(sno, s) * 1500).number(7, cashOf(sno, s))
            .number(8, tickets(sno, s) * 1500 + cashOf(sno, s)).run();
}
}
