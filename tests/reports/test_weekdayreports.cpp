/*
 * Checks the five weekday reports against the management fixture, which init loads before every
 * test function and data row; cleanup drops the app, so no rows or queued messages carry over.
 * Grids come from runManagementReport with ReportInputs built by period or year2026, where the
 * weekday combo is given as 1-based day numbers. Statements and headers come from BuildStatement
 * and PrintCentreHeader on the same definition. rowsOf flattens a grid to its row kinds and chosen
 * columns, so a whole report compares in one QCOMPARE.
 */
#include "support/TestApp.h"

#include "YearWeekdayReports.h"
#include "ReportTestSupport.h"

#include "reports/engine/ReportStatement.h"
#include "reports/engine/ReportWeekdays.h"

#include <QLocale>

using namespace report;

// Registers FilterBoxValue with Qt's meta-type system so it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(report::FilterBoxValue)

// The five weekday reports against the fixture with the management rows:
// the weekday range, the second ranges, two subtotal levels
// and the print headers. The process runs under an English locale: weekday
// names must be Korean all the same.
class TestWeekdayReports : public QObject {
    Q_OBJECT
private slots:
    // Set once before any test runs, so every report, header and WeekdayItems call sees an English
    // default. The Korean names in the expected rows then show that the names do not follow that
    // default.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init()
    {
        QVERIFY(startWithReportFixture(m_app));
        loadManagementFixture();
    }
    void cleanup() { m_app.reset(); }

    void weekdayRange_data();
    void weekdayRange();
    void routeRunsIntoNextWeekday();
    void singleRecord();
    void mergedWeekdayCell();
    void secondRange_data();
    void secondRange();
    void printHeader_data();
    void printHeader();

private:
    std::unique_ptr<TestApp> m_app;
};

namespace {
// firstDay and lastDay index WeekdayItems directly as 1-based numbers, so they must lie in 1..7.
// The combo gets the number together with its item text. The expected rows show 1 as Sunday and 7
// as Saturday.
ReportInputs period(const char* from, const char* to, int firstDay = 1, int lastDay = 7)
{
    ReportInputs in;
    in.dateFrom = from;
    in.dateTo = to;
    const QStringList items = WeekdayItems();
    in.set("cmbWeek", {QString::number(firstDay), items[firstDay - 1]},
           {QString::number(lastDay), items[lastDay - 1]});
    return in;
}

ReportInputs year2026(int firstDay = 1, int lastDay = 7)
{
    return period("2026-01-01", "2026-12-31", firstDay, lastDay);
}

// Each grid row as its kind and the texts of the given columns.
QStringList rowsOf(const GridStore& g, const QList<int>& cols)
{
    // The first line of gridLines is skipped. Each later line splits on '|' into cell 0, the row
    // kind, followed by the grid's columns, so cols use grid column numbers. For example, cols {1,
    // 3} turn a route subtotal into 'S|일요일|[코스노선계]'.
    QStringList rows;
    const QStringList lines = gridLines(g);
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(u'|');
        QStringList picked{cells[0]};
        for (int c : cols)
            picked << cells[c];
        rows << picked.join(u'|');
    }
    return rows;
}
}

void TestWeekdayReports::weekdayRange_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("rows");   // FR31305: kind, weekday, label column
    // Rows come only for Sunday, Monday, Tuesday, Thursday and Saturday. Each weekday closes with
    // an 'S' row whose column 3 is empty, because routeRunsIntoNextWeekday shows its label sitting
    // in column 2.
    QTest::newRow("1..7 whole week")
        << 1 << 7
        << QStringList{"D|일요일|", "S|일요일|[코스노선계]", "D|일요일|시내순환",
                       "S|일요일|[코스노선계]", "D|일요일|시외직행", "S|일요일|[코스노선계]",
                       "S|일요일|", "D|월요일|시내순환", "S|월요일|[코스노선계]", "S|월요일|",
                       "D|화요일|시내순환", "D|화요일|시내순환", "S|화요일|[코스노선계]",
                       "D|화요일|공항리무진", "S|화요일|[코스노선계]", "D|화요일|시외직행",
                       "D|화요일|시외직행", "D|화요일|시외직행", "S|화요일|[코스노선계]",
                       "S|화요일|", "D|목요일|시내순환", "S|목요일|[코스노선계]", "S|목요일|",
                       "D|토요일|산업단지", "S|토요일|[코스노선계]", "S|토요일|", "T|[합 계]|"};
    // Monday to Friday: no Sunday, no Saturday.
    QTest::newRow("2..6 weekdays")
        << 2 << 6
        << QStringList{"D|월요일|시내순환", "S|월요일|[코스노선계]", "S|월요일|",
                       "D|화요일|시내순환", "D|화요일|시내순환", "S|화요일|[코스노선계]",
                       "D|화요일|공항리무진", "S|화요일|[코스노선계]", "D|화요일|시외직행",
                       "D|화요일|시외직행", "D|화요일|시외직행", "S|화요일|[코스노선계]",
                       "S|화요일|", "D|목요일|시내순환", "S|목요일|[코스노선계]", "S|목요일|",
                       "T|[합 계]|"};
    // One weekday: its routes keep their subtotals, no "[요일계]".
    QTest::newRow("3..3 Tuesday alone")
        << 3 << 3
        << QStringList{"D|화요일|시내순환", "D|화요일|시내순환", "S|화요일|[코스노선계]",
                       "D|화요일|공항리무진", "S|화요일|[코스노선계]", "D|화요일|시외직행",
                       "D|화요일|시외직행", "D|화요일|시외직행", "S|화요일|[코스노선계]",
                       "T|[합 계]|"};
    // With a single record in range neither subtotal level is printed, only the total, although
    // the same record gets both subtotals in the whole-week row.
    QTest::newRow("7..7 Saturday alone: one record") << 7 << 7
                                                     << QStringList{"D|토요일|산업단지",
                                                                    "T|[합 계]|"};
    // A reversed range does not wrap past Saturday: nothing.
    QTest::newRow("6..2 reversed") << 6 << 2 << QStringList{};
}

void TestWeekdayReports::weekdayRange()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QStringList, rows);
    // Starts at -2 so that a report which never writes the count cannot pass the check for 0
    // below.
    long records = -2;
    const auto g = runManagementReport("FR31305", year2026(first, last), &records);
    QCOMPARE(rowsOf(*g, {1, 3}), rows);
    // Only the reversed row expects no rows; it must then report exactly 0 records, not merely
    // leave an empty grid.
    if (rows.isEmpty())
        QCOMPARE(records, 0L);
    QCOMPARE(m_app->messages().count(), 0);

    // The statement binds the two numbers, or adds nothing for the whole week.
    const ReportDefinition& def = *managementDefinition("FR31305");
    // Built from the same inputs as the query. The pair 1..7 adds no weekday condition, while
    // every other pair, the reversed 6..2 included, adds the bound comparison.
    const BuiltStatement st = BuildStatement(def.statement, def, year2026(first, last));
    QCOMPARE(st.sql.contains("WEEKDAY(m.dealdate) >= ?"), !(first == 1 && last == 7));
}

void TestWeekdayReports::routeRunsIntoNextWeekday()
{
    // Route 01-1 is Sunday's last route (2026-10-25) and Monday's first
    // (2026-11-30): a "[코스노선계]" under each weekday.
    const auto g = runManagementReport("FR31305", period("2026-10-25", "2026-11-30"));
    // The total adds both days: -1 + 1 = 0 in column 5 and -800 + 1,000 = 200 in column 8.
    QCOMPARE(rowsOf(*g, {1, 2, 3, 5, 8}),
             (QStringList{"D|일요일|01-1|시내순환|-1|-800", "S|일요일|01-1|[코스노선계]|-1|-800",
                          "S|일요일|[요일계]||-1|-800", "D|월요일|01-1|시내순환|1|1,000",
                          "S|월요일|01-1|[코스노선계]|1|1,000", "S|월요일|[요일계]||1|1,000",
                          "T|[합 계]|||0|200"}));
}

void TestWeekdayReports::singleRecord()
{
    // One Monday record alone gives only the data row and the total, both 1,000, with no subtotal
    // of either level.
    const auto g = runManagementReport("FR31320", period("2026-11-30", "2026-11-30"));
    QCOMPARE(rowsOf(*g, {1, 2, 3, 9}),
             (QStringList{"D|월요일|1001|01-1|1,000", "T|[합 계]|||1,000"}));
}

void TestWeekdayReports::mergedWeekdayCell()
{
    const auto g = runManagementReport("FR31305", year2026());
    // Sunday's cell spans its three data rows and four subtotal rows; the
    // route merges only inside it.
    QCOMPARE(g->mergeRange(1, 1), qMakePair(1, 7));
    QCOMPARE(g->mergeRange(1, 8), qMakePair(8, 10));
    // Tuesday's first route merges over its two data rows and its subtotal, rows 11 to 13. Column
    // 4 on row 16, the first of three '시외직행' rows, stays a single cell.
    QCOMPARE(g->mergeRange(2, 11), qMakePair(11, 13));
    QCOMPARE(g->mergeRange(4, 16), qMakePair(16, 16));
}

void TestWeekdayReports::secondRange_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<FilterBoxValue>("start");
    QTest::addColumn<FilterBoxValue>("end");
    QTest::addColumn<int>("col");
    QTest::addColumn<QStringList>("keys");
    const FilterBoxValue none;
    // Route codes compare as text: 01-1 to 01-2 takes 01-10 too.
    QTest::newRow("FR31305 routes as text")
        << "FR31305" << "ufRute" << FilterBoxValue{"01-1", "시내순환"}
        << FilterBoxValue{"01-2", "시외직행"} << 2
        << QStringList{"01-1", "01-2", "01-1", "01-1", "01-1", "01-10", "01-2", "01-2", "01-2",
                       "01-1"};
    // The typed '3' bounds the stored course '03' from below, and only that course remains.
    QTest::newRow("FR31310 from course 3")
        << "FR31310" << "htCos" << FilterBoxValue{"3", "3"} << none << 2 << QStringList{"03"};
    // With only an end bound of 1, the seven rows of course 01 remain; course 03 and the course
    // without a route drop out.
    QTest::newRow("FR31310 up to course 1")
        << "FR31310" << "htCos" << none << FilterBoxValue{"1", "1"} << 2
        << QStringList{"01", "01", "01", "01", "01", "01", "01"};
    // 0 sets no bound: every course, the one without a route too.
    QTest::newRow("FR31310 zero") << "FR31310" << "htCos" << FilterBoxValue{"0", "0"}
                                  << FilterBoxValue{"0", "0"} << 2
                                  << QStringList{"", "01", "01", "01", "01", "01", "01", "01",
                                                 "03"};
    // S02 only: v9's line at S04, also named 시청, stays out of Tuesday.
    QTest::newRow("FR31315 one stop key")
        << "FR31315" << "ufStop" << FilterBoxValue{"S02", "시청"} << FilterBoxValue{"S02", "시청"}
        << 7 << QStringList{"2000", "5000", "4000", "7000"};
    QTest::newRow("FR31320 one vehicle")
        << "FR31320" << "ufCar" << FilterBoxValue{"1003", "서울70사1003"}
        << FilterBoxValue{"1003", "서울70사1003"} << 2 << QStringList{"1003", "1003", "1003"};
}

void TestWeekdayReports::secondRange()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(FilterBoxValue, start);
    QFETCH(FilterBoxValue, end);
    QFETCH(int, col);
    QFETCH(QStringList, keys);
    // Every row runs over the whole 2026 week, so only the second range box narrows the result.
    ReportInputs in = year2026();
    in.set(filter, start, end);
    const auto g = runManagementReport(name, in);
    QCOMPARE(dataColumn(*g, col), keys);
}

void TestWeekdayReports::printHeader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<FilterBoxValue>("start");
    QTest::addColumn<FilterBoxValue>("end");
    QTest::addColumn<QString>("header");
    const FilterBoxValue none;
    const QString p = "( 기간: 2026-01-01 ~ 2026-12-31, 요일: ";
    QTest::newRow("FR31300 whole week") << "FR31300" << 1 << 7 << none << none << p + "전체 )";
    QTest::newRow("FR31300 Monday to Friday")
        << "FR31300" << 2 << 6 << none << none << p + "월요일 ~ 금요일 )";
    QTest::newRow("FR31300 one day") << "FR31300" << 3 << 3 << none << none
                                     << p + "화요일 ~ 화요일 )";
    // The reversed pair prints as entered, Friday to Monday, although weekdayRange shows that the
    // same pair returns no rows.
    QTest::newRow("FR31300 reversed") << "FR31300" << 6 << 2 << none << none
                                      << p + "금요일 ~ 월요일 )";
    QTest::newRow("FR31305 no route") << "FR31305" << 1 << 7 << none << none
                                      << p + "전체, 노선: 전체 )";
    // A route bound prints as code and text, and an empty end keeps the blank between them. So
    // three blanks follow '~' here, against two for a course, which prints one text.
    QTest::newRow("FR31305 start only")
        << "FR31305" << 1 << 7 << FilterBoxValue{"01-1", "시내순환"} << none
        << p + "전체, 노선: 01-1 시내순환 ~   )";
    QTest::newRow("FR31310 start only") << "FR31310" << 1 << 7 << FilterBoxValue{"3", "3"} << none
                                        << p + "전체, 코스: 3 ~  )";
    // Course 0 sets no bound in the query, as secondRange shows, yet the header prints it as
    // typed.
    QTest::newRow("FR31310 zero printed") << "FR31310" << 1 << 7 << FilterBoxValue{"0", "0"}
                                          << none << p + "전체, 코스: 0 ~  )";
    QTest::newRow("FR31310 empty") << "FR31310" << 1 << 7 << none << none
                                   << p + "전체, 코스: 전체 )";
    QTest::newRow("FR31315 both")
        << "FR31315" << 2 << 6 << FilterBoxValue{"S01", "터미널"} << FilterBoxValue{"S03", "대학로"}
        << p + "월요일 ~ 금요일, 정류장: S01 터미널 ~ S03 대학로 )";
    // An empty code with a typed text counts as no bound, so the stop part prints '전체'.
    QTest::newRow("FR31315 unresolved") << "FR31315" << 1 << 7 << FilterBoxValue{"", "시"} << none
                                        << p + "전체, 정류장: 전체 )";
    // Vehicles print their display texts, never their keys.
    QTest::newRow("FR31320 texts")
        << "FR31320" << 1 << 7 << FilterBoxValue{"1001", "서울70사1001"}
        << FilterBoxValue{"1003", "서울70사1003"}
        << p + "전체, 차량: 서울70사1001 ~ 서울70사1003 )";
}

void TestWeekdayReports::printHeader()
{
    QFETCH(QString, name);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(FilterBoxValue, start);
    QFETCH(FilterBoxValue, end);
    QFETCH(QString, header);
    const ReportDefinition& def = *managementDefinition(name);
    ReportInputs in = year2026(first, last);
    // Only the second filter gets the row's bounds. A report with fewer filters keeps just the
    // dates and weekdays, and its start and end go unused.
    if (def.filters.size() > 1)
        in.set(def.filters[1].name, start, end);
    QCOMPARE(PrintCentreHeader(def, in), header);
}

QTEST_MAIN(TestWeekdayReports)
#include "test_weekdayreports.moc"
