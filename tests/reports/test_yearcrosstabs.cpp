/*
 * Runs the year-by-month crosstabs against the management fixture, which init loads before each
 * test, with only a year in the inputs. Queries go through runManagementReport and headers through
 * PrintCentreHeader. Range bounds go to the filter named in each data row for the queries and to
 * the report's first filter for the headers.
 */
#include "support/TestApp.h"

#include "YearWeekdayReports.h"
#include "ReportTestSupport.h"

#include "reports/engine/ReportStatement.h"

using namespace report;

// Lets FilterBoxValue serve as a QTest data column read back with QFETCH.
Q_DECLARE_METATYPE(report::FilterBoxValue)

// The year-by-month crosstabs FR31125, FR31210 and FR31410 against the
// fixture with the management rows: grid design, range boxes, print headers
// and a year without data.
class TestYearCrosstabs : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(startWithReportFixture(m_app));
        loadManagementFixture();
    }
    void cleanup() { m_app.reset(); }

    void gridDesign();
    void rangeBoxes_data();
    void rangeBoxes();
    void printHeader_data();
    void printHeader();
    void yearWithoutData();

private:
    std::unique_ptr<TestApp> m_app;
};

namespace {
// Only the year is set; the inputs carry no date range.
ReportInputs year2026()
{
    ReportInputs in;
    in.year = "2026";
    return in;
}
}

void TestYearCrosstabs::gridDesign()
{
    const auto g = runManagementReport("FR31125", year2026());
    // Month columns are number cells with red negatives; nothing merges.
    for (int c = 2; c <= 13; ++c) {
        QCOMPARE(g->cellType(c, 1), CellType::Number);
        QCOMPARE(g->colMerge(c), 0);
    }
    QCOMPARE(g->colMerge(1), 0);
    QCOMPARE(g->colWidth(1), 5.37);
    QCOMPARE(g->colWidth(2), 8.8);
    QCOMPARE(g->colWidth(13), 8.75);
    QCOMPARE(g->foreColor(12, 2), QColor(Qt::red));   // 1002 in November: -300
    // After the query the total row is bold and is the grid's active row.
    QVERIFY(g->fontBold(1, g->maxRows()));
    QCOMPARE(g->activeRow(), g->maxRows());
}

void TestYearCrosstabs::rangeBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<FilterBoxValue>("start");
    QTest::addColumn<FilterBoxValue>("end");
    QTest::addColumn<QStringList>("rows");
    const FilterBoxValue none;
    // The expense lines are limited by the same bounds: 1004 falls out.
    QTest::newRow("FR31125 both") << "FR31125" << "ufCar" << FilterBoxValue{"1002", "서울70사1002"}
                                  << FilterBoxValue{"1003", "서울70사1003"}
                                  << QStringList{"1002", "1003"};
    // An end bound alone keeps vehicles up to 1001, here only 1001 itself.
    QTest::newRow("FR31125 end only") << "FR31125" << "ufCar" << none
                                      << FilterBoxValue{"1001", "서울70사1001"}
                                      << QStringList{"1001"};
    QTest::newRow("FR31210 start only") << "FR31210" << "ufDriv" << FilterBoxValue{"D03", "이영희"}
                                        << none << QStringList{"이영희", "박민수", ""};
    // An empty code with a typed name sets no bound, so every driver returns, 김철수 twice. The
    // header row for the same input still prints the typed name.
    QTest::newRow("FR31210 unresolved name") << "FR31210" << "ufDriv" << FilterBoxValue{"", "김"}
                                             << none
                                             << QStringList{"김철수", "김철수", "이영희", "박민수", ""};
    QTest::newRow("FR31410 one stop") << "FR31410" << "ufStop" << FilterBoxValue{"S02", "시청"}
                                      << FilterBoxValue{"S02", "시청"} << QStringList{"시청"};
}

void TestYearCrosstabs::rangeBoxes()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(FilterBoxValue, start);
    QFETCH(FilterBoxValue, end);
    QFETCH(QStringList, rows);
    ReportInputs in = year2026();
    in.set(filter, start, end);
    const auto g = runManagementReport(name, in);
    // dataColumn reads column 1 of the grid, where each report shows its vehicle, driver or stop.
    QCOMPARE(dataColumn(*g, 1), rows);
}

void TestYearCrosstabs::printHeader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<FilterBoxValue>("start");
    QTest::addColumn<FilterBoxValue>("end");
    QTest::addColumn<QString>("header");
    const FilterBoxValue none;
    // A text with an empty code, as the unresolved rows use it.
    const FilterBoxValue typed{"", "서울"};
    QTest::newRow("FR31125 empty") << "FR31125" << none << none << "( 기준년도: 2026, 차량: 전체 )";
    QTest::newRow("FR31125 texts only")
        << "FR31125" << FilterBoxValue{"1001", "서울70사1001"} << FilterBoxValue{"1003", "서울70사1003"}
        << "( 기준년도: 2026, 차량: 서울70사1001 ~ 서울70사1003 )";
    // Vehicles print the typed text even when unresolved, with an empty end after '~'.
    QTest::newRow("FR31125 unresolved") << "FR31125" << typed << none
                                        << "( 기준년도: 2026, 차량: 서울 ~  )";
    QTest::newRow("FR31210 both")
        << "FR31210" << FilterBoxValue{"D01", "김철수"} << FilterBoxValue{"D03", "이영희"}
        << "( 기준년도: 2026, 기사: D01 김철수 ~ D03 이영희 )";
    // Drivers print code, a space and text, so an empty code leaves a leading blank before '김' and
    // an empty end leaves a lone blank.
    QTest::newRow("FR31210 unresolved") << "FR31210" << FilterBoxValue{"", "김"} << none
                                        << "( 기준년도: 2026, 기사:  김 ~   )";
    // The stop part tests the codes: an unresolved name alone prints "전체".
    QTest::newRow("FR31410 unresolved") << "FR31410" << FilterBoxValue{"", "시"} << none
                                        << "( 기준년도: 2026, 정류장: 전체 )";
    QTest::newRow("FR31410 start")
        << "FR31410" << FilterBoxValue{"S01", "터미널"} << none
        << "( 기준년도: 2026, 정류장: S01 터미널 ~   )";
}

void TestYearCrosstabs::printHeader()
{
    QFETCH(QString, name);
    QFETCH(FilterBoxValue, start);
    QFETCH(FilterBoxValue, end);
    QFETCH(QString, header);
    const ReportDefinition& def = *managementDefinition(name);
    ReportInputs in = year2026();
    // The bounds go to the first filter of each report.
    in.set(def.filters.first().name, start, end);
    QCOMPARE(PrintCentreHeader(def, in), header);
}

void TestYearCrosstabs::yearWithoutData()
{
    ReportInputs in;
    in.year = "2024";
    // Starts at -2 so that a count never written cannot pass the check for 0.
    long records = -2;
    const auto g = runManagementReport("FR31210", in, &records);
    QCOMPARE(records, 0L);
    QCOMPARE(g->maxRows(), 0);
    // Another year reaches only its own vouchers and expenses: 2027 has v6
    // (2,000) and an expense of 100, both in January.
    in.year = "2027";
    const auto g2 = runManagementReport("FR31125", in);
    // The data row holds January's 2,000 less the 100 expense, 1,900, and leaves the other eleven
    // months empty, while the total row prints 0 for them.
    QCOMPARE(gridLines(*g2).mid(1),
             (QStringList{"D|1001|1,900" + QString(11, u'|'),
                          "T|[합 계]|1,900" + QString("|0").repeated(11)}));
}

QTEST_MAIN(TestYearCrosstabs)
#include "test_yearcrosstabs.moc"
