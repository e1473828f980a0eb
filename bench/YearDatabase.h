#pragma once

#include "KeptInsert.h"

#include <QByteArray>
#include <QString>

// The benchmarks' year: a busy office's 2026 with 250,000 trip vouchers of
// ten lines each (2,500,000 lines), 60 vehicles, 80 drivers, 30 routes of ten
// stops each over 40 stops, and 7,300 expense vouchers of three lines.
// Building it takes a while, so it is kept in a file under /tmp
// (TESSARA_BENCH_YEAR_DB to put it elsewhere) and reused by later runs; one
// made before the day summary, or with an older one, gets it at open.
namespace YearDatabase {

constexpr int kVouchers = 250000;
constexpr int kLinesPerVoucher = 10;

QString file();

// Opens the year's database as the program's connection, building it first
// when its file does not exist; prints how long the build or the open took.
// Ends the run when the file holds something else, or its day summary differs
// from its lines after a build.
void open();

// A code of a master record: prefix and n, n zero-filled to width.
QByteArray code(const char* prefix, int n, int width);

// The year's trip vouchers as its build writes them, each statement kept:
// a voucher's header with its sums, and its lines. A voucher's route, vehicle,
// driver and lines follow from its number.
class Vouchers {
public:
    explicit Vouchers(sqlite3* db);
    void header(int sno, const QByteArray& day);
    void lines(int sno);

private:
    KeptInsert m_header;
    KeptInsert m_line;
};
}
