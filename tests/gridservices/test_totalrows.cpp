/*
 * Checks total rows, subtotal rows and the sums strip on GridStore objects that have no window.
 * Helpers in the anonymous namespace build a five-column report grid, add the total row with its
 * SUM formulas before inserting one subtotal level, and describe each row by kind, label, key and
 * amount so that whole layouts compare as string lists. Most tests follow the same order:
 * AddTotalRow, then SetTotalFormula, then InsertSubTotal. One test checks that subtotal rows
 * written while rows arrive give the same grid as a walk over the finished grid. The last test
 * connects the GridStore change signal to copy column sums into a strip grid.
 */
#include "support/GridFill.h"
#include "support/TestApp.h"

#include "gridservices/GridLook.h"
#include "gridservices/GridTotals.h"
#include "gridservices/RunningSubTotal.h"

#include <QTest>

// Total rows, subtotal rows and the sums strip, computed on grid stores
// without a window, as the report engine and the voucher window use them.
class TestTotalRows : public QObject {
    Q_OBJECT
private slots:
    void init() { m_app = std::make_unique<TestApp>(); }
    void cleanup() { m_app.reset(); }

    void totalRowOnEmptyAndFilledGrids();
    void totalAndColumnSumFormulas();
    void subTotals_data();
    void subTotals();
    void twoColumnKeyAndCopiedKeyCells();
    void groupsOfOneWithoutSubtotalStyle();
    void twoLevels();
    void runningSubTotalsAsTheSecondWalk_data();
    void runningSubTotalsAsTheSecondWalk();
    void netColumnFormulaAndFrozenTotals();
    void spacerRowsSumEveryRowOnce();
    void nextQueryAfterSubtotals();
    void sumsStripFollowsFormulaChanges_data();
    void sumsStripFollowsFormulaChanges();

private:
    // A fresh app per test, because some tests set gSpreadStyle on its context.
    std::unique_ptr<TestApp> m_app;
};

namespace {
// A report grid: 1 label, 2 key, 3 and 4 amounts (number cells), 5 copy.
GridStore* reportGrid(GridStore& g, const QStringList& rows)
{
    g.setMaxCols(5);
    CommonSpreadDesign(g, true, true, false, true, true);
    // Only the two amount columns become number cells. They are set before fillRows, so the filled
    // amounts take the number format.
    SetNumberCell(g, 3, 0, false, -1, true);
    SetNumberCell(g, 4, 0, false, -1, true);
    fillRows(g, rows);
    // Returns its argument. The callers here ignore it.
    return &g;
}

void totalsAndSubtotals(GridStore& g, const QString& label = QStringLiteral("[소계]"))
{
    // The total row comes first, then SUM formulas for amount columns 3 and 4, then one subtotal
    // level keyed on column 2. The expected layouts show the total row stays last after the
    // subtotals are inserted.
    AddTotalRow(g, 1, true, QStringLiteral("[합 계]"));
    SetTotalFormula(g, 3);
    SetTotalFormula(g, 4);
    InsertSubTotal(g, 2, {3, 4}, 1, 1, 0, 1, true, 0, false, 0, true, 0, true, 0, 0, label, 0);
}

// Each row as "kind:label|key|amount" with kind D, S (tagged subtotal) or T.
QStringList describe(const GridStore& g)
{
    QStringList out;
    for (int r = 1; r <= g.maxRows(); ++r) {
        // Subtotal rows are recognised by the tag on the row header cell, and the total row by its
        // label in column 1. Every other row counts as D, spacer rows included.
        const QString kind = g.cellTag(0, r) == kSubTotalTag ? "S"
                             : g.text(1, r) == "[합 계]"      ? "T"
                                                              : "D";
        out << kind + ":" + g.text(1, r) + "|" + g.text(2, r) + "|" + g.text(3, r);
    }
    return out;
}
}

void TestTotalRows::totalRowOnEmptyAndFilledGrids()
{
    GridStore empty;
    empty.setMaxCols(3);
    AddTotalRow(empty, 1, true, "[합 계]");
    QCOMPARE(empty.maxRows(), 1);
    // On an empty grid the total row is the only row, and it takes the height of row -1.
    QCOMPARE(empty.rowHeight(1), empty.rowHeight(-1));

    GridStore g;
    reportGrid(g, {"a|k|1", "b|k|2"});
    // Row 2 is the last data row. The total row below it comes out with the same height, 21.
    g.setRowHeight(2, 21);
    // The second argument picks the label column, so the label lands in column 2 of row 3.
    AddTotalRow(g, 2, true, "[합 계]");
    QCOMPARE(g.maxRows(), 3);
    QCOMPARE(g.text(2, 3), QString("[합 계]"));
    QCOMPARE(g.rowHeight(3), 21.0);
    for (int c = 1; c <= 5; ++c) {
        QCOMPARE(winColorNumber(g.backColor(c, 3)), 14741728L);
        QVERIFY(g.lock(c, 3));
        QVERIFY(g.fontBold(c, 3));
    }
    // Columns 1 to 5 become bold, but the row header cell does not.
    QVERIFY(!g.fontBold(0, 3));
}

void TestTotalRows::totalAndColumnSumFormulas()
{
    GridStore g;
    g.setMaxCols(12);
    g.setMaxRows(40);
    SetTotalFormula(g, 12);
    // The total goes into the last row, 40, and sums rows 1 to 39 of column 12 in R1C1 form.
    QCOMPARE(g.formula(12, 40), QString("SUM(R1C12:R39C12)"));

    GridStore v;
    v.setMaxCols(10);
    v.setMaxRows(7);
    for (int r = 1; r <= 7; ++r) {
        v.setText(5, r, QString::number(r));
        v.setText(10, r, "old");
    }
    // Puts SUM of column 5 into row 1 of column 10, giving 1+2+...+7 = 28. Rows 2 to 7 of column
    // 10 lose both their old text and any formula.
    SetColSumFormula(v, 5, 10);
    QCOMPARE(v.formula(10, 1), QString("SUM(R1C5:R7C5)"));
    QCOMPARE(v.text(10, 1), QString("28"));
    for (int r = 2; r <= 7; ++r) {
        QCOMPARE(v.text(10, r), QString());
        QVERIFY(!v.hasFormula(10, r));
    }
}

void TestTotalRows::subTotals_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("expected");
    // Group A (1+2 = 3), group B (3) and group C (4+5 = 9) each get a subtotal after their last
    // row. The total of 15 sums data rows only, not the subtotals.
    QTest::newRow("keys A A B C C")
        << QStringList{"|A|1", "|A|2", "|B|3", "|C|4", "|C|5"}
        << QStringList{"D:|A|1", "D:|A|2", "S:[소계]|A|3", "D:|B|3", "S:[소계]|B|3",
                       "D:|C|4", "D:|C|5", "S:[소계]|C|9", "T:[합 계]||15"};
    // When the whole grid is one group, no subtotal is written and the total alone covers it.
    QTest::newRow("one group") << QStringList{"|A|1", "|A|2", "|A|3"}
                               << QStringList{"D:|A|1", "D:|A|2", "D:|A|3", "T:[합 계]||6"};
    QTest::newRow("one data row") << QStringList{"|A|7"}
                                  << QStringList{"D:|A|7", "T:[합 계]||7"};
    // The carried-forward row gets no subtotal and is not counted in A's 3, but the total includes
    // it: 100+1+2 = 103.
    QTest::newRow("carried forward")
        << QStringList{"|[전기이월]|100", "|A|1", "|A|2"}
        << QStringList{"D:|[전기이월]|100", "D:|A|1", "D:|A|2", "S:[소계]|A|3",
                       "T:[합 계]||103"};
    QTest::newRow("text amounts count as their leading number or 0")
        << QStringList{"|A|x", "|B|4"}
        << QStringList{"D:|A|", "S:[소계]|A|0", "D:|B|4", "S:[소계]|B|4", "T:[합 계]||4"};
}

void TestTotalRows::subTotals()
{
    QFETCH(QStringList, rows);
    GridStore g;
    reportGrid(g, rows);
    totalsAndSubtotals(g);
    QTEST(describe(g), "expected");
    // The total row keeps its sum as a value, without formula.
    QVERIFY(!g.hasFormula(3, g.maxRows()));
    // Every tagged subtotal row is locked and bold in its cells but not in the header cell, and
    // painted from column 1 to column 5.
    for (int r = 1; r <= g.maxRows(); ++r) {
        if (g.cellTag(0, r) != kSubTotalTag)
            continue;
        QVERIFY(g.lock(2, r));
        QVERIFY(g.fontBold(2, r));
        QVERIFY(!g.fontBold(0, r));
        QCOMPARE(winColorNumber(g.backColor(1, r)), 14745568L);
        QCOMPARE(winColorNumber(g.backColor(5, r)), 14745568L);
    }
}

void TestTotalRows::twoColumnKeyAndCopiedKeyCells()
{
    // Keys joined from columns 1 and 2: "1"+"23" and "12"+"3" are one group.
    GridStore g;
    g.setMaxCols(5);
    SetNumberCell(g, 4, 0, false, -1, true);
    // The rows have no value in column 3. Column 4 holds the amounts 5, 6 and 7.
    const QStringList rows{"1|23||5", "12|3||6", "2|2||7"};
    fillRows(g, rows);
    AddTotalRow(g, 3, true, "[합 계]");
    SetTotalFormula(g, 4);
    // The expected results put the subtotal of rows 1 and 2 (5+6 = 11) at row 3. Row 3 of the data
    // moves to row 4, its subtotal of 7 goes to row 5, and the total at row 6 is 18.
    InsertSubTotal(g, 2, {4}, 0, 3, 0, 1, true, 0, true, 0, true, 1, true, 0, 2, "[계]", 0);
    QCOMPARE(g.cellTag(0, 3), kSubTotalTag);
    QCOMPARE(g.text(4, 3), QString("11"));
    // The copied cells of the group's last row replace the joined key.
    QCOMPARE(g.text(1, 3), QString("12"));
    QCOMPARE(g.text(2, 3), QString("3"));
    // The subtotal label goes into column 3 of the subtotal row.
    QCOMPARE(g.text(3, 3), QString("[계]"));
    QCOMPARE(g.cellTag(0, 5), kSubTotalTag);
    QCOMPARE(g.text(4, 5), QString("7"));
    QCOMPARE(g.text(4, 6), QString("18"));
}

void TestTotalRows::groupsOfOneWithoutSubtotalStyle()
{
    // Style 0 writes no subtotal for a group of one row: A gets none, while B (2+3 = 5) keeps its
    // own.
    m_app->context().gSpreadStyle = 0;
    GridStore g;
    reportGrid(g, {"|A|1", "|B|2", "|B|3"});
    totalsAndSubtotals(g);
    QCOMPARE(describe(g), (QStringList{"D:|A|1", "D:|B|2", "D:|B|3", "S:[소계]|B|5",
                                       "T:[합 계]||6"}));
}

void TestTotalRows::twoLevels()
{
    // Inner level on (column 1 + column 2), outer on column 1: the inner
    // subtotal rows copy column 1 so the outer level finds them in its groups.
    GridStore g;
    reportGrid(g, {"X|a|1", "X|a|2", "X|b|3", "Y|c|4"});
    AddTotalRow(g, 1, true, "[합 계]");
    SetTotalFormula(g, 3);
    // The inner level runs first. The outer call on column 1 then sees the inner subtotal rows
    // inside its groups.
    InsertSubTotal(g, 2, {3}, 0, 5, 0, 1, true, 0, true, 0, true, 1, true, 0, 0, "[일계]", 0);
    InsertSubTotal(g, 1, {3}, 0, 5, 0, 1, true, 0, false, 0, true, 1, true, 0, 0, "[월계]", 0);
    QStringList got;
    for (int r = 1; r <= g.maxRows(); ++r)
        got << g.text(1, r) + "|" + g.text(3, r) + "|" + g.text(5, r);
    // The month subtotal for X, 6, counts the data rows 1+2+3, not the inner subtotals. Y's single
    // row 4 gets both an inner and an outer subtotal, and the total of 10 sums the data rows.
    QCOMPARE(got, (QStringList{"X|1|", "X|2|", "X|3|[일계]", "X|3|", "X|3|[일계]", "X|6|[월계]",
                               "Y|4|", "Y|4|[일계]", "Y|4|[월계]", "[합 계]|10|"}));
    // Column 1 merges each month over its rows and both levels' subtotal rows.
    g.setColMerge(1, 1);
    // The merge in column 1 spans rows 1 to 6 for X and rows 7 to 9 for Y, leaving the total row
    // outside.
    QCOMPARE(g.mergeRange(1, 1), qMakePair(1, 6));
    QCOMPARE(g.mergeRange(1, 7), qMakePair(7, 9));
}

void TestTotalRows::runningSubTotalsAsTheSecondWalk_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("total");
    QTest::addColumn<int>("spreadStyle");
    QTest::addColumn<bool>("twoColumnKey");
    // Each of the seven row sets runs with and without a total and with spread styles 0 and 1,
    // giving 28 cases.
    const QStringList groups{"x|A|1|2|p", "x|A|2|2|q", "x|B|3|2|r", "y|C|4|2|s", "y|C|5|2|t"};
    const QStringList oneGroup{"|A|1", "|A|2", "|A|3"};
    const QStringList carried{"|[전기이월]|100", "|A|1", "|A|2", "|B|5"};
    const QStringList ones{"|A|1", "|B|2", "|B|3", "|C|4"};
    // These rows have three cells, so the amount sits in column 3 and the key is joined from
    // columns 1 and 2.
    const QStringList joined{"1|23|5", "12|3|6", "2|2|7"};
    for (const bool total : {true, false}) {
        const char* t = total ? "total" : "no total";
        for (const int style : {0, 1}) {
            const QByteArray s = " style " + QByteArray::number(style) + ", " + t;
            QTest::newRow(("groups" + s).constData()) << groups << total << style << false;
            QTest::newRow(("one group" + s).constData()) << oneGroup << total << style << false;
            QTest::newRow(("one row" + s).constData()) << QStringList{"|A|7"} << total << style << false;
            QTest::newRow(("two rows" + s).constData()) << QStringList{"|A|7", "|B|1"} << total << style << false;
            QTest::newRow(("carried forward" + s).constData()) << carried << total << style << false;
            QTest::newRow(("groups of one" + s).constData()) << ones << total << style << false;
            QTest::newRow(("two-column key" + s).constData()) << joined << total << style << true;
        }
    }
}

// Subtotal rows written as the rows come give the grid that the walk over
// the finished grid gives: rows, texts, sums, looks, tags and heights.
void TestTotalRows::runningSubTotalsAsTheSecondWalk()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, total);
    QFETCH(int, spreadStyle);
    QFETCH(bool, twoColumnKey);
    m_app->context().gSpreadStyle = spreadStyle;
    // copyFrom and copyTo are 1 and 2 for the joined key and 5 otherwise. Both paths get the same
    // pair.
    const int copyFrom = twoColumnKey ? 1 : 5, copyTo = twoColumnKey ? 2 : 5;

    GridStore walked;
    reportGrid(walked, rows);
    if (total) {
        AddTotalRow(walked, 1, true, QStringLiteral("[합 계]"));
        SetTotalFormula(walked, 3);
    }
    // The walked grid gets its subtotals in one pass over the finished rows.
    InsertSubTotal(walked, 2, {3, 4}, 1, 1, 0, 1, total, 0, twoColumnKey, 0, true, copyFrom, true,
                   0, copyTo, QStringLiteral("[소계]"), 0);

    GridStore running;
    reportGrid(running, {});
    running.setReDraw(false);
    // The running level takes the same key column, amount columns, label, copy columns and key
    // flag as the InsertSubTotal call above.
    RunningSubTotal level(running, {2, {3, 4}, 1, QStringLiteral("[소계]"), copyFrom, copyTo, twoColumnKey},
                          total);
    auto write = [&](int at, const QString& row) {
        running.setMaxRows(at);
        const QStringList cells = row.split('|');
        for (int c = 0; c < cells.size(); ++c)
            running.setText(c + 1, at, cells[c]);
    };
    int at = 0;
    for (const QString& row : rows) {
        // place gets the last row used and hands the row it chose to the callback, which writes
        // the data there. add then takes that row into the running group.
        at = level.place(at, false, [&](int r) { write(r, row); });
        level.add(at);
    }
    // finish gets the count of data rows, after the last data row is written.
    level.finish(int(rows.size()));
    running.setReDraw(true);

    // The walked grid's total row is left out of the comparison, because the running grid gets
    // none. With total false there is nothing to drop.
    const int last = walked.maxRows() - (total ? 1 : 0);
    QCOMPARE(running.maxRows(), last);
    for (int r = 1; r <= last; ++r) {
        QCOMPARE(running.cellTag(0, r), walked.cellTag(0, r));
        QCOMPARE(running.rowHeight(r), walked.rowHeight(r));
        // Column 0 is included, so the header cells of subtotal rows must match too.
        for (int c = 0; c <= 5; ++c) {
            const QString where = QStringLiteral("col %1 row %2").arg(c).arg(r);
            const CellLook x = running.look(c, r), y = walked.look(c, r);
            QVERIFY2(running.text(c, r) == walked.text(c, r), qPrintable(where));
            QVERIFY2(x.locked == y.locked && x.back == y.back && x.bold == y.bold,
                     qPrintable(where));
        }
    }
}

void TestTotalRows::netColumnFormulaAndFrozenTotals()
{
    // Column 5 is net = column 3 - column 4 on every row; the total row's
    // own SUM takes its place there; subtotal rows get their group's net.
    GridStore g;
    reportGrid(g, {"|A|100|30", "|A|50|60", "|B|10|1"});
    SetNumberCell(g, 5, 0, false, -1, true);
    // Row -1 applies the formula to every row. For row 2 that gives 50 - 60 = -10, shown in red.
    QVERIFY(g.setFormula(5, -1, "RC3-RC4"));
    QCOMPARE(g.text(5, 2), QString("-10"));
    QCOMPARE(g.foreColor(5, 2), QColor(255, 0, 0));
    AddTotalRow(g, 1, true, "[합 계]");
    for (int c : {3, 4, 5})
        SetTotalFormula(g, c);
    // The total row 4 sums column 5 over rows 1 to 3: 70 + (-10) + 9 = 69.
    QCOMPARE(g.text(5, 4), QString("69"));
    InsertSubTotal(g, 2, {3, 4, 5}, 2, 1, 0, 1, true, 0, false, 0, true, 0, true, 0, 0, "[소계]", 0);
    QCOMPARE(g.text(5, 3), QString("60"));     // subtotal of A: 150 - 90
    QCOMPARE(g.text(5, 5), QString("9"));
    // The total has moved to row 6 and still reads 69, the sum of the two group nets 60 and 9.
    QCOMPARE(g.text(5, 6), QString("69"));
    QCOMPARE(g.text(5, 4), QString("9"));      // the data row moved down keeps its formula
    // Frozen: later changes to the data rows leave the total as it was.
    g.setText(3, 1, "1000");
    // The row formula updates row 1 to 1000 - 30 = 970, while the column 3 total stays at
    // 100+50+10 = 160.
    QCOMPARE(g.text(5, 1), QString("970"));
    QCOMPARE(g.text(3, 6), QString("160"));
    QCOMPARE(g.text(5, 6), QString("69"));
}

void TestTotalRows::spacerRowsSumEveryRowOnce()
{
    GridStore g;
    reportGrid(g, {"|A|1", "|A|2", "|B|4"});
    AddTotalRow(g, 1, true, "[합 계]");
    SetTotalFormula(g, 3);
    // The last argument 1 adds an empty row after each subtotal. The total 1+2+4 = 7 still counts
    // each data row once.
    InsertSubTotal(g, 2, {3}, 0, 1, 0, 1, true, 0, false, 0, true, 0, true, 0, 0, "[소계]", 1);
    QCOMPARE(describe(g), (QStringList{"D:|A|1", "D:|A|2", "S:[소계]|A|3", "D:||", "D:|B|4",
                                       "S:[소계]|B|4", "D:||", "T:[합 계]||7"}));
    // The spacer row is one cell spanning all five columns, and its height is 1.5 times the
    // subtotal row's height.
    QCOMPARE(g.cellSpan(1, 4), QSize(5, 1));
    QCOMPARE(g.rowHeight(4), g.rowHeight(3) * 1.5);
}

void TestTotalRows::nextQueryAfterSubtotals()
{
    // Each query empties the grid and builds its rows, total and subtotals
    // again; nothing of the last one may linger.
    GridStore g;
    reportGrid(g, {"|A|1", "|A|2", "|B|3"});
    g.setReDraw(false);
    for (int round = 0; round < 3; ++round) {
        // Shrinking to 0 and growing back to 3 must drop the previous round's subtotal and total
        // rows.
        g.setMaxRows(0);
        g.setMaxRows(3);
        for (int r = 1; r <= 3; ++r) {
            g.setText(2, r, r < 3 ? "A" : "B");
            // Amounts of 1, 2 and 3 times round+1 give a total of 6 times round+1.
            g.setValue(3, r, r * (round + 1));
        }
        totalsAndSubtotals(g);
        QCOMPARE(g.text(3, g.maxRows()), QString::number(6 * (round + 1)));
        // Three data rows, two subtotals and one total make 6 rows each round.
        QCOMPARE(g.maxRows(), 6);
    }
    g.setReDraw(true);
    g.setMaxRows(0);
    g.setMaxRows(2);
    g.setText(3, 1, "5");
    // After the rounds, a plain formula in a rebuilt grid still evaluates: the sum of 5 is 5.
    QVERIFY(g.setFormula(3, 2, "SUM(R1C3:R1C3)"));
    QCOMPARE(g.text(3, 2), QString("5"));
}

void TestTotalRows::sumsStripFollowsFormulaChanges_data()
{
    // How the voucher window comes back to sums of 0.
    QTest::addColumn<QString>("sequence");
    QTest::newRow("F4 deletes every line") << "delete";
    QTest::newRow("new voucher") << "new";
    QTest::newRow("voucher whose sums are 0") << "zero";
}

void TestTotalRows::sumsStripFollowsFormulaChanges()
{
    QFETCH(QString, sequence);
    // The voucher entry grid and its strip: columns 10..13 hold the column
    // sums in row 1; each change there is copied into the strip.
    GridStore list, strip;
    list.setMaxCols(13);
    CommonSpreadDesign(list, false, true, false, true, true);
    for (int c : {4, 6, 7, 8, 10, 11, 12, 13})
        SetNumberCell(list, c, 0, true, -1, true);
    // Column 6 is column 4 times column 5 on every row, and column 8 is column 6 plus column 7.
    list.setFormula(6, -1, "RC4*RC5");
    list.setFormula(8, -1, "RC6+RC7");
    for (int c = 9; c <= 13; ++c)
        list.setColHidden(c, true);
    list.setColWidth(3, 7.87);
    strip.setMaxCols(1);
    strip.setMaxRows(1);
    // The strip gets 13 columns with the list's hidden columns and widths, and its one row gets
    // the total label and total colour.
    InitTotalSpread(strip, list, 1);
    QCOMPARE(strip.maxCols(), 13);
    QVERIFY(strip.colHidden(10));
    QVERIFY(!strip.colHidden(3));
    QCOMPARE(strip.colWidth(3), 7.87);
    QCOMPARE(strip.text(1, 1), QString("[합 계]"));
    QCOMPARE(strip.backColor(4, 1), TotalRowColor());
    QCOMPARE(strip.text(0, 1), QString(" "));
    QCOMPARE(strip.settings().operationMode, 0);

    // Sums in row 1 of columns 10 to 13 go to strip columns 5 to 8, five columns to the left.
    QObject::connect(&list, &GridStore::change, [&](int col, int row) {
        if (row == 1 && col >= 10 && col <= 13)
            strip.setText(col - 5, 1, list.text(col, 1));
    });
    auto addEmptyRow = [&] {
        list.setMaxRows(list.maxRows() + 1);
        // Source columns 5 to 8 map to sum columns 10 to 13. The formulas are set again after each
        // new row so every SUM covers the new row count.
        for (auto [src, dst] : {std::pair{5, 10}, {6, 11}, {7, 12}, {8, 13}})
            SetColSumFormula(list, src, dst);
    };
    addEmptyRow();
    QCOMPARE(list.dataRowCnt(), 0);   // the entry row holds formulas only
    list.setTextByUser(4, 1, "1000");
    list.setTextByUser(5, 1, "3");
    // 1000 times 3 gives 3000 in column 6. That value is summed into column 11 and copied to strip
    // column 6.
    QCOMPARE(strip.text(6, 1), QString("3000"));
    addEmptyRow();
    list.setTextByUser(4, 2, "500");
    list.setTextByUser(5, 2, "2");
    list.setTextByUser(7, 2, "100");
    // Quantity 3+2 = 5. Column 8 totals (3000+0) + (1000+100) = 4100.
    QCOMPARE(strip.text(5, 1), QString("5"));
    QCOMPARE(strip.text(8, 1), QString("4100"));

    if (sequence == "delete") {
        // Deleting the last line leaves one entry row.
        DeleteSpreadRow(list, 2, false, true);
        // With only row 1 left, the sum of column 8 falls back to 3000.
        QCOMPARE(strip.text(8, 1), QString("3000"));
        DeleteSpreadRow(list, 1, false, true);
        QCOMPARE(list.maxRows(), 0);
        addEmptyRow();
    } else if (sequence == "new") {
        // A new voucher empties the list and then adds one entry row.
        list.setMaxRows(0);
        addEmptyRow();
    } else {
        list.setMaxRows(0);
        addEmptyRow();
        // This row holds zeros, so 0 times 0 keeps every sum at 0 even with a filled row.
        list.setText(4, 1, "0");
        list.setText(5, 1, "0");
        addEmptyRow();
    }
    // Every strip sum column must read 0 after each sequence. That holds only if each change to
    // the sum formulas reaches the strip through the change signal.
    for (int c = 5; c <= 8; ++c)
        QCOMPARE(strip.text(c, 1), QString("0"));
}

QTEST_MAIN(TestTotalRows)
#include "test_totalrows.moc"
