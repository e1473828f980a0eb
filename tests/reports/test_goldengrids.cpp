#include "support/TestApp.h"

#include "GoldenGrid.h"
#include "ReportTestSupport.h"

#include "core/db/DataAccess.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportWeekdays.h"
#include "reports/frame/ReportCatalog.h"

#include <QLocale>
#include <QTest>

using namespace report;

// Every report run against its fixture and compared with its expected grid
// (tests/reports/golden), written by hand from the fixture: one row per
// case, named for the report. Beside it, every definition's total and
// subtotal rows are checked against its own columns. The process runs under
// an English locale: weekday names must be Korean all the same.
class TestGoldenGrids : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { m_app.reset(); }

    void goldenGrid_data();
    void goldenGrid();
    void totalsAndKeysWithinColumns_data();
    void totalsAndKeysWithinColumns();

private:
    std::unique_ptr<TestApp> m_app;
};

namespace {
// Which rows the report fixture gets on top of its base vouchers.
enum class Fixture { Base, Status, MonthlyManagement, Management, March2025 };

// What a case checks beyond its expected grid.
enum Extra {
    NoExtra = 0,
    TotalsAreVoucherSums = 1,   // December's tickets and total, whatever names are missing
    RecordPerKeyAndMonth = 2,   // a crosstab reads one record per key and month
};

bool loadFixture(std::unique_ptr<TestApp>& testApp, Fixture f)
{
    if (!startWithReportFixture(testApp))
        return false;
    switch (f) {
    case Fixture::Base:
        break;
    case Fixture::Status:
        loadStatusFixture();
        break;
    case Fixture::MonthlyManagement:
        app().conn()->execScript(QString::fromUtf8(kMonthlyManagementFixtureSql));
        break;
    case Fixture::Management:
        loadManagementFixture();
        break;
    case Fixture::March2025:
        loadMarch2025Fixture();
        break;
    }
    return true;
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
ReportInputs march() { return period("2025-03-01", "2025-03-31"); }
ReportInputs julyAndAugust() { return period("2025-07-01", "2025-08-31"); }

ReportInputs year2026()
{
    ReportInputs in;
    in.year = "2026";
    return in;
}

// The whole of 2026 over every weekday.
ReportInputs everyWeekdayOf2026()
{
    ReportInputs in = period("2026-01-01", "2026-12-31");
    const QStringList items = WeekdayItems();
    in.set("cmbWeek", {"1", items[0]}, {"7", items[6]});
    return in;
}

// A text box's value: its text is both what it binds and what it shows.
ReportInputs typedRange(ReportInputs in, const QString& filter, const QString& from,
                        const QString& to)
{
    in.set(filter, {from, from}, {to, to});
    return in;
}
}

Q_DECLARE_METATYPE(Fixture)
Q_DECLARE_METATYPE(report::ReportInputs)

void TestGoldenGrids::goldenGrid_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Fixture>("fixture");
    QTest::addColumn<ReportInputs>("inputs");
    QTest::addColumn<QString>("golden");
    QTest::addColumn<int>("extra");
    auto add = [](const QString& row, const QString& name, Fixture f, const ReportInputs& in,
                  const QString& golden, int extra = NoExtra) {
        QTest::newRow(qPrintable(row)) << name << f << in << golden << extra;
    };
    auto addSame = [&](const QStringList& names, Fixture f, const ReportInputs& in, int extra = NoExtra) {
        for (const QString& n : names)
            add(n, n, f, in, n, extra);
    };

    // Trip-voucher lines.
    addSame({"FR21100", "FR21105", "FR21125", "FR21130"}, Fixture::Base, december(),
            TotalsAreVoucherSums);
    // Voucher status by stop, route and course; vehicle-course; expenses.
    addSame({"FR21120", "FR21110", "FR21115", "FR21140", "FR22100", "FR22105", "FR22110"},
            Fixture::Status, december());
    for (const QString n : {"FR21110", "FR21115", "FR21140"})
        add(n + " february", n, Fixture::Status, february(), n + "-february");
    // By vehicle, driver, day and month, rankings included.
    addSame({"FR31100", "FR31105", "FR31110", "FR31115", "FR31120", "FR31135", "FR31200",
             "FR31205", "FR31420"},
            Fixture::MonthlyManagement, julyAndAugust());
    // Year crosstabs, the driver ranking by year, the weekday reports.
    addSame({"FR31125", "FR31210", "FR31410"}, Fixture::Management, year2026(),
            RecordPerKeyAndMonth);
    addSame({"FR31215"}, Fixture::Management, year2026());
    addSame({"FR31300", "FR31305", "FR31310", "FR31315", "FR31320"}, Fixture::Management,
            everyWeekdayOf2026());
    // Average income and stop detail.
    addSame({"FR31400", "FR31405", "FR31415", "FR31430"}, Fixture::March2025, december());
    add("FR31400 March", "FR31400", Fixture::March2025, march(), "FR31400_March2025");
    add("FR31405 March", "FR31405", Fixture::March2025, march(), "FR31405_March2025");
    add("FR31415 times as typed", "FR31415", Fixture::March2025,
        typedRange(march(), "htTime", "9", "12"), "FR31415_March2025_0900-1200");
    // The fare boxes read their numbers without separators.
    add("FR31430 fares", "FR31430", Fixture::March2025,
        typedRange(march(), "htPrice", "1000", "2000"), "FR31430_March2025_1000-2000");
}

void TestGoldenGrids::goldenGrid()
{
    QFETCH(QString, name);
    QFETCH(Fixture, fixture);
    QFETCH(ReportInputs, inputs);
    QFETCH(QString, golden);
    QFETCH(int, extra);
    QVERIFY(loadFixture(m_app, fixture));
    const ReportDefinition* def = FindReportDefinition(name);
    QVERIFY2(def, qPrintable(name + " has no report definition"));

    GridStore g;
    SetupReportGrid(*def, g);
    const long records = RunReport(*def, inputs, g);
    // Rankings may order rows of equal net income either way.
    const RankingColumns ranking = rankingColumns(name);
    const QStringList expected =
        withoutTieOrder(readGolden(QFINDTESTDATA("golden/" + golden + ".txt")), ranking);
    QVERIFY2(!expected.isEmpty(), qPrintable(golden));
    compareLines(withoutTieOrder(gridLines(g), ranking), expected);
    QCOMPARE(m_app->messages().count(), 0);

    if (extra & TotalsAreVoucherSums) {
        // No line is lost for a missing name: the totals are the vouchers' own.
        const SqlParams dates{inputs.dateFrom, inputs.dateTo};
        const int last = g.maxRows();
        const int qntCol = def->total.sumCols.first();
        QCOMPARE(g.text(qntCol, last),
                 GetSQLValue("SELECT SUM(sumqnt) FROM sale_m WHERE dealdate BETWEEN ? AND ?", dates)
                     .toString());
        QCOMPARE(g.text(qntCol + 3, last),
                 GetSQLValue("SELECT SUM(sumtotal) FROM sale_m WHERE dealdate BETWEEN ? AND ?", dates)
                     .toString());
    }
    if (extra & RecordPerKeyAndMonth)
        QVERIFY(records >= g.maxRows() - 1);
}

void TestGoldenGrids::totalsAndKeysWithinColumns_data()
{
    QTest::addColumn<QString>("name");
    for (const ReportDefinition* def : AllReportDefinitions())
        QTest::newRow(qPrintable(def->name)) << def->name;
}

// A sum in a text column, or a total, subtotal key or label beyond the
// grid, would fail only when the report runs over data that reaches it.
void TestGoldenGrids::totalsAndKeysWithinColumns()
{
    QFETCH(QString, name);
    const ReportDefinition& def = *FindReportDefinition(name);
    const int cols = int(def.columns.size());
    QVERIFY(cols > 0);
    auto within = [&](int col) { return col >= 1 && col <= cols; };
    auto checkSums = [&](const QList<int>& sums, const char* what) {
        for (int c : sums) {
            QVERIFY2(within(c), qPrintable(QString("%1 column %2 beyond the grid").arg(what).arg(c)));
            QVERIFY2(def.columns[c - 1].isNumber(),
                     qPrintable(QString("%1 column %2 is no number column").arg(what).arg(c)));
        }
    };

    if (def.total.present) {
        QVERIFY(within(def.total.labelCol));
        checkSums(def.total.sumCols, "summed");
        for (const TotalFormula& f : def.total.formulas)
            QVERIFY2(within(f.col), qPrintable(QString("formula column %1").arg(f.col)));
    }
    for (const SubtotalDef& s : def.subtotals) {
        QVERIFY2(within(s.keyCol), qPrintable(QString("key column %1").arg(s.keyCol)));
        if (s.twoColumnKey)
            QVERIFY(within(s.keyCol - 1));
        QVERIFY2(within(s.labelCol), qPrintable(QString("label column %1").arg(s.labelCol)));
        checkSums(s.sumCols, "subtotalled");
        if (s.copyFrom || s.copyTo) {
            QVERIFY(within(s.copyFrom));
            QVERIFY(within(s.copyTo));
            QVERIFY(s.copyFrom <= s.copyTo);
        }
    }
    // Merging inside the merged range of the column to the left needs one.
    for (int c = 1; c <= cols; ++c)
        if (def.columns[c - 1].merge == 2)
            QVERIFY2(c > 1, qPrintable(QString("column %1").arg(c)));
}

QTEST_MAIN(TestGoldenGrids)
#include "test_goldengrids.moc"
