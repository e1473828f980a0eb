/*
 * Tests four management reports by running them straight through the report engine on the report
 * fixture plus its March 2025 vouchers, with no window involved. Each test builds ReportInputs
 * with the local helpers: a date period, plus filter boxes added by name through with(). It runs
 * the report into a grid that the fixture object owns, then checks rows, merges, tags and totals.
 * printHeader checks only the header text made from the inputs, without querying. init and cleanup
 * give each test function and data row a fresh application and database.
 */
#include "support/TestApp.h"

#include "ReportTestSupport.h"

#include "gridservices/GridTotals.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportStatement.h"
#include "reports/frame/ReportCatalog.h"
#include "reports/management/AverageIncomeReports.h"
#include "reports/management/StopDetailReports.h"

#include <QTest>

using namespace report;

// Lets ReportInputs serve as a QTest data column, so printHeader_data can hand whole input sets to
// printHeader through QFETCH.
Q_DECLARE_METATYPE(report::ReportInputs)

// The average income reports (FR31400, FR31405) and the stop detail reports
// (FR31415, FR31430) against the fixture with its March 2025 vouchers: course
// and route ranges, print headers, merged keys and an empty period.
class TestManagement3Reports : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(startWithReportFixture(m_app));
        // Runs only after the base fixture is in the opened database; if opening fails, QVERIFY
        // returns before this line.
        loadMarch2025Fixture();
    }
    void cleanup() { m_app.reset(); }

    void courseRange_data();
    void courseRange();
    void routeRangeComparesText();
    void printHeader_data();
    void printHeader();
    void mergedKeyColumns();
    void oneStopHasNoSubtotal();
    void emptyPeriod_data();
    void emptyPeriod();

private:
    // Each call replaces m_grid, destroying the grid from the previous run, so only the reference
    // returned by the latest call stays valid.
    GridStore& run(const ReportDefinition& def, const ReportInputs& in);
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<GridStore> m_grid;
};

namespace {
// Dereferences the catalog lookup unchecked, so the name must be one the catalog holds.
const ReportDefinition& definition(const QString& name)
{
    return *FindReportDefinition(name);
}

ReportInputs period(const QString& from, const QString& to)
{
    ReportInputs in;
    in.dateFrom = from;
    in.dateTo = to;
    return in;
}

ReportInputs december() { return period("2026-12-01", "2026-12-31"); }
ReportInputs march() { return period("2025-03-01", "2025-03-31"); }

// Takes the inputs by value, so calls can nest, as in with(with(...)), and the shared december()
// or march() inputs are never changed.
ReportInputs with(ReportInputs in, const QString& filter, const FilterBoxValue& start,
                  const FilterBoxValue& end)
{
    in.set(filter, start, end);
    return in;
}

// A text box's value: its text is both what it binds and what it shows.
FilterBoxValue typed(const QString& text) { return {text, text}; }

// The first column of the data rows.
QStringList firstColumn(const GridStore& g)
{
    QStringList keys;
    // The last row is the total row, so stopping before maxRows leaves it out; subtotal rows, if
    // any, stay in. An empty grid gives an empty list.
    for (int r = 1; r < g.maxRows(); ++r)
        keys << g.text(1, r);
    return keys;
}
}

GridStore& TestManagement3Reports::run(const ReportDefinition& def, const ReportInputs& in)
{
    m_grid = runReportGrid(def, in);
    return *m_grid;
}

void TestManagement3Reports::courseRange_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("courses");
    // The bounds are typed text, yet "3" takes course "03": the expected lists show the course
    // bounds matching by number, not by text.
    QTest::newRow("3 to 5") << "3" << "5" << QStringList{"03", "04", "05"};
    QTest::newRow("from 3") << "3" << "" << QStringList{"03", "04", "05", "06"};
    QTest::newRow("to 04") << "" << "04" << QStringList{"03", "04"};
    // A bound of 0 or 00 counts as unset, as does a bound that starts with a letter (next row). A
    // stray quote after 5 still gives a lower bound of 5.
    QTest::newRow("0 and 00 set no bound") << "0" << "00" << QStringList{"03", "04", "05", "06"};
    QTest::newRow("a letter first sets no bound") << "a5" << "5" << QStringList{"03", "04", "05"};
    QTest::newRow("a quote is no statement") << "5'" << "" << QStringList{"05", "06"};
}

void TestManagement3Reports::courseRange()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, courses);
    const GridStore& g =
        run(FR31400Definition(), with(march(), "htCos", typed(start), typed(end)));
    QCOMPARE(firstColumn(g), courses);
    QCOMPARE(g.text(1, g.maxRows()), QString("[합 계]"));
    QCOMPARE(m_app->messages().count(), 0);
}

void TestManagement3Reports::routeRangeComparesText()
{
    // 01-1 to 01-2 takes 01-10 in, as text; the voucher without a route stays
    // out once a bound is set.
    const FilterBoxValue from{"01-1", "시내순환"};
    // The first member is the code the query binds; the second is the name the box shows.
    const FilterBoxValue to{"01-2", "시외직행"};
    GridStore& g = run(FR31405Definition(), with(december(), "ufRute", from, to));
    QCOMPARE(firstColumn(g), (QStringList{"01-1", "01-10", "01-2"}));
    // 39,700 is the column 3 total over the three routes 01-1, 01-10 and 01-2 only.
    QCOMPARE(g.displayText(3, g.maxRows()), QString("39,700"));

    // A route name typed but not found leaves the box without effect.
    run(FR31405Definition(), with(december(), "ufRute", {"", "시내"}, {}));
    // With no bound in effect, the voucher with an empty route comes back, sorted first.
    QCOMPARE(firstColumn(*m_grid), (QStringList{"", "01-1", "01-10", "01-2"}));
}

void TestManagement3Reports::printHeader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ReportInputs>("inputs");
    QTest::addColumn<QString>("header");
    // Every row's header starts with the December period; the rows differ only in their filter
    // parts.
    const QString p = "( 기간: 2026-12-01 ~ 2026-12-31, ";
    // A default value stands for a box left untouched.
    const FilterBoxValue none;

    QTest::newRow("course all") << "FR31400" << december() << p + "코스: 전체 )";
    QTest::newRow("course range") << "FR31400" << with(december(), "htCos", typed("3"), typed("5"))
                                  << p + "코스: 3 ~ 5 )";
    QTest::newRow("course start only") << "FR31400" << with(december(), "htCos", typed("3"), none)
                                       << p + "코스: 3 ~  )";
    // The header tests the texts, not their numbers.
    QTest::newRow("course 0 and a letter")
        << "FR31400" << with(december(), "htCos", typed("0"), typed("a")) << p + "코스: 0 ~ a )";

    QTest::newRow("route all") << "FR31405" << december() << p + "노선: 전체 )";
    QTest::newRow("route unresolved")
        << "FR31405" << with(december(), "ufRute", {"", "시내"}, none) << p + "노선: 전체 )";
    QTest::newRow("route range")
        << "FR31405"
        << with(december(), "ufRute", {"01-1", "시내순환"}, {"01-2", "시외직행"})
        << p + "노선: 01-1 시내순환 ~ 01-2 시외직행 )";

    QTest::newRow("stop and time all") << "FR31415" << december()
                                       << p + "정류장: 전체, 시간: 전체 )";
    // The end stop has a name but no code, so the header shows the name after an empty code.
    ReportInputs stops = with(december(), "ufStop", {"S01", "터미널"}, {"", "시청"});
    QTest::newRow("stop start, end unresolved; end time typed")
        << "FR31415" << with(stops, "htTime", none, typed("12"))
        << p + "정류장: S01 터미널 ~  시청, 시간:  ~ 12:00 )";
    // With an unresolved start, the stop part reads 전체. With 2500 as the start and no end, the
    // time part reads 전체 as well, since 2500 is no time of day.
    QTest::newRow("stop unresolved; no time of day")
        << "FR31415"
        << with(with(december(), "ufStop", {"", "시청"}, none), "htTime", typed("2500"), none)
        << p + "정류장: 전체, 시간: 전체 )";

    // For fares, 0 means no bound: 0 to 0 reads 전체, and a 0 end leaves the end empty in the next
    // row.
    QTest::newRow("fare all") << "FR31430" << with(december(), "htPrice", typed("0"), typed("0"))
                              << p + "정류장: 전체, 요금: 전체 )";
    QTest::newRow("fare from 1000")
        << "FR31430" << with(december(), "htPrice", typed("1000"), typed("0"))
        << p + "정류장: 전체, 요금: 1000 ~  )";
    QTest::newRow("fare range")
        << "FR31430" << with(december(), "htPrice", typed("1000"), typed("2000"))
        << p + "정류장: 전체, 요금: 1000 ~ 2000 )";
}

void TestManagement3Reports::printHeader()
{
    QFETCH(QString, name);
    QFETCH(ReportInputs, inputs);
    QFETCH(QString, header);
    QCOMPARE(PrintCentreHeader(definition(name), inputs), header);
}

void TestManagement3Reports::mergedKeyColumns()
{
    // FR31415 in March: S03 has 2025-03-05 once and 2025-03-07 twice.
    GridStore& g = run(FR31415Definition(), march());
    QCOMPARE(g.text(1, 9), QString("대학로"));
    // mergeRange gives the first and last row of the merged block: stop 대학로 spans rows 9 to 11,
    // and 2025-03-07 spans rows 10 and 11.
    QCOMPARE(g.mergeRange(1, 9), qMakePair(9, 11));
    QCOMPARE(g.mergeRange(2, 9), qMakePair(9, 9));
    QCOMPARE(g.mergeRange(2, 10), qMakePair(10, 11));
    QCOMPARE(g.mergeRange(3, 10), qMakePair(10, 10));

    // FR31430: the stop spans its lines and its subtotal row; the course
    // merges inside the stop, the date inside the course.
    GridStore& h = run(FR31430Definition(), march());
    QCOMPARE(h.text(1, 1), QString("터미널"));
    QCOMPARE(h.mergeRange(1, 1), qMakePair(1, 5));
    QCOMPARE(h.mergeRange(2, 1), qMakePair(1, 3));   // 03 on three lines
    QCOMPARE(h.mergeRange(3, 1), qMakePair(1, 1));   // 03-03, 03-04, 03-05
    // Column 0 tags row 5 as the stop's subtotal, and row 5 lies inside the stop's merge of rows 1
    // to 5.
    QCOMPARE(h.cellTag(0, 5), kSubTotalTag);
}

void TestManagement3Reports::oneStopHasNoSubtotal()
{
    const FilterBoxValue s01{"S01", "터미널"};
    GridStore& g = run(FR31430Definition(), with(march(), "ufStop", s01, s01));
    // With a single stop in range, no subtotal row is added: four line rows, then the total.
    QCOMPARE(g.maxRows(), 5);   // four lines and the total row
    for (int r = 1; r <= 4; ++r)
        QCOMPARE(g.cellTag(0, r), QString());
    QCOMPARE(g.text(1, 5), QString("[합 계]"));
    QCOMPARE(g.displayText(5, 5), QString("42"));
    QCOMPARE(g.displayText(6, 5), QString("54,000"));
    // Column 4 gets no total; only columns 5 and 6 are summed.
    QCOMPARE(g.displayText(4, 5), QString());
}

void TestManagement3Reports::emptyPeriod_data()
{
    QTest::addColumn<QString>("name");
    for (const char* n : {"FR31400", "FR31405", "FR31415", "FR31430"})
        QTest::newRow(n) << QString(n);
}

void TestManagement3Reports::emptyPeriod()
{
    QFETCH(QString, name);
    // October 2026 holds no vouchers; running through the engine directly leaves the grid at 0
    // rows and raises no message.
    GridStore& g = run(definition(name), period("2026-10-01", "2026-10-31"));
    QCOMPARE(g.maxRows(), 0);
    QCOMPARE(m_app->messages().count(), 0);
}

QTEST_MAIN(TestManagement3Reports)
#include "test_averagestopreports.moc"
