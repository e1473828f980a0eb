/*
 * Exercises the report engine against the report fixture. BuildStatement expands markers such as
 * {range}, {period}, {year} and {weekday} into SQL with ? placeholders and a parameter list.
 * PrintCentreHeader builds the header from the same inputs. RunReport fills a GridStore with data,
 * subtotal and total rows and returns the statement's row count, or -1 on failure. Several checks
 * also run the built SQL on the fixture, so a condition must select the right vouchers and not
 * merely look right. Each test starts from a fresh fixture app that cleanup drops.
 */
#include "support/TestApp.h"

#include "GoldenGrid.h"
#include "ReportTestSupport.h"

#include "core/db/DataAccess.h"
#include "reports/engine/FilterPairs.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportStatement.h"
#include "reports/frame/ReportCatalog.h"

#include <QTest>

#include <stdexcept>

using namespace report;

// Registered so that FilterBoxValue can serve as a QTest data column.
Q_DECLARE_METATYPE(report::FilterBoxValue)

// The engine's statement builder, range rule, print header and failure path.
class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Fills m_app; the message checks below read from it.
        QVERIFY(startWithReportFixture(m_app));
    }
    void cleanup() { m_app.reset(); }

    void rangeRule_data();
    void rangeRule();
    void numberBounds_data();
    void numberBounds();
    void weekdayAndYear();
    void printHeader_data();
    void printHeader();
    void failingStatement();
    void badMarker();
    void streamedGroupsFollowTheKeysText();
    void statementFailingAfterRowsLeavesTheGridForTheNextQuery();

private:
    std::unique_ptr<TestApp> m_app;
};

namespace {
// Most tests query December 2026.
ReportInputs december()
{
    ReportInputs in;
    in.dateFrom = "2026-12-01";
    in.dateTo = "2026-12-31";
    return in;
}

// The vehicle codes of the data rows of FR21125, in order, once each.
QStringList vehiclesListed(const ReportInputs& in)
{
    const ReportDefinition& def = *FindReportDefinition("FR21125");
    GridStore g;
    SetupReportGrid(def, g);
    RunReport(def, in, g);
    QStringList cars;
    // Stops before the last row, which is the total, and skips rows with a column-0 tag. A vehicle
    // spread over several rows is listed once.
    for (int r = 1; r < g.maxRows(); ++r)
        if (g.cellTag(0, r).isEmpty() && !cars.contains(g.text(1, r)))
            cars << g.text(1, r);
    return cars;
}

// A hand-made definition with no statement or columns. It has a course-number pair htCos and a
// weekday pair cmbWeek on the bottom panel, plus a year period input. The marker tests build
// statements against it directly.
ReportDefinition courseFilterReport()
{
    ReportDefinition d;
    d.filters = {filterPair("htCos", FilterBox::CourseNumber, ReportPanel::Bottom, "시작코스:",
                            {}, {}, "종료코스:", {}, {}),
                 filterPair("cmbWeek", FilterBox::Weekday, ReportPanel::Bottom, "시작요일:", {},
                            {}, "종료요일:", {}, {})};
    d.period.input = PeriodInput::Year;
    return d;
}
}

void TestReportEngine::rangeRule_data()
{
    QTest::addColumn<FilterBoxValue>("start");
    QTest::addColumn<FilterBoxValue>("end");
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QStringList>("cars");
    const FilterBoxValue none;
    const FilterBoxValue car1001{"1001", "서울70사1001"};
    const FilterBoxValue car1002{"1002", "서울70사1002"};
    // Each row gives the filter pair, the conditions expected right after the period condition,
    // and the vehicles the run must list. An empty code means that side adds nothing.
    QTest::newRow("both") << car1002 << car1002 << " AND m.cacode >= ? AND m.cacode <= ?"
                          << QStringList{"1002"};
    QTest::newRow("start only") << car1002 << none << " AND m.cacode >= ?"
                                << QStringList{"1002", "1003"};
    QTest::newRow("end only") << none << car1001 << " AND m.cacode <= ?" << QStringList{"1001"};
    QTest::newRow("none") << none << none << "" << QStringList{"1001", "1002", "1003"};
    // A name typed with no code behind it adds no condition, so all three vehicles stay.
    QTest::newRow("unresolved name") << FilterBoxValue{"", "서울70"} << none << ""
                                     << QStringList{"1001", "1002", "1003"};
    // A quote is a value like any other: "1001' OR 'a'='a" sorts after 1001.
    QTest::newRow("quote") << FilterBoxValue{"1001' OR 'a'='a", "x"} << none
                           << " AND m.cacode >= ?" << QStringList{"1002", "1003"};
}

void TestReportEngine::rangeRule()
{
    QFETCH(FilterBoxValue, start);
    QFETCH(FilterBoxValue, end);
    QFETCH(QString, conditions);
    QFETCH(QStringList, cars);
    ReportInputs in = december();
    in.set("ufCar", start, end);

    const ReportDefinition& def = *FindReportDefinition("FR21125");
    // The conditions must sit between the period condition and ORDER BY. There must be no quote
    // anywhere in the SQL, so values are never inlined. The parameters are the two dates plus one
    // per ?; for example, start only gives 3.
    const BuiltStatement st = BuildStatement(def.statement, def, in);
    QVERIFY(st.sql.contains(" AND m.dealdate BETWEEN ? AND ?" + conditions + " ORDER BY"));
    QVERIFY(!st.sql.contains('\''));
    QCOMPARE(st.params.size(), 2 + conditions.count('?'));
    // The same inputs also run the real report, so the bounds must filter rows and not just appear
    // in the text.
    QCOMPARE(vehiclesListed(in), cars);
    QCOMPARE(m_app->messages().count(), 0);
}

void TestReportEngine::numberBounds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("bound");
    // The bound comes from the leading digits after blanks, so "1a" gives 1. Text that does not
    // start with a number adds no condition, nor does "00", whose value is 0, nor empty text.
    QTest::newRow("number") << "3" << QVariant(qint64(3));
    QTest::newRow("leading blank") << " 12" << QVariant(qint64(12));
    QTest::newRow("number then letter") << "1a" << QVariant(qint64(1));
    QTest::newRow("letter first") << "a1" << QVariant();
    QTest::newRow("zero") << "00" << QVariant();
    QTest::newRow("empty") << "" << QVariant();
}

void TestReportEngine::numberBounds()
{
    QFETCH(QString, text);
    QFETCH(QVariant, bound);
    const ReportDefinition d = courseFilterReport();
    ReportInputs in;
    // Only the start side is set, so at most the >= condition can appear.
    in.set("htCos", {text, text}, {});
    const BuiltStatement st =
        BuildStatement("SELECT code1 FROM course_m WHERE 1 = 1{range htCos cs.code1}", d, in);
    if (bound.isNull()) {
        QCOMPARE(st.sql, QString("SELECT code1 FROM course_m WHERE 1 = 1"));
        QVERIFY(st.params.isEmpty());
    } else {
        QCOMPARE(st.sql, QString("SELECT code1 FROM course_m WHERE 1 = 1 AND cs.code1 >= ?"));
        QCOMPARE(st.params, SqlParams{bound});
        // The bound is bound as a 64-bit integer, not as the typed text.
        QCOMPARE(st.params[0].typeId(), QMetaType::LongLong);
    }
}

void TestReportEngine::weekdayAndYear()
{
    const ReportDefinition d = courseFilterReport();
    const QString text = "SELECT 1 FROM sale_m AS m WHERE 1 = 1{year m.dealdate}{weekday cmbWeek m.dealdate}";
    ReportInputs in;
    in.year = "20%6";
    in.set("cmbWeek", {"1", "1 일요일"}, {"7", "7 토요일"});
    BuiltStatement st = BuildStatement(text, d, in);
    // The whole week adds no condition; the year bounds the dates of that
    // year, so a % typed there is no wildcard.
    QCOMPARE(st.sql, QString("SELECT 1 FROM sale_m AS m WHERE 1 = 1 AND m.dealdate BETWEEN ? AND ?"));
    QCOMPARE(st.params, (SqlParams{QString("20%6-01-01"), QString("20%6-12-31")}));

    in.year = "2026";
    in.set("cmbWeek", {"2", "2 월요일"}, {"6", "6 금요일"});
    st = BuildStatement(text, d, in);
    // Weekdays 2 to 6 add both bounds as integers after the year's two dates.
    QVERIFY(st.sql.endsWith(" AND WEEKDAY(m.dealdate) >= ? AND WEEKDAY(m.dealdate) <= ?"));
    QCOMPARE(st.params, (SqlParams{QString("2026-01-01"), QString("2026-12-31"), 2, 6}));
    // The two Sunday vouchers and the one of 2027 fall out.
    const QVariant n = GetSQLValue("SELECT COUNT(*) FROM sale_m AS m WHERE 1 = 1"
                                   + st.sql.mid(st.sql.indexOf(" AND")),
                                   st.params);
    QCOMPARE(n.toInt(), 4);
    // Only the year is printed, though a weekday range is set.
    QCOMPARE(PrintCentreHeader(d, in), QString("( 기준년도: 2026 )"));
}

void TestReportEngine::printHeader_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<FilterBoxValue>("start");
    QTest::addColumn<FilterBoxValue>("end");
    QTest::addColumn<QString>("header");
    const FilterBoxValue none;
    QTest::newRow("FR21100 prints the period only")
        << "FR21100" << FilterBoxValue{"1001", "서울70사1001"} << none
        << "( 기간: 2026-12-01 ~ 2026-12-31 )";
    QTest::newRow("FR21125 both empty") << "FR21125" << none << none
                                        << "( 기간: 2026-12-01 ~ 2026-12-31, 차량: 전체 )";
    // An empty side prints as blank, so only the end's code and name follow the tilde.
    QTest::newRow("FR21125 end only")
        << "FR21125" << none << FilterBoxValue{"1002", "서울70사1002"}
        << "( 기간: 2026-12-01 ~ 2026-12-31, 차량:   ~ 1002 서울70사1002 )";
    // The start box is tested by its code, the end box by its text.
    QTest::newRow("FR21125 unresolved start")
        << "FR21125" << FilterBoxValue{"", "서울"} << none
        << "( 기간: 2026-12-01 ~ 2026-12-31, 차량: 전체 )";
    // The driver filter prints an unresolved start as typed, where the vehicle filter above prints
    // 전체.
    QTest::newRow("FR21130 unresolved start")
        << "FR21130" << FilterBoxValue{"", "김철"} << none
        << "( 기간: 2026-12-01 ~ 2026-12-31, 기사:  김철 ~   )";
    QTest::newRow("FR21130 both")
        << "FR21130" << FilterBoxValue{"D01", "김철수"} << FilterBoxValue{"D03", "이영희"}
        << "( 기간: 2026-12-01 ~ 2026-12-31, 기사: D01 김철수 ~ D03 이영희 )";
}

void TestReportEngine::printHeader()
{
    QFETCH(QString, report);
    QFETCH(FilterBoxValue, start);
    QFETCH(FilterBoxValue, end);
    QFETCH(QString, header);
    const ReportDefinition& def = *FindReportDefinition(report);
    ReportInputs in = december();
    // Every filter of the report gets the same pair. A header that shows only the period, as for
    // FR21100, prints no filter.
    for (const FilterDef& f : def.filters)
        in.set(f.name, start, end);
    QCOMPARE(PrintCentreHeader(def, in), header);
}

void TestReportEngine::failingStatement()
{
    // A copy, so that changing the statement leaves the catalog's definition untouched.
    ReportDefinition def = *FindReportDefinition("FR21100");
    def.statement = "SELECT nothing FROM nowhere WHERE 1 = 1{period m.dealdate}";
    GridStore g;
    SetupReportGrid(def, g);
    // The grid is pre-sized to 5 rows. A failure must clear it to 0, request a redraw and post one
    // message quoting the failing SQL.
    g.setMaxRows(5);
    QCOMPARE(RunReport(def, december(), g), -1L);
    QCOMPARE(g.maxRows(), 0);
    QVERIFY(g.reDraw());
    QCOMPARE(m_app->messages().count(), 1);
    QVERIFY(m_app->messages().last().text.contains("SELECT nothing FROM nowhere"));
}

void TestReportEngine::badMarker()
{
    const ReportDefinition d = courseFilterReport();
    // These are an unknown filter, a weekday marker on a course filter, a period marker without a
    // column, and an unclosed brace; each throws invalid_argument.
    for (const char* text : {"x{range nobody m.a}", "x{weekday htCos m.a}", "x{period}", "x{range htCos"})
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, BuildStatement(text, d, ReportInputs()));
}

// A streamed report's groups end where the key cell's text changes: values
// that differ but read alike (5 and 5.0 in a whole-number column) stay one
// group, and no row is left between their records.
void TestReportEngine::streamedGroupsFollowTheKeysText()
{
    ReportDefinition def;
    def.statement = "SELECT k, name, v FROM (SELECT 5 AS k, 'a' AS name, 1 AS v"
                    " UNION ALL SELECT 5.0, 'b', 2 UNION ALL SELECT 5, 'c', 4"
                    " UNION ALL SELECT 6, 'd', 8 UNION ALL SELECT 6, 'e', 16"
                    " UNION ALL SELECT 7, 'f', 32)";
    def.columns = {numberColumn("키", 4.0, "k", CellKind::Count), textColumn("이름", 6.0, "name"),
                   numberColumn("값", 6.0, "v", CellKind::Amount)};
    // From the expected rows: the total's label goes in column 2 and sums column 3; the subtotal
    // groups on column 1, labels column 2 and sums column 3.
    def.total = {2, {3}};
    def.subtotals = {{1, {3}, 2, "[소계]", 0, 0}};
    const ReportInputs in;
    GridStore g;
    SetupReportGrid(def, g);
    // 6 is the statement's row count, while the grid shows 10 rows. The subtotals are 1+2+4=7,
    // 8+16=24 and 32, and the total is 63.
    QCOMPARE(RunReport(def, in, g), 6L);
    const QStringList expected = {"5|a|1", "5|b|2", "5|c|4", "5|[소계]|7", "6|d|8", "6|e|16",
                                  "6|[소계]|24", "7|f|32", "7|[소계]|32", "|[합 계]|63"};
    QStringList shown;
    for (int r = 1; r <= g.maxRows(); ++r)
        shown << g.text(1, r) + '|' + g.text(2, r) + '|' + g.text(3, r);
    QCOMPARE(shown.join(" / "), expected.join(" / "));
}

// A statement that fails after some rows were written empties the grid, and
// the next query into it shows its own texts.
void TestReportEngine::statementFailingAfterRowsLeavesTheGridForTheNextQuery()
{
    const QString rows = "(SELECT '가' AS name, 1 AS v UNION ALL SELECT '나', 2 UNION ALL SELECT '다', 3)";
    ReportDefinition def;
    def.columns = {textColumn("이름", 6.0, "name"), numberColumn("값", 6.0, "v", CellKind::Amount)};
    def.total = {1, {2}};
    // abs() of the smallest integer fails on the third row.
    def.statement = "SELECT name, v + abs(CASE WHEN v = 3 THEN -9223372036854775807 - 1 ELSE 0 END) AS v FROM "
                    + rows;
    GridStore g;
    SetupReportGrid(def, g);
    const ReportInputs in;
    // The failure returns -1 and leaves no rows behind.
    QCOMPARE(RunReport(def, in, g), -1L);
    QCOMPARE(g.maxRows(), 0);
    // The same grid is reused. Here the total's label goes in column 1 and it sums column 2, so
    // 3+2+1 gives 6.
    def.statement = "SELECT name, v FROM " + rows + " ORDER BY v DESC";
    QCOMPARE(RunReport(def, in, g), 3L);
    QStringList shown;
    for (int r = 1; r <= g.maxRows(); ++r)
        shown << g.text(1, r) + '|' + g.text(2, r);
    QCOMPARE(shown.join(" / "), QString("다|3 / 나|2 / 가|1 / [합 계]|6"));
}

QTEST_MAIN(TestReportEngine)
#include "test_reportengine.moc"
