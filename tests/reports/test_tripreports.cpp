#include "support/TestApp.h"

#include "ReportTestSupport.h"

#include "platform/grid/GridStore.h"
#include "reports/engine/ReportEngine.h"
#include "reports/frame/ReportCatalog.h"

#include <QLocale>
#include <QTest>

using namespace report;

// The trip-voucher line reports against the fixture: merged key columns,
// a single group and an empty period. The process runs under an English
// locale: weekday names must be Korean all the same.
class TestTripReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init()
    {
        QVERIFY(startWithReportFixture(m_app));
    }
    void cleanup() { m_app.reset(); }

    void mergedKeyColumns();
    void oneGroupHasNoSubtotal();
    void emptyPeriod();

private:
    GridStore* run(const QString& name, const ReportInputs& in);
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<GridStore> m_grid;
};

namespace {
ReportInputs december()
{
    ReportInputs in;
    in.dateFrom = "2026-12-01";
    in.dateTo = "2026-12-31";
    return in;
}
}

GridStore* TestTripReports::run(const QString& name, const ReportInputs& in)
{
    const ReportDefinition* def = FindReportDefinition(name);
    if (!def)
        return nullptr;
    m_grid = runReportGrid(*def, in);
    return m_grid.get();
}

void TestTripReports::mergedKeyColumns()
{
    GridStore* g = run("FR21100", december());
    // The date spans its two vouchers with their subtotal rows; the voucher
    // number merges only inside the date.
    QCOMPARE(g->mergeRange(1, 1), qMakePair(1, 6));
    QCOMPARE(g->mergeRange(2, 1), qMakePair(1, 3));
    QCOMPARE(g->mergeRange(2, 4), qMakePair(4, 6));
    // The line columns never merge.
    QCOMPARE(g->mergeRange(11, 1), qMakePair(1, 1));
}

void TestTripReports::oneGroupHasNoSubtotal()
{
    ReportInputs in = december();
    in.dateFrom = "2026-12-31";
    GridStore* g = run("FR21100", in);
    QCOMPARE(g->maxRows(), 3);   // two lines and the total row
    QCOMPARE(g->cellTag(0, 2), QString());
    QCOMPARE(g->text(3, 3), QString());
    QCOMPARE(g->text(1, 3), QString("[합 계]"));
    QCOMPARE(g->displayText(15, 3), QString("8,200"));
}

void TestTripReports::emptyPeriod()
{
    ReportInputs in;
    in.dateFrom = "2026-10-01";
    in.dateTo = "2026-10-31";
    const ReportDefinition* def = FindReportDefinition("FR21105");
    GridStore g;
    SetupReportGrid(*def, g);
    QCOMPARE(RunReport(*def, in, g), 0L);
    QCOMPARE(g.maxRows(), 0);
    QVERIFY(g.reDraw());
    QCOMPARE(m_app->messages().count(), 0);
}

QTEST_MAIN(TestTripReports)
#include "test_tripreports.moc"
