#include "support/TestApp.h"

#include "GoldenGrid.h"
#include "ReportTestSupport.h"

#include "core/db/DataAccess.h"
#include "reports/engine/ReportEngine.h"
#include "reports/frame/ReportCatalog.h"

#include <QTest>

#include <algorithm>

using namespace report;

Q_DECLARE_METATYPE(report::FilterBoxValue)

// The management reports by vehicle, driver, day and month against the
// fixture's July and August 2025: positions, net income, same-name drivers,
// filters, print headers and an empty period.
class TestManagementReports : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<TestApp>();
        QVERIFY(m_app->openMainDb());
        loadMonthlyManagementFixture();
    }
    void cleanup() { m_app.reset(); }

    void positionsWithinMonth_data();
    void positionsWithinMonth();
    void rankingCountsEveryIncomeAndExpense();
    void netIncomeColumn_data();
    void netIncomeColumn();
    void missingRouteExpenseMeetsItsTrip_data();
    void missingRouteExpenseMeetsItsTrip();
    void sameNameDriversMerge();
    void rangeFilters_data();
    void rangeFilters();
    void printHeader_data();
    void printHeader();
    void emptyPeriod_data();
    void emptyPeriod();

private:
    GridStore& run(const QString& name, const ReportInputs& in);
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<GridStore> m_grid;
};

namespace {
const QStringList kReports{"FR31100", "FR31105", "FR31110", "FR31115", "FR31120",
                           "FR31135", "FR31200", "FR31205", "FR31420"};

ReportInputs julyAndAugust()
{
    ReportInputs in;
    in.dateFrom = "2025-07-01";
    in.dateTo = "2025-08-31";
    return in;
}

double amountOf(const GridStore& g, int col, int row)
{
    return g.text(col, row).toDouble();
}
}

GridStore& TestManagementReports::run(const QString& name, const ReportInputs& in)
{
    const ReportDefinition* def = FindReportDefinition(name);
    if (!def)
        qFatal("no report definition %s", qPrintable(name));
    m_grid = runReportGrid(*def, in);
    return *m_grid;
}

void TestManagementReports::positionsWithinMonth_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("FR31115") << QString("FR31115");
    QTest::newRow("FR31205") << QString("FR31205");
}

// Within each month the data rows carry the positions 1, 2, ... down the
// rows and their net income does not rise; subtotal and total rows carry no
// position. Nothing here depends on the order between equal amounts.
void TestManagementReports::positionsWithinMonth()
{
    QFETCH(QString, name);
    const RankingColumns c = rankingColumns(name);
    const GridStore& g = run(name, julyAndAugust());
    QString month;
    int expected = 0;
    double previous = 0;
    int months = 0;
    for (int r = 1; r <= g.maxRows(); ++r) {
        const bool data = g.cellTag(0, r).isEmpty() && r < g.maxRows();
        if (!data) {
            QCOMPARE(g.text(c.position, r), QString());
            continue;
        }
        if (g.text(c.month, r) != month) {
            month = g.text(c.month, r);
            expected = 0;
            ++months;
        } else {
            QVERIFY2(amountOf(g, c.net, r) <= previous, qPrintable(QString::number(r)));
        }
        ++expected;
        previous = amountOf(g, c.net, r);
        QCOMPARE(g.text(c.position, r), QString::number(expected));
    }
    QCOMPARE(months, 2);
}

// Every trip voucher and every expense line of the period counts in the
// rankings, missing or empty drivers and expense without trips included:
// the net total is the income less the expense, in every month too.
void TestManagementReports::rankingCountsEveryIncomeAndExpense()
{
    const SqlParams period{QString("2025-07-01"), QString("2025-08-31")};
    const double income =
        GetSQLValue("SELECT SUM(sumtotal) FROM sale_m WHERE dealdate BETWEEN ? AND ?", period)
            .toDouble();
    const double expense =
        GetSQLValue("SELECT SUM(d.total) FROM expense_m AS m, expense_d AS d"
                    " WHERE m.sno = d.mno AND m.dealdate BETWEEN ? AND ?",
                    period)
            .toDouble();
    QCOMPARE(income - expense, 44200.0);
    for (const QString& name : {QString("FR31115"), QString("FR31205")}) {
        const RankingColumns c = rankingColumns(name);
        const GridStore& g = run(name, julyAndAugust());
        QCOMPARE(amountOf(g, c.net, g.maxRows()), income - expense);
        double monthSum = 0;
        for (int r = 1; r < g.maxRows(); ++r) {
            if (g.cellTag(0, r).isEmpty()) {
                monthSum += amountOf(g, c.net, r);
            } else {
                QCOMPARE(amountOf(g, c.net, r), monthSum);
                monthSum = 0;
            }
        }
    }
}

void TestManagementReports::netIncomeColumn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("totalCol");
    QTest::newRow("FR31100") << QString("FR31100") << 6;
    QTest::newRow("FR31420") << QString("FR31420") << 4;
}

// The net income is the total income less the expense on every row,
// subtotal and total; the total's expense is what the keys matched, the
// expense without income left out.
void TestManagementReports::netIncomeColumn()
{
    QFETCH(QString, name);
    QFETCH(int, totalCol);
    const GridStore& g = run(name, julyAndAugust());
    QVERIFY(g.maxRows() > 2);
    for (int r = 1; r <= g.maxRows(); ++r)
        QCOMPARE(amountOf(g, totalCol + 2, r),
                 amountOf(g, totalCol, r) - amountOf(g, totalCol + 1, r));
}

void TestManagementReports::missingRouteExpenseMeetsItsTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("dateCol");
    QTest::addColumn<int>("expenseCol");
    QTest::newRow("FR31100") << QString("FR31100") << 2 << 7;
    QTest::newRow("FR21140") << QString("FR21140") << 3 << 9;
}

// Voucher 1911 (1001, 2025-08-05) names route 1999, which does not exist.
// Its vehicle's expense of that day and missing route is its expense; one
// of a missing route on a day without such a trip stays out.
void TestManagementReports::missingRouteExpenseMeetsItsTrip()
{
    QFETCH(QString, name);
    QFETCH(int, dateCol);
    QFETCH(int, expenseCol);
    QVERIFY(ExecSQL("INSERT INTO expense_m (sno, writer, dealdate) VALUES"
                    " (1950, '01', '2025-08-05'), (1951, '01', '2025-08-04')") > 0);
    QVERIFY(ExecSQL("INSERT INTO expense_d (mno, seq, cacode, dvcode, csno, total) VALUES"
                    " (1950, 1, '1001', 'M13', 1999, 250), (1950, 2, '1002', 'M13', 1999, 40),"
                    " (1951, 1, '1001', 'M11', 1998, 60)") > 0);
    const GridStore& g = run(name, julyAndAugust());
    double missingRouteRow = -1;
    for (int r = 1; r <= g.maxRows(); ++r)
        if (g.text(dateCol, r) == u"2025-08-05" && g.text(dateCol + 1, r).isEmpty())
            missingRouteRow = amountOf(g, expenseCol, r);
    QCOMPARE(missingRouteRow, 250.0);
    const double total = amountOf(g, expenseCol, g.maxRows());
    // Without the new lines the total is 250 less: the 40 and 60 show nowhere.
    ExecSQL("DELETE FROM expense_d WHERE mno IN (1950, 1951)");
    const GridStore& before = run(name, julyAndAugust());
    QCOMPARE(amountOf(before, expenseCol, before.maxRows()) + 250, total);
}

// Drivers group by name: codes next to each other in the order share one
// merged name cell and one subtotal, codes apart stay two groups.
void TestManagementReports::sameNameDriversMerge()
{
    const GridStore& g = run("FR31200", julyAndAugust());
    QCOMPARE(g.text(1, 3), QString("김철수"));
    QCOMPARE(g.mergeRange(1, 3), qMakePair(3, 5));
    QCOMPARE(g.cellTag(0, 5), kSubTotalTag);
    // 박민수 M11 (rows 8-10), 최영수 M12 (11-12), 박민수 M13 (13-15).
    QCOMPARE(g.mergeRange(1, 8), qMakePair(8, 10));
    QCOMPARE(g.mergeRange(1, 13), qMakePair(13, 15));

    // In the rankings the two 박민수 codes fall into one row of the month.
    const GridStore& r = run("FR31205", julyAndAugust());
    int rows = 0;
    for (int row = 1; row < r.maxRows(); ++row)
        if (r.text(1, row) == u"2025-07" && r.text(3, row) == u"박민수")
            ++rows;
    QCOMPARE(rows, 1);
}

void TestManagementReports::rangeFilters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<FilterBoxValue>("start");
    QTest::addColumn<FilterBoxValue>("end");
    QTest::addColumn<QStringList>("rows");   // the data rows' key columns, joined by '|'
    const FilterBoxValue none;
    const FilterBoxValue car1002{"1002", "서울70사1002"};
    QTest::newRow("FR31110 start only")
        << "FR31110" << "ufCar" << car1002 << none << QStringList{"1002", "1003"};
    QTest::newRow("FR31110 end only")
        << "FR31110" << "ufCar" << none << car1002 << QStringList{"1001", "1002"};
    QTest::newRow("FR31110 unresolved name")
        << "FR31110" << "ufCar" << FilterBoxValue{"", "서울"} << none
        << QStringList{"1001", "1002", "1003"};
    // The expense of 1002 is matched under its own vehicle within the range.
    QTest::newRow("FR31100 vehicles 1002 to 1003")
        << "FR31100" << "ufCar" << FilterBoxValue{"1002", "서울70사1002"}
        << FilterBoxValue{"1003", "서울70사1003"}
        << QStringList{"1002|2025-07-01|12|10,000|200|10,200|1,500|8,700",
                       "1002|2025-07-03|03|1,000|0|1,000|0|1,000",
                       "1003|2025-07-02|03|3,000|0|3,000|4,000|-1,000",
                       "1003|2025-07-03|12|7,000|0|7,000|0|7,000"};
    QTest::newRow("FR31135 both")
        << "FR31135" << "ufCar" << car1002 << car1002 << QStringList{"2025-07|1002"};
    QTest::newRow("FR31200 drivers M11 to M13")
        << "FR31200" << "ufDriv" << FilterBoxValue{"M11", "박민수"}
        << FilterBoxValue{"M13", "박민수"}
        << QStringList{"박민수|2025-07-02", "박민수|2025-08-04", "최영수|2025-07-03",
                       "박민수|2025-07-03", "박민수|2025-08-05"};
    // Expense lines are limited by their own vehicle: 1004 has expense alone,
    // and 1001's expense does not reach the list.
    QTest::newRow("FR31115 vehicles 1003 to 1004")
        << "FR31115" << "ufCar" << FilterBoxValue{"1003", "서울70사1003"}
        << FilterBoxValue{"1004", "서울70사1004"}
        << QStringList{"2025-07|1|1003|최영수|6,100", "2025-07|2|1003|박민수|-1,000",
                       "2025-08|1|1004|최영수|-700"};
    QTest::newRow("FR31205 drivers M11 to M13")
        << "FR31205" << "ufDriv" << FilterBoxValue{"M11", "박민수"}
        << FilterBoxValue{"M13", "박민수"}
        << QStringList{"2025-07|1|최영수|6,100", "2025-07|2|박민수|1,100",
                       "2025-08|1|박민수|8,000", "2025-08|2|최영수|-700"};
}

void TestManagementReports::rangeFilters()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(FilterBoxValue, start);
    QFETCH(FilterBoxValue, end);
    QFETCH(QStringList, rows);
    ReportInputs in = julyAndAugust();
    in.set(filter, start, end);
    const GridStore& g = run(name, in);
    const int keyCols = rows.first().count(u'|') + 1;
    QStringList actual;
    for (int r = 1; r < g.maxRows(); ++r) {
        if (!g.cellTag(0, r).isEmpty())
            continue;
        QStringList cells;
        for (int c = 1; c <= keyCols; ++c)
            cells << g.displayText(c, r);
        actual << cells.join(u'|');
    }
    QCOMPARE(actual, rows);
}

void TestManagementReports::printHeader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<FilterBoxValue>("start");
    QTest::addColumn<FilterBoxValue>("end");
    QTest::addColumn<QString>("header");
    const FilterBoxValue none;
    const FilterBoxValue car1002{"1002", "서울70사1002"};
    const FilterBoxValue m13{"M13", "박민수"};
    const QString period = "( 기간: 2025-07-01 ~ 2025-08-31";
    QTest::newRow("FR31105 both empty") << "FR31105" << none << none << period + ", 차량: 전체 )";
    QTest::newRow("FR31105 start only")
        << "FR31105" << car1002 << none << period + ", 차량: 서울70사1002 ~  )";
    // An unresolved name is printed as typed, though it filters nothing.
    QTest::newRow("FR31120 unresolved end")
        << "FR31120" << none << FilterBoxValue{"", "서울"} << period + ", 차량:  ~ 서울 )";
    QTest::newRow("FR31100 both empty") << "FR31100" << none << none << period + ", 차량: 전체 )";
    QTest::newRow("FR31115 both")
        << "FR31115" << car1002 << FilterBoxValue{"1003", "서울70사1003"}
        << period + ", 차량: 서울70사1002 ~ 서울70사1003 )";
    QTest::newRow("FR31200 end only") << "FR31200" << none << m13 << period + ", 기사:   ~ M13 박민수 )";
    QTest::newRow("FR31205 both empty") << "FR31205" << none << none << period + ", 기사: 전체 )";
    QTest::newRow("FR31205 both")
        << "FR31205" << FilterBoxValue{"D01", "김철수"} << m13
        << period + ", 기사: D01 김철수 ~ M13 박민수 )";
    QTest::newRow("FR31420 prints the period only") << "FR31420" << none << none << period + " )";
}

void TestManagementReports::printHeader()
{
    QFETCH(QString, name);
    QFETCH(FilterBoxValue, start);
    QFETCH(FilterBoxValue, end);
    QFETCH(QString, header);
    const ReportDefinition& def = *FindReportDefinition(name);
    ReportInputs in = julyAndAugust();
    if (!def.filters.isEmpty())
        in.set(def.filters.first().name, start, end);
    QCOMPARE(PrintCentreHeader(def, in), header);
}

void TestManagementReports::emptyPeriod_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& n : kReports)
        QTest::newRow(qPrintable(n)) << n;
}

// A period without vouchers: no row, no total row, no message.
void TestManagementReports::emptyPeriod()
{
    QFETCH(QString, name);
    ReportInputs in;
    in.dateFrom = "2025-09-01";
    in.dateTo = "2025-09-30";
    const ReportDefinition& def = *FindReportDefinition(name);
    GridStore g;
    SetupReportGrid(def, g);
    QCOMPARE(RunReport(def, in, g), 0L);
    QCOMPARE(g.maxRows(), 0);
    QCOMPARE(m_app->messages().count(), 0);
}

QTEST_MAIN(TestManagementReports)
#include "test_netincomereports.moc"
