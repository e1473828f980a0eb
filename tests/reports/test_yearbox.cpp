#include "support/TestApp.h"

#include "ReportTestSupport.h"

#include "platform/grid/GridStore.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportStatement.h"

#include <QTest>

using namespace report;

// The year box of the year reports: a four-digit year selects the dates of
// that one year; any other text shows an information box and runs no query.
class TestYearBox : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(startWithReportFixture(m_app));
    }
    void cleanup() { m_app.reset(); }

    void yearBox_data();
    void yearBox();

private:
    std::unique_ptr<TestApp> m_app;
};

namespace {
// The voucher dates of the chosen year, one row each.
ReportDefinition datesOfYear()
{
    ReportDefinition d;
    d.name = "YEARTEST";
    d.period.input = PeriodInput::Year;
    d.statement = "SELECT DISTINCT m.dealdate FROM sale_m AS m WHERE 1 = 1{year m.dealdate}"
                  " ORDER BY m.dealdate";
    d.columns = {textColumn("일자", 10.0, "dealdate")};
    d.total.present = false;
    return d;
}
}

void TestYearBox::yearBox_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<long>("records");
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("refused");
    // The fixture has vouchers of 2026-11-30, 2026-12-01, -06, -31 and
    // 2027-01-01.
    QTest::newRow("2026") << "2026" << 4L << "2026-11-30" << false;
    QTest::newRow("2027") << "2027" << 1L << "2027-01-01" << false;
    QTest::newRow("year without data") << "1999" << 0L << "" << false;
    QTest::newRow("empty") << "" << -1L << "" << true;
    QTest::newRow("two digits") << "20" << -1L << "" << true;
    QTest::newRow("three digits") << "202" << -1L << "" << true;
    QTest::newRow("percent") << "20%6" << -1L << "" << true;
    QTest::newRow("underscore") << "202_" << -1L << "" << true;
    QTest::newRow("letters") << "abcd" << -1L << "" << true;
    QTest::newRow("blank inside") << "20 6" << -1L << "" << true;
    QTest::newRow("five digits") << "20266" << -1L << "" << true;
    QTest::newRow("quote") << "2'26" << -1L << "" << true;
    QTest::newRow("full-width digits") << QString::fromUtf16(u"２０２６") << -1L << "" << true;
}

void TestYearBox::yearBox()
{
    QFETCH(QString, year);
    QFETCH(long, records);
    QFETCH(QString, first);
    QFETCH(bool, refused);
    const ReportDefinition def = datesOfYear();
    ReportInputs in;
    in.year = year;
    GridStore g;
    SetupReportGrid(def, g);
    g.setMaxRows(3);   // a grid left from an earlier query

    QCOMPARE(RunReport(def, in, g), records);
    QCOMPARE(g.maxRows(), int(std::max(records, 0L)));
    QCOMPARE(g.text(1, 1), first);
    QVERIFY(g.reDraw());
    if (refused) {
        QCOMPARE(m_app->messages().count(), 1);
        QCOMPARE(m_app->messages().last().icon, MsgIcon::Information);
        QVERIFY(m_app->messages().last().text.contains(u"네 자리"));
    } else {
        QCOMPARE(m_app->messages().count(), 0);
        // Bound values only: nothing typed is in the statement's text.
        const BuiltStatement st = BuildStatement(def.statement, def, in);
        QVERIFY(!st.sql.contains(year));
    }
}

QTEST_MAIN(TestYearBox)
#include "test_yearbox.moc"
