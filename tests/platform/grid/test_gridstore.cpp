/*
 * Checks GridStore on its own, without a widget, one private slot per behaviour, each with a fresh
 * TestApp made in init and dropped in cleanup. Most slots fill rows with fillRows: each string is
 * one data row, its fields split at '|' into columns 1, 2, and so on. The reads below show the
 * addressing. Column -1 or row -1 means a whole column, a whole row, or with both the grid. Row 0
 * is the first header row and column 0 the row header. Further header rows come from
 * GridAddr::headerRow. Values, formulas and looks are then read back and compared cell by cell.
 */
#include "support/GridFill.h"
#include "support/TestApp.h"

#include "platform/grid/GridStore.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

// The cell store without a widget: size, rows moving with their properties,
// header rows, values, types, formulas, look precedence, search, sort, merges.
class TestGridStore : public QObject {
    Q_OBJECT
private slots:
    // Each slot gets its own TestApp, and cleanup destroys it, so nothing built by one slot
    // outlives it into the next.
    void init() { m_app = std::make_unique<TestApp>(); }
    void cleanup() { m_app.reset(); }

    void maxRowsZeroKeepsHeadersAndAddsEmptyRows();
    void insertAndDeleteMoveRowPropertiesAndKeepMaxRows();
    void headerRowsAreAddressedAndRemoved();
    void manyRowsInsertedInOnePass();
    void clearingKeepsHeaderTextsAndTheNextFillIsWhole();
    void dataRowCntCountsValuesNotFormulas();
    void numberCellsReadPlainAndShowFormatted_data();
    void numberCellsReadPlainAndShowFormatted();
    void numbersReadByTheirOwnCell();
    void typedNumbersAreRead_data();
    void typedNumbersAreRead();
    void userEditsKeepToTheCellType();
    void sumAndColumnFormulas();
    void columnFormulaFollowsRowsAddedLater();
    void emptyFormulaFreezesTheValue();
    void formulaResultsRaiseChange();
    void formulasWaitWhileDrawingIsOff();
    void formulaChainsSettleInAnyOrder();
    void rowValuesWriteAsCellByCell_data();
    void rowValuesWriteAsCellByCell();
    void writesWhileDrawingIsOffGiveTheSameGridAndOneReset();
    void equalTextsOutliveEachOther();
    void manyTextsReadBackAfterReuse();
    void lookPrecedenceAndCoarserSettingsClearFiner();
    void blockLooksReadAsCellByCell();
    void oddEvenColoursAndRedNegatives();
    void searchRowAndCol_data();
    void searchRowAndCol();
    void sortMovesWholeRowsNumbersByValue();
    void mergeRanges();
    void mergedCellsCompareAsTheyRead();
    void activeCellAddressing();

private:
    // Held only between init and cleanup; every GridStore in a slot is a local that goes before
    // it.
    std::unique_ptr<TestApp> m_app;
};

// Shrinking to zero rows keeps row 0's header text. Growing again to 5 rows gives empty cells, so
// dataRowCnt is 0.
void TestGridStore::maxRowsZeroKeepsHeadersAndAddsEmptyRows()
{
    GridStore g;
    g.setMaxCols(3);
    g.setText(1, 0, "코드");
    fillRows(g, {"a|b|c", "d|e|f"});
    g.setMaxRows(0);
    QCOMPARE(g.maxRows(), 0);
    QCOMPARE(g.text(1, 0), QString("코드"));
    g.setMaxRows(5);
    QCOMPARE(g.maxRows(), 5);
    QCOMPARE(g.text(1, 1), QString());
    QCOMPARE(g.dataRowCnt(), 0);
    g.setText(1, 1, QVariant(QString("field")));
    g.setText(1, 1, QVariant());   // a Null field shows empty
    QCOMPARE(g.text(1, 1), QString());
    g.setText(2, 1, QVariant(1234));
    QCOMPARE(g.text(2, 1), QString("1234"));
    QString v;
    // (3, 5) is the last column of the last row, so it is still in range. Column 4 and row 6 lie
    // one past maxCols 3 and maxRows 5.
    QVERIFY(g.getText(3, 5, v));
    QVERIFY(!g.getText(4, 1, v));   // no such column
    QVERIFY(!g.getText(1, 6, v));   // no such row
}

// Row 2 gets a height, a tag, a row back colour, a bold row-header cell and a text, and row 3 is
// hidden. These show which properties travel with a row when rows are inserted or deleted.
void TestGridStore::insertAndDeleteMoveRowPropertiesAndKeepMaxRows()
{
    GridStore g;
    g.setMaxCols(2);
    fillRows(g, {"r1|1", "r2|2", "r3|3", "r4|4"});
    g.setRowHeight(2, 20);
    g.setCellTag(0, 2, "subtot");
    g.setBackColor(-1, 2, QColor(1, 2, 3));
    g.setFontBold(0, 2, true);
    g.setText(0, 2, "x");
    g.setRowHidden(3, true);

    // One blank row goes in at 2. r2..r4 move down a row, and because maxRows stays 4, r4 is
    // dropped. The new row 2 takes the default height that rowHeight(-1) reads.
    g.insertRows(2, 1);
    QCOMPARE(g.maxRows(), 4);                 // the last row fell off
    QCOMPARE(g.text(1, 2), QString());
    QCOMPARE(g.text(1, 3), QString("r2"));
    QCOMPARE(g.rowHeight(3), 20.0);
    QCOMPARE(g.rowHeight(2), g.rowHeight(-1));
    QCOMPARE(g.cellTag(0, 3), QString("subtot"));
    QCOMPARE(g.cellTag(0, 2), QString());
    QCOMPARE(g.backColor(1, 3), QColor(1, 2, 3));
    QVERIFY(g.fontBold(0, 3));
    QCOMPARE(g.text(0, 3), QString("x"));
    QVERIFY(g.rowHidden(4));
    QCOMPARE(g.text(1, 4), QString("r3"));

    // Two rows from row 1 go: r1 and the blank row. r2 and r3 move up to rows 1 and 2 with their
    // tag, height and hidden flag, and row 3 fills in empty to keep 4 rows. That leaves two rows
    // with data.
    g.deleteRows(1, 2);
    QCOMPARE(g.maxRows(), 4);
    QCOMPARE(g.text(1, 1), QString("r2"));
    QCOMPARE(g.cellTag(0, 1), QString("subtot"));
    QCOMPARE(g.rowHeight(1), 20.0);
    QVERIFY(g.rowHidden(2));
    QCOMPARE(g.text(1, 3), QString());
    QCOMPARE(g.dataRowCnt(), 2);

    // Out of range: nothing happens.
    g.insertRows(9, 1);
    g.deleteRows(9, 1);
    QCOMPARE(g.maxRows(), 4);
}

// The positions refer to rows as they were before any insert. A repeated position inserts twice,
// and 5, one past the last row, appends. So 4 rows plus 4 inserts give 8.
void TestGridStore::manyRowsInsertedInOnePass()
{
    GridStore g;
    g.setMaxCols(1);
    fillRows(g, {"r1", "r2", "r3", "r4"});
    g.setCellTag(0, 3, "subtot");
    // Traced: a blank before r1, r1, r2, two blanks before r3, r3, r4, and one blank at the end.
    // This is the expected list below, with r4 at row 7.
    g.insertRowsBefore({1, 3, 3, 5});   // before r1, twice before r3, after r4
    QCOMPARE(g.maxRows(), 8);
    const QStringList expected{"", "r1", "r2", "", "", "r3", "r4", ""};
    for (int r = 1; r <= 8; ++r)
        QCOMPARE(g.text(1, r), expected[r - 1]);
    QCOMPARE(g.cellTag(0, 6), QString("subtot"));   // properties move with their row
    QCOMPARE(g.searchCol(1, 0, 8, "r4", 0), 7);
}

// Two header rows carry texts that must survive three rounds of fill, formula, row-header text and
// setMaxRows(0).
void TestGridStore::clearingKeepsHeaderTextsAndTheNextFillIsWhole()
{
    GridStore g;
    g.setMaxCols(2);
    g.setColHeaderRows(2);
    g.setText(1, 0, "코드");
    g.setText(2, GridAddr::headerRow(1), "금액");
    for (int round = 0; round < 3; ++round) {
        fillRows(g, {"a|1", "b|2", "c|3"});
        g.setText(0, 2, "소계");
        // SUM of column 2 over rows 1 and 2 is 1 + 2 = 3.
        QVERIFY(g.setFormula(2, 3, "SUM(R1C2:R2C2)"));
        QCOMPARE(g.text(2, 3), QString("3"));
        g.setMaxRows(0);
        QCOMPARE(g.text(1, 0), QString("코드"));
        QCOMPARE(g.text(2, GridAddr::headerRow(1)), QString("금액"));
    }
    fillRows(g, {"x|7", "y|8"});
    QCOMPARE(g.text(1, 1), QString("x"));
    QCOMPARE(g.text(1, 2), QString("y"));
    // The row-header text set on row 2 in each round is gone after the clear, so row 2's header
    // reads its number again.
    QCOMPARE(g.rowHeaderText(2), QString("2"));
    QCOMPARE(g.text(1, 0), QString("코드"));
}

// The reads below show the numbering: headerRow(0) is row 0, headerRow(1) is -999, headerRow(2) is
// -998 and headerRow(3) is -997.
void TestGridStore::headerRowsAreAddressedAndRemoved()
{
    GridStore g;
    g.setMaxCols(2);
    g.setColHeaderRows(4);
    for (int n = 0; n < 4; ++n)
        g.setText(2, GridAddr::headerRow(n), QString("h%1").arg(n));
    QCOMPARE(g.text(2, 0), QString("h0"));
    QCOMPARE(g.text(2, -999), QString("h1"));
    // Deleting a header row lowers colHeaderRows, and its address stops reading. Clearing the data
    // rows afterwards leaves the header count alone.
    g.deleteRows(-997, 1);   // the fourth header row
    QCOMPARE(g.colHeaderRows(), 3);
    QCOMPARE(g.text(2, -998), QString("h2"));
    QString v;
    QVERIFY(!g.getText(2, -997, v));
    g.setMaxRows(0);
    QCOMPARE(g.colHeaderRows(), 3);
}

// Column 5 is made hidden, and column 3 carries the formula RC1*RC2 for every row.
void TestGridStore::dataRowCntCountsValuesNotFormulas()
{
    GridStore g;
    g.setMaxCols(5);
    g.setColHidden(4, true);
    g.setFormula(3, -1, "RC1*RC2");
    fillRows(g, {"1|2", "3|4"});
    g.setMaxRows(4);
    // Rows 3 and 4 are empty, so their column formula gives 0 * 0 = 0, yet they are not counted.
    QCOMPARE(g.dataRowCnt(), 2);              // rows 3 and 4 hold only the column formula
    QCOMPARE(g.text(3, 3), QString("0"));
    // A text in the hidden column still makes row 3 a data row.
    g.setText(4, 3, "hidden column");
    QCOMPARE(g.dataRowCnt(), 3);
    g.setFormula(5, 4, "SUM(R1C1:R2C1)");
    QCOMPARE(g.dataRowCnt(), 3);              // a formula alone is no data
    g.setFormula(5, 4, "");                   // frozen: now a value
    QCOMPARE(g.dataRowCnt(), 4);
    // After these three clears, row 1 still holds 2 in column 2 and row 2 holds 3|4. So two rows
    // are left with data, and row 3 no longer counts.
    g.setText(1, 4, "");
    g.setText(5, 4, "");
    g.setText(4, 3, "");
    QCOMPARE(g.dataRowCnt(), 2);
}

// Each row gives decimals, whether separators show, the typed text, what text() reads and what
// displayText() shows. text() keeps the set decimals but no separators; displayText() adds them.
// "2.6" at 0 decimals rounds to 3, and text that is not a number leaves the cell empty.
void TestGridStore::numberCellsReadPlainAndShowFormatted_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("separators");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << 0 << true << "1234567" << "1234567" << "1,234,567";
    QTest::newRow("with separators") << 0 << true << "1,234" << "1234" << "1,234";
    QTest::newRow("negative") << 0 << true << "-5000" << "-5000" << "-5,000";
    QTest::newRow("rounded") << 0 << true << "2.6" << "3" << "3";
    QTest::newRow("two decimals") << 2 << true << "1234.5" << "1234.50" << "1,234.50";
    QTest::newRow("no separators") << 0 << false << "1234567" << "1234567" << "1234567";
    QTest::newRow("twelve nines") << 0 << true << "999999999999" << "999999999999"
                                  << "999,999,999,999";
    QTest::newRow("not a number") << 0 << true << "abc" << "" << "";
    QTest::newRow("empty") << 0 << true << "" << "" << "";
}

void TestGridStore::numberCellsReadPlainAndShowFormatted()
{
    QFETCH(int, decimals);
    QFETCH(bool, separators);
    QFETCH(QString, typed);
    GridStore g;
    g.setMaxCols(2);
    g.setMaxRows(1);
    NumberFormat f;
    f.decPlaces = decimals;
    f.showSep = separators;
    // Type and format are set on the whole of column 2, so cell (2, 1) takes them from its column.
    g.setCellType(2, -1, CellType::Number);
    g.setNumberFormat(2, -1, f);
    g.setText(2, 1, typed);
    QTEST(g.text(2, 1), "read");
    QTEST(g.displayText(2, 1), "shown");
    // A number cell is expected to align right.
    QCOMPARE(g.look(2, 1).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

namespace {
// Column 1 whole numbers, column 2 two decimals, column 3 text.
void SetNumberCellsForTest(GridStore& g)
{
    NumberFormat two;
    two.decPlaces = 2;
    g.setCellType(1, -1, CellType::Integer);
    g.setCellType(2, -1, CellType::Number);
    g.setNumberFormat(2, -1, two);
}
}

// The same number read from cells of other decimals, one after the other,
// reads by each cell's own.
void TestGridStore::numbersReadByTheirOwnCell()
{
    // The same 7 goes to all six cells. Each cell must format it by its own column's type, not by
    // the type of the cell written before.
    GridStore g;
    g.setMaxCols(3);
    g.setMaxRows(2);
    SetNumberCellsForTest(g);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            g.setValue(c, r, 7);
    QCOMPARE(QStringList({g.text(1, 1), g.text(2, 1), g.text(3, 2), g.text(1, 2)}),
             QStringList({"7", "7.00", "7", "7"}));
    // -0.0 in the untyped column reads "0". -0.001 at two decimals reads "0.00", with no minus
    // sign.
    g.setValue(3, 2, -0.0);
    g.setValue(2, 2, -0.001);
    QCOMPARE(QStringList({g.text(3, 2), g.text(2, 2), g.text(3, 1)}),
             QStringList({"0", "0.00", "7"}));
}

// Blanks and thousands separators inside the text are dropped, so " 1,234 567 " reads 1234567. A
// lone sign, a second point or sign, a sign after digits, an exponent that overflows to infinity,
// or trailing non-numeric characters all give false.
void TestGridStore::typedNumbersAreRead_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("blanks and separators") << " 1,234 567 " << true << 1234567.0;
    QTest::newRow("plus sign") << "+5" << true << 5.0;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("trailing point") << "-12." << true << -12.0;
    QTest::newRow("exponent") << "1e3" << true << 1000.0;
    QTest::newRow("long") << QString(70, u'1') << true << QString(70, u'1').toDouble();
    QTest::newRow("sign alone") << "-" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("two signs") << "+-1" << false << 0.0;
    QTest::newRow("sign inside") << "1-2" << false << 0.0;
    QTest::newRow("infinite") << "1e999" << false << 0.0;
    QTest::newRow("words") << "12원" << false << 0.0;
}

// What a number cell takes from a typed or written text.
void TestGridStore::typedNumbersAreRead()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    double v = 0;
    // parseNumber is static; v is only compared when the parse succeeds.
    QCOMPARE(GridStore::parseNumber(typed, v), ok);
    if (ok)
        QTEST(v, "value");
}

// Column 1 is an Integer limited to -99..99, column 2 takes at most 5 characters, and column 3 is
// locked. setTextByUser returns false for input that breaks these rules.
void TestGridStore::userEditsKeepToTheCellType()
{
    GridStore g;
    g.setMaxCols(3);
    g.setMaxRows(1);
    g.setCellType(1, -1, CellType::Integer);
    NumberFormat tickets;
    tickets.decPlaces = 0;
    tickets.min = -99;
    tickets.max = 99;
    g.setNumberFormat(1, -1, tickets);
    g.setTypeMaxEditLen(2, -1, 5);
    g.setLock(3, -1, true);
    QSignalSpy changes(&g, &GridStore::change);

    QVERIFY(g.setTextByUser(1, 1, "99"));
    QVERIFY(!g.setTextByUser(1, 1, "100"));
    QVERIFY(!g.setTextByUser(1, 1, "x"));
    QCOMPARE(g.text(1, 1), QString("99"));
    QVERIFY(g.setTextByUser(2, 1, "abcde"));
    QVERIFY(!g.setTextByUser(2, 1, "abcdef"));
    QVERIFY(!g.setTextByUser(3, 1, "locked"));
    // Only "99" and "abcde" were taken, so the change signal fired twice. Rejected input changes
    // nothing.
    QCOMPARE(changes.count(), 2);
    QVERIFY(g.setTextByUser(2, 1, "abcde"));   // unchanged: no change event
    QCOMPARE(changes.count(), 2);
}

// Columns 6 and 8 get column formulas, and RC means the same row. Row 1: 1000 * 3 = 3000, then
// 3000 + 500 = 3500. Row 2: 250 * -2 = -500, and -500 + 0 = -500. Row 3: "x" counts 0, so 0 * 4 =
// 0 and 0 + 7 = 7.
void TestGridStore::sumAndColumnFormulas()
{
    GridStore g;
    g.setMaxCols(8);
    g.setFormula(6, -1, "RC4*RC5");
    g.setFormula(8, -1, "RC6+RC7");
    fillRows(g, {"|||1000|3||500", "|||250|-2||0", "|||x|4||7"});
    QCOMPARE(g.text(6, 1), QString("3000"));
    QCOMPARE(g.text(8, 1), QString("3500"));
    QCOMPARE(g.text(6, 2), QString("-500"));
    QCOMPARE(g.text(6, 3), QString("0"));      // non-numeric text counts 0
    g.setMaxRows(4);
    // A cell formula may sit where a column formula applies. 3500 - 500 + 7 = 3007.
    QVERIFY(g.setFormula(8, 4, "SUM(R1C8:R3C8)"));   // over a column formula
    QCOMPARE(g.text(8, 4), QString("3007"));
    QCOMPARE(g.formula(8, 4), QString("SUM(R1C8:R3C8)"));
    QCOMPARE(g.formula(6, 2), QString("RC4*RC5"));
    // Row 2's column 8 becomes -500 + 100 = -400, so the sum moves to 3000 + 3500 - 400 + 7 -
    // 3500... traced directly: 3500 - 400 + 7 = 3107.
    g.setText(7, 2, "100");
    QCOMPARE(g.text(8, 4), QString("3107"));
    // An unclosed range and A1-style references are rejected.
    QVERIFY(!g.setFormula(1, 1, "SUM(R1C1:"));
    QVERIFY(!g.setFormula(1, 1, "A1+B2"));
    // R1C4 is 1000. R[-2]C[3] is relative to (1, 4), so it means row 2, column 4, which holds 250.
    // (1000 + 250) / 2 = 625.
    QVERIFY(g.setFormula(1, 4, "(R1C4 + R[-2]C[3]) / 2"));
    QCOMPARE(g.number(1, 4), 625.0);
}

// Column 3 is RC1-RC2, and it must still apply to rows that exist only after a clear, a refill and
// an insert.
void TestGridStore::columnFormulaFollowsRowsAddedLater()
{
    GridStore g;
    g.setMaxCols(3);
    g.setFormula(3, -1, "RC1-RC2");
    fillRows(g, {"10|4", "20|5"});
    g.setMaxRows(0);                 // a new query keeps the column formula
    fillRows(g, {"7|2"});
    // 7 - 2 = 5.
    QCOMPARE(g.text(3, 1), QString("5"));
    g.setMaxRows(2);
    // A blank row 1 pushes "7|2" down to row 2. Then row 1 gives 9 - 0 = 9, and row 2 still gives
    // 7 - 2 = 5.
    g.insertRows(1, 1);
    g.setText(1, 1, "9");
    QCOMPARE(g.text(3, 1), QString("9"));
    QCOMPARE(g.text(3, 2), QString("5"));
    // A cell formula takes the column formula's place in its cell only.
    g.setFormula(3, 2, "SUM(R1C1:R2C1)");
    // 9 + 7 = 16. Row 1 keeps the column formula.
    QCOMPARE(g.text(3, 2), QString("16"));
    QCOMPARE(g.text(3, 1), QString("9"));
    // A value does too.
    g.setText(3, 1, "42");
    QCOMPARE(g.text(3, 1), QString("42"));
    QVERIFY(!g.hasFormula(3, 1));
}

// Column 3 is RC1+RC2. Row 3 starts empty and gets SUM formulas in columns 1 and 2, giving 1 + 3 =
// 4 and 2 + 4 = 6, and its column 3 reads 4 + 6 = 10.
void TestGridStore::emptyFormulaFreezesTheValue()
{
    GridStore g;
    g.setMaxCols(3);
    g.setFormula(3, -1, "RC1+RC2");
    fillRows(g, {"1|2", "3|4", ""});
    g.setFormula(1, 3, "SUM(R1C1:R2C1)");
    g.setFormula(2, 3, "SUM(R1C2:R2C2)");
    // With column -1, an empty formula freezes every formula cell of row 3, both the two cell
    // formulas and the column formula, at its current value.
    g.setFormula(-1, 3, "");   // the whole row
    QCOMPARE(g.text(1, 3), QString("4"));
    QCOMPARE(g.text(3, 3), QString("10"));
    g.setText(1, 1, "100");
    QCOMPARE(g.text(1, 3), QString("4"));      // frozen
    QCOMPARE(g.text(3, 3), QString("10"));     // the column formula does not come back
    // Row 1 now reads 100 + 2 = 102. Row 3's frozen 4 does not follow the new 100.
    QCOMPARE(g.text(3, 1), QString("102"));    // other rows still follow it
    QVERIFY(!g.hasFormula(3, 3));
    // Row 3 now holds values, not formulas, so it counts as data.
    QCOMPARE(g.dataRowCnt(), 3);

    // Clearing a whole column's formula keeps its values; clearing its text
    // then empties it.
    g.setFormula(3, -1, "");
    // Row 2 keeps its last result, 3 + 4 = 7, even after column 1 changes.
    QCOMPARE(g.text(3, 2), QString("7"));
    g.setText(1, 2, "10");
    QCOMPARE(g.text(3, 2), QString("7"));
    g.setText(3, -1, QString());
    QCOMPARE(g.text(3, 2), QString());
}

// The change signal carries the column and row. Only formula cells whose result actually changes
// should raise it.
void TestGridStore::formulaResultsRaiseChange()
{
    GridStore g;
    g.setMaxCols(10);
    g.setFormula(6, -1, "RC4*RC5");
    g.setMaxRows(2);
    g.setFormula(10, 1, "SUM(R1C5:R2C5)");
    QSignalSpy spy(&g, &GridStore::change);
    // The SUM at (10, 1) goes from 0 to 3 and raises change. (6, 2) stays 0 * 3 = 0, so it stays
    // quiet.
    g.setText(5, 2, "3");
    QList<QPair<int, int>> got;
    for (const auto& a : spy)
        got.append({a[0].toInt(), a[1].toInt()});
    QVERIFY(got.contains(qMakePair(10, 1)));
    QVERIFY(!got.contains(qMakePair(6, 2)));   // 0 * 3 is still 0
    spy.clear();
    // (6, 2) becomes 1000 * 3 = 3000, while the SUM over column 5 is unchanged.
    g.setText(4, 2, "1000");
    got.clear();
    for (const auto& a : spy)
        got.append({a[0].toInt(), a[1].toInt()});
    QVERIFY(got.contains(qMakePair(6, 2)));
    QVERIFY(!got.contains(qMakePair(10, 1)));
}

namespace {
// Records each gridCellsChanged range as a QRect from (c1, r1) to (c2, r2), in the order the
// notices arrive.
struct CellNotices : GridListener {
    QList<QRect> cells;
    void gridCellsChanged(int c1, int r1, int c2, int r2) override
    {
        cells.append(QRect(QPoint(c1, r1), QPoint(c2, r2)));
    }
};

// Turns each recorded change signal into a (column, row) pair, keeping the order in which they
// fired.
QList<QPair<int, int>> changesOf(const QSignalSpy& spy)
{
    QList<QPair<int, int>> out;
    for (const auto& a : spy)
        out.append({a[0].toInt(), a[1].toInt()});
    return out;
}
}

// Three cases mix drawing on or off with formulas present or absent. drawing off without formulas
// is not listed.
void TestGridStore::rowValuesWriteAsCellByCell_data()
{
    QTest::addColumn<bool>("drawing");
    QTest::addColumn<bool>("formulas");
    QTest::newRow("drawing, formulas") << true << true;
    QTest::newRow("drawing off, formulas") << false << true;
    QTest::newRow("drawing, no formula") << true << false;
}

// A whole row written at once gives the cells, formulas and change events
// that the same values written one by one give.
void TestGridStore::rowValuesWriteAsCellByCell()
{
    // The same three rows go into two stores: cell by cell into one, and through setRowValues into
    // bulk. Changes, texts, displays and formula flags must then agree.
    QFETCH(bool, drawing);
    QFETCH(bool, formulas);
    using V = GridValue;
    const QString gaText("가"), sepText("1,234.567"), empty, abc("abc"), x("x"), three("3");
    // A Text value points at a QString instead of holding one. The named QStrings above live until
    // the end of the slot, so each pointer stays valid for every write.
    auto text = [](const QString& t) { return V{V::Text, 0, &t}; };
    auto number = [](double d) { return V{V::Number, d, nullptr}; };
    // A default V() is neither Text nor Number. The cell-by-cell loop skips it, so (1, 3)'s "keep"
    // must survive the bulk write too.
    const std::vector<std::vector<V>> rows = {
        {text(gaText), text(sepText), number(2.6), text(empty), V(), V()},
        {number(7), text(abc), text(empty), number(1.5), text(x), V()},
        {V(), number(-0.004), text(three), V(), V(), number(9)},
    };
    // Column 2 is a two-decimal Number and column 3 an Integer. Cells (4, 1) and (1, 3) get old
    // content to be overwritten or kept. Optionally there are a column formula in column 6 and a
    // SUM over column 2 at (5, 2).
    auto prepare = [&](GridStore& g) {
        g.setMaxCols(6);
        NumberFormat two;
        two.decPlaces = 2;
        g.setCellType(2, -1, CellType::Number);
        g.setNumberFormat(2, -1, two);
        g.setCellType(3, -1, CellType::Integer);
        g.setMaxRows(3);
        g.setText(4, 1, "old");
        g.setText(1, 3, "keep");
        if (formulas) {
            g.setFormula(6, -1, "RC2*RC3");
            g.setFormula(5, 2, "SUM(R1C2:R3C2)");
        }
        g.setReDraw(drawing);
    };
    GridStore one, bulk;
    prepare(one);
    prepare(bulk);
    CellNotices notices;
    bulk.addListener(&notices);
    QSignalSpy oneChanges(&one, &GridStore::change);
    QSignalSpy bulkChanges(&bulk, &GridStore::change);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 6; ++c) {
            const V& v = rows[size_t(r)][size_t(c)];
            if (v.kind == V::Text)
                one.setText(c + 1, r + 1, *v.text);
            else if (v.kind == V::Number)
                one.setValue(c + 1, r + 1, v.num);
        }
        // One call writes the 6 values of row r + 1 starting at column 1.
        bulk.setRowValues(r + 1, 1, rows[size_t(r)].data(), 6);
    }
    // The change signals must come in the same order as well as the same number.
    QCOMPARE(changesOf(bulkChanges), changesOf(oneChanges));
    one.setReDraw(true);
    bulk.setReDraw(true);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 6; ++c) {
            QCOMPARE(bulk.text(c, r), one.text(c, r));
            QCOMPARE(bulk.displayText(c, r), one.displayText(c, r));
            QCOMPARE(bulk.hasFormula(c, r), one.hasFormula(c, r));
        }
    }
    QCOMPARE(bulk.text(1, 3), QString("keep"));
    // "1,234.567" in the two-decimal column reads 1234.57.
    QCOMPARE(bulk.text(2, 1), QString("1234.57"));
    // Row 2's fifth value overwrites the SUM formula set on (5, 2) in prepare.
    QCOMPARE(bulk.text(5, 2), QString("x"));
    // Only without formulas, and with drawing on, can the first three notices be known exactly.
    // Each spans from the first to the last column written in its row, counting an empty text and
    // skipping trailing V() values. Row 1 is columns 1..4 and row 3 is columns 2..6.
    if (drawing && !formulas) {
        // One notice a row, over the columns written.
        const QList<QRect> expected = {QRect(QPoint(1, 1), QPoint(4, 1)),
                                       QRect(QPoint(1, 2), QPoint(5, 2)),
                                       QRect(QPoint(2, 3), QPoint(6, 3))};
        QCOMPARE(notices.cells.mid(0, 3), expected);
    }
    bulk.removeListener(&notices);
}

// Cell writes while drawing is off give the grid that the same writes give
// with drawing on (typed columns, a row with a look of its own, a cell
// formula reading them), and no notice but one reset at the end.
void TestGridStore::writesWhileDrawingIsOffGiveTheSameGridAndOneReset()
{
    // Counts cell notices and resets. With drawing off, the only one expected is a single reset
    // when drawing comes back on.
    struct Notices : GridListener {
        int cells = 0, resets = 0;
        void gridCellsChanged(int, int, int, int) override { ++cells; }
        void gridReset() override { ++resets; }
    };
    // Cell (2, 2) is typed Text inside a Number column, row 3 has an old text and a number, and
    // (4, 4) sums column 2 over rows 1..3.
    auto prepare = [](GridStore& g) {
        g.setMaxCols(4);
        NumberFormat two;
        two.decPlaces = 2;
        g.setCellType(2, -1, CellType::Number);
        g.setNumberFormat(2, -1, two);
        g.setCellType(3, -1, CellType::Integer);
        g.setMaxRows(4);
        g.setCellType(2, 2, CellType::Text);   // row 2 has a look of its own
        g.setText(1, 3, "old");
        g.setValue(2, 3, 5);
        g.setFormula(4, 4, "SUM(R1C2:R3C2)");
    };
    // The same writes go to both stores. They include overwrites: a non-number into a Number cell,
    // a number into the untyped column, and clears of earlier content.
    auto write = [](GridStore& g) {
        for (int r = 1; r <= 3; ++r) {
            g.setText(1, r, QStringLiteral("가"));
            g.setText(2, r, QStringLiteral("1,234.567"));
            g.setValue(3, r, 2.6 * r);
        }
        g.setText(2, 1, QStringLiteral("abc"));   // no number: empty
        g.setValue(1, 2, 7.25);                  // a number in a text column
        g.setText(1, 3, QString());               // empties the old text
        g.setText(2, 3, QString());
        g.setValue(2, 3, -0.004);
    };
    GridStore on, off;
    prepare(on);
    prepare(off);
    Notices notices;
    off.addListener(&notices);
    // Only off has drawing turned off. on is written with drawing on, so it serves as the
    // reference.
    off.setReDraw(false);
    write(off);
    write(on);
    QCOMPARE(notices.cells, 0);
    QCOMPARE(notices.resets, 0);
    off.setReDraw(true);
    // Turning drawing back on yields one reset and no cell notices.
    QCOMPARE(notices.resets, 1);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) {
            const QString at = QStringLiteral("col %1 row %2").arg(c).arg(r);
            QVERIFY2(off.text(c, r) == on.text(c, r), qPrintable(at));
            QVERIFY2(off.displayText(c, r) == on.displayText(c, r), qPrintable(at));
        }
    // The cell typed Text keeps the typed text as written, separators included.
    QCOMPARE(off.text(2, 2), QString("1,234.567"));   // the row's own text type
    // The SUM reads row 2's text as the number 1234.567.
    QCOMPARE(off.text(4, 4), QString("1234.567"));   // the text of row 2 counts
    // Rows 1 to 3 hold values, and row 4 only its formula.
    QCOMPARE(off.dataRowCnt(), 3);   // row 4 holds a formula alone
    off.removeListener(&notices);
}

// Cells with equal texts share them: a cell that lets its text go (a new
// value, a deleted row, a trimmed column, an emptied grid) leaves the others
// their text, and a text written again afterwards reads right.
void TestGridStore::equalTextsOutliveEachOther()
{
    // Runs once with drawing on and once with it off. The same cells must read the same texts
    // either way.
    for (const bool drawing : {true, false}) {
        GridStore g;
        g.setMaxCols(3);
        g.setColHeaderRows(1);
        // The header cell shares its text with the data cells below, so it too must outlive their
        // clears.
        g.setText(1, 0, QStringLiteral("가"));
        g.setMaxRows(5);
        g.setReDraw(drawing);
        for (int r = 1; r <= 5; ++r) {
            g.setText(1, r, QStringLiteral("가"));
            g.setText(3, r, QStringLiteral("가"));
        }
        g.setText(1, 2, QStringLiteral("나"));
        g.setValue(1, 3, 4);
        g.deleteRows(4, 1);
        // Trimming to 2 columns and growing back empties column 3. Row 1's column 3 reads empty
        // afterwards.
        g.setMaxCols(2);
        g.setMaxCols(3);
        g.setReDraw(true);
        QCOMPARE(g.text(1, 1), QString("가"));
        QCOMPARE(g.text(1, 2), QString("나"));
        QCOMPARE(g.text(1, 3), QString("4"));
        QCOMPARE(g.text(1, 4), QString("가"));   // row 5 moved up
        QCOMPARE(g.text(3, 1), QString());
        // Ascending by column 1, the expected column below shows the number 4 first, the texts
        // next and the empty row last. Row 4 is then overwritten.
        g.sortRows(1, true);
        g.setText(1, 4, QStringLiteral("다"));
        g.setText(2, 4, QStringLiteral("가"));
        QStringList col1, col2;
        for (int r = 1; r <= 5; ++r) {
            col1 << g.text(1, r);
            col2 << g.text(2, r);
        }
        QCOMPARE(col1, QStringList({"4", "가", "가", "다", ""}));
        QCOMPARE(col2, QStringList({"", "", "", "가", ""}));
        // The rows are cleared and regrown. Then the header's text is written again, and a new
        // text is written beside it.
        g.setMaxRows(0);
        g.setMaxRows(2);
        g.setText(1, 2, QStringLiteral("가"));
        g.setText(1, 1, QStringLiteral("라"));
        QCOMPARE(g.text(1, 0), QString("가"));
        QCOMPARE(g.text(1, 1), QString("라"));
        QCOMPARE(g.text(1, 2), QString("가"));
    }
}

// More different texts than any quick lookup holds, written, let go and
// written again in another order: every cell reads its own text.
void TestGridStore::manyTextsReadBackAfterReuse()
{
    constexpr int n = 20000;
    auto textOf = [](int i) { return QStringLiteral("정류장%1").arg(i); };
    GridStore g;
    g.setMaxCols(2);
    g.setMaxRows(n);
    // Drawing stays off for the whole load and is turned back on before any read.
    g.setReDraw(false);
    for (int r = 1; r <= n; ++r)
        g.setText(1, r, textOf(r));
    for (int r = 1; r <= n; r += 2)
        g.setText(1, r, QString());   // half the texts go
    for (int r = 1; r <= n; ++r)
        g.setText(2, r, textOf((r * 7919) % n + 1));
    g.setReDraw(true);
    for (int r = 1; r <= n; ++r) {
        QCOMPARE(g.text(1, r), r % 2 ? QString() : textOf(r));
        QCOMPARE(g.text(2, r), textOf((r * 7919) % n + 1));
    }
}

// A formula reading another formula's cell gets its final result whatever
// the order they were set in, also when they were all set with drawing off
// (each result raises change once).
void TestGridStore::formulaChainsSettleInAnyOrder()
{
    for (bool drawing : {true, false}) {
        GridStore g;
        g.setMaxCols(2);
        g.setMaxRows(4);
        g.setText(1, 4, "4");
        g.setText(2, 4, "1");
        QSignalSpy spy(&g, &GridStore::change);
        g.setReDraw(drawing);
        QVERIFY(g.setFormula(1, 1, "R2C1*2"));
        QVERIFY(g.setFormula(1, 2, "R3C1+1"));
        QVERIFY(g.setFormula(1, 3, "R4C1+R4C2"));
        QVERIFY(g.setFormula(2, 1, "SUM(R4C1:R4C2)"));
        g.setReDraw(true);
        QCOMPARE(g.text(1, 1), QString("12"));
        QCOMPARE(g.text(1, 2), QString("6"));
        QCOMPARE(g.text(2, 1), QString("5"));
        // With drawing off, each of the four formula results is expected to raise change exactly
        // once.
        if (!drawing)
            QCOMPARE(spy.count(), 4);
        // The new value passes along the chain: 10 + 1 = 11, 11 + 1 = 12, 12 * 2 = 24.
        g.setText(1, 4, "10");
        QCOMPARE(g.text(1, 1), QString("24"));
    }
}

// With drawing off, writes raise no change. A read brings a formula up to date and raises change
// for it. Turning drawing on settles what is still pending.
void TestGridStore::formulasWaitWhileDrawingIsOff()
{
    GridStore g;
    g.setMaxCols(2);
    g.setMaxRows(3);
    g.setFormula(2, 3, "SUM(R1C1:R2C1)");
    QSignalSpy spy(&g, &GridStore::change);
    g.setReDraw(false);
    g.setText(1, 1, "5");
    g.setText(1, 2, "6");
    QCOMPARE(spy.count(), 0);
    QCOMPARE(g.text(2, 3), QString("11"));   // reading brings it up to date
    QCOMPARE(spy.count(), 1);
    // 5 + 7 = 12 is left pending until drawing comes back on, which raises the second change.
    g.setText(1, 2, "7");
    g.setReDraw(true);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(g.text(2, 3), QString("12"));
}

// Settings are read from the finest level set: cell, then row, then column, then grid. Setting a
// coarser level clears the finer ones beneath it.
void TestGridStore::lookPrecedenceAndCoarserSettingsClearFiner()
{
    GridStore g;
    g.setMaxCols(3);
    g.setMaxRows(3);
    g.setLock(-1, -1, true);
    g.setLock(2, -1, false);
    g.setLock(-1, 3, false);
    g.setLock(1, 1, false);
    QVERIFY(!g.lock(1, 1));   // cell
    QVERIFY(!g.lock(2, 2));   // column
    QVERIFY(!g.lock(3, 3));   // row
    QVERIFY(g.lock(3, 2));    // grid
    // Row 1's setting clears cell (1, 1)'s own setting. Column 2's unlock no longer reaches (2,
    // 1), because the row comes first.
    g.setLock(-1, 1, true);   // a row clears its cells' settings
    QVERIFY(g.lock(1, 1));
    QVERIFY(g.lock(2, 1));    // row beats column
    g.setLock(-1, -1, true);  // the whole grid clears everything finer
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            QVERIFY(g.lock(c, r));

    g.setBackColor(2, -1, QColor(225, 225, 225));
    g.setBackColor(-1, 2, QColor(224, 255, 224));
    g.setBackColor(2, 3, QColor(1, 1, 1));
    QCOMPARE(g.backColor(2, 1), QColor(225, 225, 225));
    // Row 2's colour beats column 2's, and cell (2, 3)'s beats both.
    QCOMPARE(g.backColor(2, 2), QColor(224, 255, 224));
    QCOMPARE(g.backColor(2, 3), QColor(1, 1, 1));
    // GridBlock reads col, row, col2, row2, so this is columns 1..3 of row 3.
    g.setBlockBackColor({1, 3, 3, 3}, QColor(9, 9, 9));
    QCOMPARE(g.backColor(3, 3), QColor(9, 9, 9));
    g.setFontSize(-1, -1, 12);
    // Row 0, the header row, takes its own font size over the grid's.
    g.setFontSize(-1, 0, 10);
    QCOMPARE(g.fontSize(2, 2), 12.0);
    QCOMPARE(g.fontSize(2, 0), 10.0);
}

// A block over a row's whole width is kept as one entry of the row; every
// cell, before and after the settings that follow, looks as it does when the
// same block is set cell by cell.
void TestGridStore::blockLooksReadAsCellByCell()
{
    using SetBlock = std::function<void(GridStore&, const GridBlock&, bool lock, const QColor&)>;
    const SetBlock asBlock = [](GridStore& g, const GridBlock& b, bool lock, const QColor& c) {
        if (c.isValid())
            g.setBlockBackColor(b, c);
        else
            g.setBlockLock(b, lock);
    };
    const SetBlock cellByCell = [](GridStore& g, const GridBlock& b, bool lock, const QColor& c) {
        // Columns are clamped to 0..maxCols, so a block starting at 0 includes the row header.
        // {-1, 1, -1, 1} and {3, 4, 2, 4} touch no cell here, so the block forms must leave those
        // cells unchanged as well.
        for (int r = b.row; r <= b.row2; ++r)
            for (int col = std::max(b.col, 0); col <= std::min(b.col2, g.maxCols()); ++col)
                c.isValid() ? g.setBackColor(col, r, c) : g.setLock(col, r, lock);
    };
    // none is an invalid QColor. With it, the setter sets the lock instead of a colour.
    const QColor sub(255, 255, 200), tot(200, 255, 255), cell(1, 2, 3), col(9, 9, 9), none;
    struct Case {
        const char* name;
        std::function<void(GridStore&, const SetBlock&)> run;
    };
    const std::vector<Case> cases = {
        {"subtotal rows", [&](GridStore& g, const SetBlock& set) {
             g.setLock(-1, 2, true);
             g.setBackColor(-1, 2, QColor(240, 240, 240));
             set(g, {1, 2, 4, 2}, false, sub);
             set(g, {1, 4, 4, 4}, true, none);
             set(g, {1, 4, 4, 4}, false, tot);
         }},
        {"cells set before and after", [&](GridStore& g, const SetBlock& set) {
             g.setBackColor(2, 2, cell);
             g.setForeColor(2, 2, cell);
             g.setLock(3, 2, true);
             set(g, {1, 2, 4, 2}, false, sub);
             g.setBackColor(4, 2, cell);
             set(g, {1, 2, 4, 2}, false, none);
         }},
        {"coarser settings after", [&](GridStore& g, const SetBlock& set) {
             set(g, {1, 1, 4, 3}, false, sub);
             set(g, {1, 1, 4, 3}, true, none);
             g.setBackColor(2, -1, col);      // a column
             g.setLock(3, -1, false);
             g.setBackColor(-1, 3, cell);     // a row
             set(g, {1, 4, 4, 4}, false, tot);
             g.setLock(-1, -1, false);        // the grid
         }},
        {"blocks of other widths", [&](GridStore& g, const SetBlock& set) {
             set(g, {1, 2, 4, 2}, false, sub);
             set(g, {2, 2, 3, 2}, false, tot);
             set(g, {0, 3, 9, 3}, false, tot);
             set(g, {-1, 1, -1, 1}, true, none);
             set(g, {1, 0, 4, 0}, false, sub);   // the header row
             set(g, {3, 4, 2, 4}, false, sub);   // empty
         }},
        {"rows and columns change", [&](GridStore& g, const SetBlock& set) {
             set(g, {1, 2, 4, 2}, false, sub);
             set(g, {1, 3, 4, 3}, true, none);
             g.insertRows(2, 1);
             g.deleteRows(1, 1);
             g.setMaxCols(2);
             g.setMaxCols(6);
             set(g, {1, 4, 6, 4}, false, tot);
         }},
        {"odd and even rows", [&](GridStore& g, const SetBlock& set) {
             // Odd and even row colours are set before the block, which must then overlay them in
             // the same way as cell-by-cell settings do.
             g.setOddEvenRowColor(Qt::white, Qt::black, QColor(243, 249, 251), Qt::black);
             set(g, {1, 2, 4, 3}, false, sub);
         }},
    };
    for (const Case& c : cases) {
        GridStore a, b;
        for (GridStore* g : {&a, &b}) {
            g->setMaxCols(4);
            g->setMaxRows(4);
        }
        c.run(a, asBlock);
        c.run(b, cellByCell);
        QCOMPARE(a.maxCols(), b.maxCols());
        // Every cell is compared, from header row 0 and row-header column 0 up to the current
        // size. This covers the case where columns grew to 6.
        for (int r = 0; r <= a.maxRows(); ++r)
            for (int k = 0; k <= a.maxCols(); ++k) {
                const CellLook x = a.look(k, r), y = b.look(k, r);
                const QString at = QStringLiteral("%1: col %2 row %3").arg(c.name).arg(k).arg(r);
                QVERIFY2(x.locked == y.locked && x.back == y.back && x.fore == y.fore
                             && x.bold == y.bold && x.hAlign == y.hAlign,
                         qPrintable(at));
            }
    }

    // One change notice for the block, as before.
    GridStore g;
    g.setMaxCols(4);
    g.setMaxRows(3);
    // The change signal is not expected to fire for a look change. Only the listener receives the
    // block, as a single notice.
    QSignalSpy none0(&g, &GridStore::change);
    struct Spy : GridListener {
        std::vector<GridBlock> cells;
        void gridCellsChanged(int c1, int r1, int c2, int r2) override { cells.push_back({c1, r1, c2, r2}); }
    } spy;
    g.addListener(&spy);
    g.setBlockBackColor({1, 2, 4, 2}, sub);
    QCOMPARE(spy.cells.size(), size_t(1));
    QCOMPARE(spy.cells[0].col, 1);
    QCOMPARE(spy.cells[0].row2, 2);
    QCOMPARE(none0.count(), 0);
    g.removeListener(&spy);
}

// Odd rows get white and even rows get the tinted colour. negRed makes -5 show in red in the
// number column, while 5 keeps the black from the odd/even setting.
void TestGridStore::oddEvenColoursAndRedNegatives()
{
    GridStore g;
    g.setMaxCols(2);
    g.setMaxRows(3);
    g.setOddEvenRowColor(Qt::white, Qt::black, QColor(243, 249, 251), Qt::black);
    g.setCellType(2, -1, CellType::Number);
    NumberFormat f;
    f.decPlaces = 0;
    f.negRed = true;
    g.setNumberFormat(2, -1, f);
    g.setText(2, 1, "-5");
    g.setText(2, 2, "5");
    QCOMPARE(g.backColor(1, 1), QColor(Qt::white));
    QCOMPARE(g.backColor(1, 2), QColor(243, 249, 251));
    QCOMPARE(g.foreColor(2, 1), QColor(255, 0, 0));
    QCOMPARE(g.foreColor(2, 2), QColor(Qt::black));
    // A row colour set on row 3 wins over the odd/even colour.
    g.setBackColor(-1, 3, QColor(224, 240, 224));   // a row colour wins
    QCOMPARE(g.backColor(1, 3), QColor(224, 240, 224));
}

// Flags 0 match the whole text, ignoring case, and flags 2 match part of a text. A missing word
// gives -1. Row 2 is x|abc|bb and column 2 is q, abc, xbx. Searching "b" from 2 therefore skips
// column or row 2 and finds 3.
void TestGridStore::searchRowAndCol_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("inCol");
    QTest::addColumn<int>("inRow");
    QTest::newRow("exact ignores case") << 0 << "ABC" << 0 << 2 << 2;
    QTest::newRow("exact needs the whole text") << 0 << "ab" << 0 << -1 << -1;
    QTest::newRow("partial") << 2 << "b" << 0 << 2 << 2;
    QTest::newRow("after the start") << 2 << "b" << 2 << 3 << 3;
    QTest::newRow("none") << 2 << "zz" << 0 << -1 << -1;
}

void TestGridStore::searchRowAndCol()
{
    QFETCH(int, flags);
    QFETCH(QString, word);
    QFETCH(int, start);
    GridStore g;
    g.setMaxCols(3);
    fillRows(g, {"x|q|bb", "x|abc|bb", "x|xbx|zz"});
    // Along row 2 from the column after start; down column 2 from the row after start.
    QTEST(g.searchRow(2, start, -1, word, flags), "inCol");
    QTEST(g.searchCol(2, start, -1, word, flags), "inRow");
}

// The number column sorts by value: 9 < 20 < 100. As text, the order would be "100", "20", "9".
void TestGridStore::sortMovesWholeRowsNumbersByValue()
{
    GridStore g;
    g.setMaxCols(2);
    g.setCellType(2, -1, CellType::Number);
    fillRows(g, {"a|100", "b|9", "c|20"});
    g.setRowHeight(2, 30);
    g.setCellTag(0, 2, "t");
    // "b" moves to row 1 and takes row 2's height and tag with it.
    g.sortRows(2, true);
    QCOMPARE(g.text(1, 1), QString("b"));
    QCOMPARE(g.text(1, 2), QString("c"));
    QCOMPARE(g.text(1, 3), QString("a"));
    QCOMPARE(g.rowHeight(1), 30.0);
    QCOMPARE(g.cellTag(0, 1), QString("t"));
    g.sortRows(1, false);
    QCOMPARE(g.text(1, 1), QString("c"));
}

// Column 1 merges runs of equal text. Column 2 is set with 2 and merges only inside column 1's
// runs. y at rows 3..5 therefore splits into 3 and 4..5, and z at rows 6..7 stays apart because
// column 1 is empty there.
void TestGridStore::mergeRanges()
{
    GridStore g;
    g.setMaxCols(3);
    fillRows(g, {"A|x|1", "A|x|2", "A|y|3", "B|y|4", "B|y|5", "|z|6", "|z|7"});
    g.setColMerge(1, 1);
    g.setColMerge(2, 2);
    // mergeRange returns the first and last row of the run containing the cell.
    QCOMPARE(g.mergeRange(1, 2), qMakePair(1, 3));
    QCOMPARE(g.mergeRange(1, 5), qMakePair(4, 5));
    QCOMPARE(g.mergeRange(1, 6), qMakePair(6, 6));     // empty cells stay apart
    QCOMPARE(g.mergeRange(2, 1), qMakePair(1, 2));
    QCOMPARE(g.mergeRange(2, 3), qMakePair(3, 3));     // y at 3 is in A's range, 4 in B's
    QCOMPARE(g.mergeRange(2, 4), qMakePair(4, 5));
    QCOMPARE(g.mergeRange(2, 7), qMakePair(7, 7));     // left cells not merged
    QCOMPARE(g.mergeRange(3, 1), qMakePair(1, 1));     // not a merged column
    // Row 4 joins A's run, so column 1's range grows to 1..4.
    g.setText(1, 4, "A");                              // changes follow
    QCOMPARE(g.mergeRange(1, 1), qMakePair(1, 4));
}

// Merged neighbours are those that read alike, however they are held: a
// number beside the same text, a row with a look of its own, a text kept
// again after its first cell went.
void TestGridStore::mergedCellsCompareAsTheyRead()
{
    // Rows 1..3 of column 1 hold 5 as a number, as text, and as a number in a bold row. Rows 5..6
    // hold 6.5 as a number and as text. Each pair merges, while 6 stays alone.
    GridStore g;
    g.setMaxCols(2);
    g.setMaxRows(6);
    g.setColMerge(1, 1);
    g.setColMerge(2, 1);
    g.setValue(1, 1, 5);
    g.setText(1, 2, "5");
    g.setValue(1, 3, 5);
    g.setFontBold(-1, 3, true);
    g.setValue(1, 4, 6);
    g.setValue(1, 5, 6.5);
    g.setText(1, 6, "6.5");
    for (int r = 1; r <= 3; ++r)
        g.setText(2, r, "노선");
    // The first cell lets its text go and then takes it back. The three cells must still compare
    // equal.
    g.setText(2, 1, QString());
    g.setText(2, 1, "노선");   // kept anew after the first cell let it go
    QCOMPARE(g.mergeRange(1, 1), qMakePair(1, 3));
    QCOMPARE(g.mergeRange(1, 4), qMakePair(4, 4));
    QCOMPARE(g.mergeRange(1, 6), qMakePair(5, 6));
    QCOMPARE(g.mergeRange(2, 2), qMakePair(1, 3));
    QCOMPARE(g.mergeRange(2, 4), qMakePair(4, 4));
}

// With (2, 2) active, -2 stands for the active column or row. Both reads and writes follow it.
void TestGridStore::activeCellAddressing()
{
    GridStore g;
    g.setMaxCols(3);
    fillRows(g, {"a|b|c", "d|e|f"});
    g.setActiveCell(2, 2);
    QCOMPARE(g.text(-2, -2), QString("e"));
    g.setText(-2, 1, "B");
    QCOMPARE(g.text(2, 1), QString("B"));
    // After operation mode 3, the selection is expected to be on row 2 and to reach column 3, the
    // last column.
    g.setOperationMode(3);
    const GridBlock b = g.selection();
    QCOMPARE(b.row, 2);
    QCOMPARE(b.col2, 3);
}

QTEST_MAIN(TestGridStore)
#include "test_gridstore.moc"
