#include "support/TestApp.h"

#include "YearWeekdayReports.h"
#include "ReportTestSupport.h"

#include "reports/engine/MonthlyRanking.h"

using namespace report;

// The monthly ranking by itself, then FR31215, which lays it out with the
// drivers' incomes.
class TestDriverRanking : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(startWithReportFixture(m_app));
        loadManagementFixture();
    }
    void cleanup() { m_app.reset(); }

    void rankByMonth_data();
    void rankByMonth();
    void monthsApart();
    void gridDesign();
    void rangeRanksAmongListed();

private:
    std::unique_ptr<TestApp> m_app;
};

namespace {
using Figures = QList<std::optional<double>>;
using Ranks = QList<std::optional<int>>;

// One month's figures of several drivers (in January), ranked.
Ranks rankOneMonth(const Figures& month)
{
    std::vector<MonthFigures> rows(size_t(month.size()));
    for (int i = 0; i < month.size(); ++i)
        rows[size_t(i)][0] = month[i];
    const std::vector<MonthRanks> ranks = RankByMonth(rows);
    Ranks out;
    for (const MonthRanks& r : ranks)
        out << r[0];
    return out;
}
}

Q_DECLARE_METATYPE(Figures)
Q_DECLARE_METATYPE(Ranks)

void TestDriverRanking::rankByMonth_data()
{
    QTest::addColumn<Figures>("figures");
    QTest::addColumn<Ranks>("ranks");
    const std::optional<double> none;
    const std::optional<int> noRank;
    QTest::newRow("one driver") << Figures{700} << Ranks{1};
    QTest::newRow("order") << Figures{300, 900, 600} << Ranks{3, 1, 2};
    QTest::newRow("tie, then a skip") << Figures{500, 500, 300} << Ranks{1, 1, 3};
    QTest::newRow("tie below") << Figures{900, 300, 300} << Ranks{1, 2, 2};
    // A 0 keeps rank 1 and is no one's better.
    QTest::newRow("zero") << Figures{0, 800, 400} << Ranks{1, 1, 2};
    QTest::newRow("negative below positives") << Figures{-100, 500, 200} << Ranks{3, 1, 2};
    QTest::newRow("two negatives") << Figures{-100, 900, -50} << Ranks{3, 1, 2};
    // Not above 0 in total: nobody is ranked, every driver shows 1.
    QTest::newRow("total zero") << Figures{500, -500} << Ranks{1, 1};
    QTest::newRow("total negative") << Figures{-800, 500, 100} << Ranks{1, 1, 1};
    QTest::newRow("all zero") << Figures{0, 0} << Ranks{1, 1};
    // A driver without a voucher in the month has no rank and moves none.
    QTest::newRow("no figure") << Figures{none, 300, none, 200} << Ranks{noRank, 1, noRank, 2};
    QTest::newRow("nobody") << Figures{none, none} << Ranks{noRank, noRank};
    QTest::newRow("no drivers") << Figures{} << Ranks{};
}

void TestDriverRanking::rankByMonth()
{
    QFETCH(Figures, figures);
    QFETCH(Ranks, ranks);
    QCOMPARE(rankOneMonth(figures), ranks);
}

void TestDriverRanking::monthsApart()
{
    // Each month ranks by itself: the same two drivers swap places.
    std::vector<MonthFigures> rows(2);
    rows[0][0] = 100;
    rows[1][0] = 200;
    rows[0][11] = 900;
    rows[1][11] = 50;
    rows[1][5] = 0;
    const std::vector<MonthRanks> r = RankByMonth(rows);
    QCOMPARE(r[0][0], std::optional<int>(2));
    QCOMPARE(r[1][0], std::optional<int>(1));
    QCOMPARE(r[0][11], std::optional<int>(1));
    QCOMPARE(r[1][11], std::optional<int>(2));
    QCOMPARE(r[1][5], std::optional<int>(1));
    QCOMPARE(r[0][5], std::optional<int>());
}

void TestDriverRanking::gridDesign()
{
    ReportInputs in;
    in.year = "2026";
    const auto g = runManagementReport("FR31215", in);
    QCOMPARE(g->colHeaderRows(), 3);
    QCOMPARE(g->text(2, GridAddr::headerRow(0)), QString("01월"));
    QCOMPARE(g->text(13, GridAddr::headerRow(0)), QString("12월"));
    QCOMPARE(g->text(5, GridAddr::headerRow(1)), QString("순위"));
    QCOMPARE(g->text(5, GridAddr::headerRow(2)), QString("총수입"));
    QCOMPARE(g->text(1, GridAddr::headerRow(0)), QString("기사명"));
    QCOMPARE(g->text(1, GridAddr::headerRow(1)), QString());
    // D01 and D02 are both 김철수: one name cell over their four rows, while
    // their figures stay apart; 이영희 spans her own two.
    QCOMPARE(g->mergeRange(1, 1), qMakePair(1, 4));
    QCOMPARE(g->mergeRange(1, 5), qMakePair(5, 6));
    QCOMPARE(g->mergeRange(4, 1), qMakePair(1, 1));
    for (int r = 1; r <= 2; ++r)
        QCOMPARE(g->cellType(4, r), CellType::Number);
}

void TestDriverRanking::rangeRanksAmongListed()
{
    // Without D01, the best driver of December, D03 ranks first.
    ReportInputs in;
    in.year = "2026";
    in.set("ufDriv", {"D02", "김철수"}, {"D09", ""});
    const auto g = runManagementReport("FR31215", in);
    QCOMPARE(dataColumn(*g, 13),
             (QStringList{"2", "10000", "1", "10200", "", "", "3", "6000"}));
    QCOMPARE(g->displayText(13, g->maxRows()), QString("26,200"));
}

QTEST_MAIN(TestDriverRanking)
#include "test_driverranking.moc"
