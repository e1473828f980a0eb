/*
 * Seeds the main database with one user and two courses for each test, then fills a GridStore
 * through SetupVoucherListGrid and FillVoucherList for the trip and expense lists. Each test
 * compares the returned row count and each row's cells joined by "|". Every test gets a fresh
 * TestApp, so rows inserted in one never reach another. The period heading used when printing is
 * checked on its own.
 */
#include "core/db/DataAccess.h"
#include "platform/grid/GridStore.h"
#include "support/GridFill.h"
#include "support/TestApp.h"
#include "vouchers/lists/VoucherListKinds.h"

#include <QTest>

// The two voucher lists' queries and the grids they fill.
class TestVoucherLists : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> t;

private slots:
    void init()
    {
        t = std::make_unique<TestApp>();
        QVERIFY(t->openMainDb());
        // Writer '01' resolves to this name; vouchers by any other writer show an empty name.
        ExecSQL("INSERT INTO local_user (code, loginid, name) VALUES ('01', 'kim', '김철수')");
        // Courses 5 and 6 give the trip rows their course names; course 99, used below, has no row
        // here.
        ExecSQL("INSERT INTO course_m (sn, code3, csname) VALUES (5, '05-1', '서울-부산')");
        ExecSQL("INSERT INTO course_m (sn, code3, csname) VALUES (6, '06-1', '대전-광주')");
    }
    void cleanup() { t.reset(); }

    void tripListTakesTheWholePeriodInDateOrder()
    {
        // Inserted out of order: the list orders by date, then number.
        const char* vouchers[][2] = {{"2026-12-14", "5"}, {"2026-12-01", "6"}, {"2026-11-30", "5"},
                                     {"2026-12-15", "5"}, {"2026-12-01", "5"}, {"2026-12-14", "99"}};
        // The expected voucher numbers 1 to 6 follow this insertion order, so on 2026-12-01
        // voucher 2 (course 6) sorts before voucher 5.
        for (auto& v : vouchers)
            ExecSQL("INSERT INTO sale_m (writer, dealdate, csno) VALUES ('01', ?, ?)",
                    SqlParams{v[0], v[1]});
        GridStore g;
        SetupVoucherListGrid(g, TripVoucherList());
        // Both period bounds are inclusive: 11-30 and 12-15 drop out and four vouchers remain,
        // including the one on course 99, listed with an empty course name.
        QCOMPARE(FillVoucherList(g, TripVoucherList(), "2026-12-01", "2026-12-14"), 4L);
        QCOMPARE(rowTexts(g), (QStringList{"2026-12-01|2|대전-광주", "2026-12-01|5|서울-부산",
                                       "2026-12-14|1|서울-부산", "2026-12-14|6|"}));
        // One date over consecutive rows shows once.
        QCOMPARE(g.mergeRange(1, 2), std::make_pair(1, 2));
        // The arguments are column, then row, as in displayText below: the date in column 1 spans
        // rows 1 to 2, while the number column does not merge.
        QCOMPARE(g.mergeRange(2, 2), std::make_pair(2, 2));
        // The first day of a month alone.
        QCOMPARE(FillVoucherList(g, TripVoucherList(), "2026-12-01", "2026-12-01"), 2L);
        // A fill that matches nothing still clears the rows left by the previous fill, so maxRows
        // drops to 0.
        QCOMPARE(FillVoucherList(g, TripVoucherList(), "2026-12-16", "2026-12-31"), 0L);
        QCOMPARE(g.maxRows(), 0);
    }

    void expenseListSumsEachVoucher()
    {
        ExecSQL("INSERT INTO expense_m (sno, writer, dealdate) VALUES (1, '01', '2026-12-13')");
        ExecSQL("INSERT INTO expense_m (sno, writer, dealdate) VALUES (2, '01', '2026-12-14')");
        ExecSQL("INSERT INTO expense_m (sno, writer, dealdate) VALUES (3, '01', '2026-12-12')");
        // Writer 'zz' has no local_user row: the voucher is still listed, with an empty name.
        ExecSQL("INSERT INTO expense_m (sno, writer, dealdate) VALUES (4, 'zz', '2026-12-14')");
        // Vouchers 3 (12-12) and 5 (12-15) fall outside the period and are left out.
        ExecSQL("INSERT INTO expense_m (sno, writer, dealdate) VALUES (5, '01', '2026-12-15')");
        // Voucher 1's lines sum to 15000 + 2500 - 500 = 17000, so negative totals subtract.
        for (const char* line : {"1, 1, 15000", "1, 2, 2500", "1, 4, -500", "2, 1, 7", "3, 1, 10",
                                 "4, 1, 1000000", "5, 1, 10"})
            ExecSQL(QString("INSERT INTO expense_d (mno, seq, total) VALUES (%1)").arg(line));
        // Voucher 2 loses all its lines: still listed, with 0.
        ExecSQL("DELETE FROM expense_d WHERE mno = 2");
        GridStore g;
        SetupVoucherListGrid(g, ExpenseVoucherList());
        // Three rows: vouchers 1, 2 and 4, ordered by date, then number.
        QCOMPARE(FillVoucherList(g, ExpenseVoucherList(), "2026-12-13", "2026-12-14"), 3L);
        QCOMPARE(rowTexts(g), (QStringList{"2026-12-13|1|김철수|17000", "2026-12-14|2|김철수|0",
                                       "2026-12-14|4||1000000"}));
        // Column 4, row 3 is voucher 4's total: rowTexts gives the raw 1000000, while the
        // displayed text is grouped in thousands.
        QCOMPARE(g.displayText(4, 3), QString("1,000,000"));
        // The fill shows no message, even for a voucher with no lines or an unknown writer.
        QCOMPARE(t->messages().count(), 0);
    }

    void printHeadingJoinsThePeriod()
    {
        QCOMPARE(VoucherListPeriodHeading("2007-10-01", "2007-10-22"),
                 QString("( 전표일자: 2007-10-01 ~ 2007-10-22 )"));
    }
};

QTEST_MAIN(TestVoucherLists)
#include "test_voucherlists.moc"
