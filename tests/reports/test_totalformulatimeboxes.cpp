#include "support/TestApp.h"

#include "ReportTestSupport.h"

#include "platform/grid/GridStore.h"

#include "reports/engine/FilterPairs.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportStatement.h"

#include <QTest>

using namespace report;

// Two engine features of the management reports: a total-row cell with a
// formula of its own (an average over the whole period), and time boxes read
// as the box writes a time on leaving, so that a query started with the
// cursor still in the box binds "HH:MM".
class TestManagement3Engine : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(startWithReportFixture(m_app));
    }
    void cleanup() { m_app.reset(); }

    void totalRowFormula();
    void timeBound_data();
    void timeBound();
    void timeHeader();

private:
    std::unique_ptr<TestApp> m_app;
};

namespace {
ReportDefinition timeReport()
{
    ReportDefinition d;
    d.filters = {withHeader(filterPair("htTime", FilterBox::Time, ReportPanel::Top, "시간:", {},
                                       {}, "~", {}, {}),
                            ", 시간: ", BoxPart::Text, BoxPart::Text, HeaderPart::TextOnly)};
    return d;
}
}

void TestManagement3Engine::totalRowFormula()
{
    // Per writer: the sum and the average of the December voucher totals,
    // the voucher count hidden.
    ReportDefinition d;
    d.statement = "SELECT m.writer, SUM(m.sumtotal) AS total, AVG(m.sumtotal) AS average"
                  ", COUNT(*) AS vouchers FROM sale_m AS m WHERE 1 = 1{period m.dealdate}"
                  " GROUP BY m.writer ORDER BY m.writer";
    d.columns = {textColumn("입력자", 5, "writer"),
                 numberColumn("합계", 10, "total", CellKind::Amount),
                 numberColumn("평균", 10, "average", CellKind::Amount),
                 numberColumn("건수", 5, "vouchers", CellKind::Count).hiddenColumn()};
    d.total = {1, {2, 4}, true, {{3, "RC2/RC4"}}};
    ReportInputs in;
    in.dateFrom = "2026-12-01";
    in.dateTo = "2026-12-31";
    GridStore g;
    SetupReportGrid(d, g);
    QCOMPARE(RunReport(d, in, g), 3L);
    // 01: 15,500 and 8,200; 02: 10,000 and 2,000; 09: 6,000.
    QCOMPARE(g.displayText(3, 1), QString("11,850"));
    QCOMPARE(g.displayText(3, 2), QString("6,000"));
    QCOMPARE(g.text(1, 4), QString("[합 계]"));
    QCOMPARE(g.displayText(2, 4), QString("41,700"));
    QCOMPARE(g.displayText(4, 4), QString("5"));
    // 41,700 over 5 vouchers, not 11,850 + 6,000 + 6,000.
    QCOMPARE(g.number(3, 4), 8340.0);
    QVERIFY(g.colHidden(4));
}

void TestManagement3Engine::timeBound_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("bound");
    QTest::newRow("one digit") << "9" << QVariant("09:00");
    QTest::newRow("two digits") << "12" << QVariant("12:00");
    QTest::newRow("four digits") << "1425" << QVariant("14:25");
    QTest::newRow("formatted") << "09:30" << QVariant("09:30");
    QTest::newRow("blanks") << " 9 " << QVariant("09:00");
    QTest::newRow("three digits") << "123" << QVariant();
    QTest::newRow("no time of day") << "2500" << QVariant();
    QTest::newRow("empty") << "" << QVariant();
}

void TestManagement3Engine::timeBound()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, bound);
    const ReportDefinition d = timeReport();
    ReportInputs in;
    in.set("htTime", {}, {typed, typed});
    const BuiltStatement st = BuildStatement("SELECT 1 WHERE 1 = 1{range htTime d.stime}", d, in);
    if (bound.isNull()) {
        QCOMPARE(st.sql, QString("SELECT 1 WHERE 1 = 1"));
    } else {
        QCOMPARE(st.sql, QString("SELECT 1 WHERE 1 = 1 AND d.stime <= ?"));
        QCOMPARE(st.params, SqlParams{bound});
    }
    // Reading the box shows no message: that is the box's own, on leaving.
    QCOMPARE(m_app->messages().count(), 0);
}

void TestManagement3Engine::timeHeader()
{
    const ReportDefinition d = timeReport();
    ReportInputs in;
    in.dateFrom = "2026-12-01";
    in.dateTo = "2026-12-31";
    in.set("htTime", {}, {"12", "12"});
    QCOMPARE(PrintCentreHeader(d, in), QString("( 기간: 2026-12-01 ~ 2026-12-31, 시간:  ~ 12:00 )"));
    in.set("htTime", {"123", "123"}, {"2500", "2500"});
    QCOMPARE(PrintCentreHeader(d, in), QString("( 기간: 2026-12-01 ~ 2026-12-31, 시간: 전체 )"));
}

QTEST_MAIN(TestManagement3Engine)
#include "test_totalformulatimeboxes.moc"
