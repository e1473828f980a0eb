#include "support/TestApp.h"

#include "ReportTestSupport.h"

#include "gridservices/GridTotals.h"
#include "reports/engine/KeyedAmountFill.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportStatement.h"
#include "reports/status/ExpenseReports.h"
#include "reports/status/TripGroupReports.h"
#include "reports/status/VehicleCourseReport.h"

#include <QTest>

using namespace report;

// The voucher status reports by stop, route and course, the vehicle-course
// income and expense report and the three expense reports against the
// fixture: their filters, print headers and the keyed expense lookup.
class TestStatusReports : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(startWithReportFixture(m_app));
        loadStatusFixture();
    }
    void cleanup() { m_app.reset(); }

    void rangeFilters_data();
    void rangeFilters();
    void printHeader_data();
    void printHeader();
    void keyedAmounts();
    void expenseStatementFails();
    void noIncomeRunsNoExpenseStatement();
    void noExpenseInPeriod();
    void mergesStayInsideTheVehicle();

private:
    GridStore& run(const ReportDefinition& def, const ReportInputs& in);
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<GridStore> m_grid;
};

namespace {
const ReportDefinition& definition(const QString& name)
{
    static const QHash<QString, const ReportDefinition*> all{
        {"FR21120", &FR21120Definition()}, {"FR21110", &FR21110Definition()},
        {"FR21115", &FR21115Definition()}, {"FR21140", &FR21140Definition()},
        {"FR22100", &FR22100Definition()}, {"FR22105", &FR22105Definition()},
        {"FR22110", &FR22110Definition()}};
    return *all.value(name);
}

ReportInputs period(const QString& from, const QString& to)
{
    ReportInputs in;
    in.dateFrom = from;
    in.dateTo = to;
    return in;
}

ReportInputs december() { return period("2026-12-01", "2026-12-31"); }
ReportInputs february() { return period("2027-02-01", "2027-02-28"); }

// The texts of one column over the data rows (not subtotal or total rows).
QStringList dataColumn(const GridStore& g, int col)
{
    QStringList texts;
    for (int r = 1; r < g.maxRows(); ++r)
        if (g.cellTag(0, r) != kSubTotalTag)
            texts << g.displayText(col, r);
    return texts;
}
}

GridStore& TestStatusReports::run(const ReportDefinition& def, const ReportInputs& in)
{
    m_grid = runReportGrid(def, in);
    return *m_grid;
}

// Each bound by itself, from its own box; codes bound as values (a quote in
// a code is just a character); course numbers read from the typed text.
void TestStatusReports::rangeFilters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ReportInputs>("inputs");
    QTest::addColumn<int>("col");
    QTest::addColumn<QStringList>("shown");
    auto with = [](ReportInputs in, const QString& filter, const QString& from, const QString& to) {
        in.set(filter, {from, from}, {to, to});
        return in;
    };
    QTest::newRow("FR21120 stops from S02")
        << "FR21120" << with(december(), "ufStop", "S02", "") << 1
        << QStringList{"S02", "S02", "S02", "S03", "S03"};
    QTest::newRow("FR21120 unresolved name adds no bound")
        << "FR21120" << [] {
               ReportInputs in = december();
               in.set("ufStop", {"", "시청"}, {"", ""});
               return in;
           }() << 1
        << QStringList{"", "S01", "S01", "S02", "S02", "S02", "S03", "S03"};
    // As text, 01-10 sorts before 01-2.
    QTest::newRow("FR21110 routes from 01-10")
        << "FR21110" << with(december(), "ufRute", "01-10", "") << 2
        << QStringList{"01-10", "01-2"};
    QTest::newRow("FR21115 course 7 only")
        << "FR21115" << with(february(), "htCos", "7", "7") << 1
        << QStringList{"07", "07", "07"};
    QTest::newRow("FR21115 1a bounds at 1")
        << "FR21115" << with(february(), "htCos", "1a", "8") << 1
        << QStringList{"07", "07", "07"};
    for (const char* start : {"0", "", "a1"})
        QTest::newRow(qPrintable(QString("FR21115 start '%1' adds no bound").arg(start)))
            << "FR21115" << with(february(), "htCos", start, "") << 1
            << QStringList{"07", "07", "07", "12"};
    QTest::newRow("FR21140 a quote in the vehicle code")
        << "FR21140" << with(february(), "ufCar", "10'7", "10'7") << 9
        << QStringList{"800"};
    QTest::newRow("FR21140 range limits income and expense")
        << "FR21140" << with(december(), "ufCar", "1002", "1002") << 9
        << QStringList{"1,500", "2,500"};
    // The line's own vehicle: voucher 2 keeps only its 1002 line.
    QTest::newRow("FR22100 lines of one vehicle")
        << "FR22100" << with(december(), "ufCar", "1002", "1002") << 10
        << QStringList{"1,500", "600", "2,500"};
    QTest::newRow("FR22110 start vehicle only")
        << "FR22110" << with(december(), "ufCar", "1002", "") << 1
        << QStringList{"1002", "1002", "1002", "1003", "1003"};
    QTest::newRow("FR22110 quote")
        << "FR22110" << with(february(), "ufCar", "10'7", "10'7") << 3
        << QStringList{"800"};
}

void TestStatusReports::rangeFilters()
{
    QFETCH(QString, name);
    QFETCH(ReportInputs, inputs);
    QFETCH(int, col);
    QFETCH(QStringList, shown);
    const GridStore& g = run(definition(name), inputs);
    QCOMPARE(dataColumn(g, col), shown);
    QCOMPARE(m_app->messages().count(), 0);
}

void TestStatusReports::printHeader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<FilterBoxValue>("start");
    QTest::addColumn<FilterBoxValue>("end");
    QTest::addColumn<QString>("header");
    const FilterBoxValue none;
    const QString p = "( 기간: 2026-12-01 ~ 2026-12-31";
    QTest::newRow("FR21120 all") << "FR21120" << none << none << p + ", 정류장: 전체 )";
    QTest::newRow("FR21120 unresolved") << "FR21120" << FilterBoxValue{"", "시청"} << none
                                        << p + ", 정류장: 전체 )";
    QTest::newRow("FR21120 range")
        << "FR21120" << FilterBoxValue{"S01", "터미널"} << FilterBoxValue{"S02", "시청"}
        << p + ", 정류장: S01 터미널 ~ S02 시청 )";
    QTest::newRow("FR21110 start only") << "FR21110" << FilterBoxValue{"01-1", "시내순환"} << none
                                        << p + ", 노선: 01-1 시내순환 ~   )";
    QTest::newRow("FR21115 typed texts") << "FR21115" << FilterBoxValue{"0", "0"} << none
                                         << p + ", 코스: 0 ~  )";
    QTest::newRow("FR21115 all") << "FR21115" << none << none << p + ", 코스: 전체 )";
    QTest::newRow("FR21140 texts only")
        << "FR21140" << FilterBoxValue{"1001", "서울70사1001"} << none
        << p + ", 차량: 서울70사1001 ~  )";
    QTest::newRow("FR21140 all") << "FR21140" << none << none << p + ", 차량: 전체 )";
    QTest::newRow("FR22100 period only") << "FR22100" << FilterBoxValue{"1001", "서울70사1001"}
                                         << none << p + " )";
    QTest::newRow("FR22105 period only") << "FR22105" << none << none << p + " )";
    QTest::newRow("FR22110 unresolved text prints")
        << "FR22110" << FilterBoxValue{"", "서울"} << none << p + ", 차량: 서울 ~  )";
    QTest::newRow("FR22110 all") << "FR22110" << none << none << p + ", 차량: 전체 )";
}

void TestStatusReports::printHeader()
{
    QFETCH(QString, name);
    QFETCH(FilterBoxValue, start);
    QFETCH(FilterBoxValue, end);
    QFETCH(QString, header);
    const ReportDefinition& def = definition(name);
    ReportInputs in = december();
    for (const FilterDef& f : def.filters)
        in.set(f.name, start, end);
    QCOMPARE(PrintCentreHeader(def, in), header);
}

// The lookup matches whole values: no criterion text is built, so a quote
// or a LIKE character matches itself alone; texts compare case-blind as the
// database does; an amount is given once.
void TestStatusReports::keyedAmounts()
{
    QueryResult r = app().conn()->query(
        "SELECT 'A''1' AS cacode, '2026-12-01' AS dealdate, 7 AS code1, 100 AS total"
        " UNION ALL SELECT 'A%', '2026-12-01', 7, 50"
        " UNION ALL SELECT 'B', '2026-12-01', NULL, 30");
    KeyedAmounts amounts(r, {"cacode", "dealdate", "code1"}, "total");
    QCOMPARE(amounts.takeOnce({"a%", "2026-12-01", "7"}), 50.0);
    QCOMPARE(amounts.takeOnce({"a'1", "2026-12-01", "7"}), 100.0);
    QCOMPARE(amounts.takeOnce({"a'1", "2026-12-01", "7"}), 0.0);
    QCOMPARE(amounts.takeOnce({"A'", "2026-12-01", "7"}), 0.0);
    QCOMPARE(amounts.takeOnce({}), 0.0);   // a key with a Null part

    // An income row's key read from its own result: a number part by value.
    QueryResult income = app().conn()->query("SELECT 'A%' AS cacode, '2026-12-01' AS dealdate, 7.0 AS code1");
    const QList<int> fields = KeyedAmounts::fieldIndexes(income, {"cacode", "dealdate", "code1"});
    QCOMPARE(KeyedAmounts::keyOf(income, fields, 0), (QStringList{"a%", "2026-12-01", "7"}));
}

// After a failed expense statement (its error shown once by the data layer)
// the income rows stay with 0 as expense and their income as net.
void TestStatusReports::expenseStatementFails()
{
    ReportDefinition def = FR21140Definition();
    def.secondStatement = "SELECT nothing FROM nowhere WHERE 1 = 1{period m.dealdate}";
    const GridStore& g = run(def, december());
    QCOMPARE(m_app->messages().count(), 1);
    QVERIFY(m_app->messages().last().text.contains("SELECT nothing FROM nowhere"));
    QCOMPARE(dataColumn(g, 9), QStringList(5, "0"));
    QCOMPARE(dataColumn(g, 10), dataColumn(g, 8));
    QCOMPARE(g.displayText(10, g.maxRows()), QString("41,700"));
}

// Without income the expense statement is not run (a failing one would show
// its error) and there is no total row.
void TestStatusReports::noIncomeRunsNoExpenseStatement()
{
    ReportDefinition def = FR21140Definition();
    def.secondStatement = "SELECT nothing FROM nowhere";
    GridStore& g = run(def, period("2026-10-01", "2026-10-31"));
    QCOMPARE(g.maxRows(), 0);
    QCOMPARE(m_app->messages().count(), 0);
}

void TestStatusReports::noExpenseInPeriod()
{
    const GridStore& g = run(FR21140Definition(), period("2027-01-01", "2027-01-31"));
    QCOMPARE(g.maxRows(), 2);   // one row and the total: one vehicle, no subtotal
    QCOMPARE(g.displayText(9, 1), QString("0"));
    QCOMPARE(g.displayText(10, 1), QString("2,000"));
    QCOMPARE(g.text(1, 2), QString("[합 계]"));
}

void TestStatusReports::mergesStayInsideTheVehicle()
{
    const GridStore& g = run(FR21140Definition(), december());
    // 1001's two December rows merge their month; 1002's start anew below
    // 1001's subtotal row.
    QCOMPARE(g.mergeRange(2, 1), qMakePair(1, 2));
    QCOMPARE(g.mergeRange(2, 4), qMakePair(4, 5));
    QCOMPARE(g.mergeRange(1, 1), qMakePair(1, 3));
}

QTEST_MAIN(TestStatusReports)
#include "test_voucherstatusreports.moc"
