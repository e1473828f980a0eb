/*
 * Exercises the shared grid look and the cell services on GridStore objects that have no widget,
 * one QtTest slot per behaviour. init builds a fresh TestApp and routes transient notices into
 * m_notices, each stored as "text/milliseconds", so a test can check which notices a service
 * raised. cleanup clears that handler before the app is dropped. Each test builds its own
 * GridStore, fills it through fillRows or setText, calls one service, and compares rows, texts,
 * settings, colours and locks. The data-driven tests pair a _data slot with its test slot through
 * the column names read by QFETCH and QTEST.
 */
#include "support/GridFill.h"
#include "support/TestApp.h"

#include "gridservices/GridNotice.h"
#include "gridservices/GridLook.h"

#include <QTest>

// The common grid look and the cell services, on a grid store without a
// widget, through the calls the windows make.
class TestSpreadServices : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void reportGridLook();
    void entryGridStaysEditable();
    void keepingRowsWritesNoCorner();
    void numberCellShowsSeparatorsAndRedNegatives();
    void columnAndRowLocks();
    void gridDefaults();
    void cellTextOfActiveAndEmptyCells();
    void deleteActiveRowShrinksToData();
    void rowBelowOneDeletesNothing_data();
    void rowBelowOneDeletesNothing();
    void deleteRowGroup_data();
    void deleteRowGroup();

private:
    std::unique_ptr<TestApp> m_app;
    // Notices raised during the current test. init empties the list so that the counts and
    // comparisons start from nothing.
    QStringList m_notices;
};

void TestSpreadServices::init()
{
    m_app = std::make_unique<TestApp>();
    m_notices.clear();
    // Replaces the global notice handler so notices are recorded instead of shown. The lambda
    // captures this, which is why cleanup must clear it again.
    setTransientNoticeHandler([this](const QString& t, int ms) {
        m_notices << QString("%1/%2").arg(t).arg(ms);
    });
}

void TestSpreadServices::cleanup()
{
    // Clears the handler installed in init, whose lambda captures this and writes into m_notices.
    setTransientNoticeHandler({});
    m_app.reset();
}

void TestSpreadServices::reportGridLook()
{
    GridStore g;
    g.setMaxCols(3);
    fillRows(g, {"a|1|x", "b|2|y"});
    // With the first flag true, the call drops the two filled rows (maxRows becomes 0) and writes
    // the corner cell. The settings checked next are the ones this call leaves.
    CommonSpreadDesign(g, true, true, false, true, true);
    QCOMPARE(g.maxRows(), 0);
    QCOMPARE(g.text(0, 0), QString("No"));
    const GridSettings& s = g.settings();
    QCOMPARE(s.operationMode, 3);
    QCOMPARE(s.selectBlockOptions, 0);
    QCOMPARE(s.userColAction, 0);
    QCOMPARE(s.refStyle, 2);
    QCOMPARE(s.selBackColor, QColor(254, 254, 186));
    QCOMPARE(winColorNumber(s.shadowColor), 12180665L);
    QCOMPARE(winColorNumber(s.shadowText), 407299L);
    QVERIFY(!s.editModePermanent);
    // Rows filled after the design still come out locked, as the loop checks every cell of the 3x3
    // block.
    fillRows(g, {"a|1|x", "b|2|y", "c|3|z"});
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            QVERIFY(g.lock(c, r));
    QCOMPARE(g.backColor(1, 1), QColor(255, 255, 255));
    // Rows 1 and 2 get different back colours. Only these two cells are checked.
    QCOMPARE(winColorNumber(g.backColor(2, 2)), 16513523L);
    QCOMPARE(g.foreColor(1, 2), QColor(0, 0, 0));
    // Formulas are read in R1C1.
    QVERIFY(g.setFormula(2, 3, "SUM(R1C2:R2C2)"));
    // R1C2:R2C2 covers column 2 in rows 1 and 2, holding 1 and 2, so the cell reads 3.
    QCOMPARE(g.text(2, 3), QString("3"));
}

void TestSpreadServices::entryGridStaysEditable()
{
    GridStore g;
    g.setMaxCols(2);
    // With the first flag false, the rows added next stay unlocked and the edit mode stays
    // permanent.
    CommonSpreadDesign(g, false, true, false, true, true);
    g.setMaxRows(1);
    QVERIFY(!g.lock(1, 1));
    QCOMPARE(g.settings().operationMode, 0);   // single selection has no effect here
    QVERIFY(g.settings().editModePermanent);
    QVERIFY(g.settings().editModeReplace);
}

void TestSpreadServices::keepingRowsWritesNoCorner()
{
    GridStore g;
    g.setMaxCols(2);
    fillRows(g, {"a|b"});
    // With the third flag true, the filled row survives (maxRows stays 1), no corner text is
    // written, and the column action becomes 1.
    CommonSpreadDesign(g, true, false, true, true, true);
    QCOMPARE(g.maxRows(), 1);
    QCOMPARE(g.text(0, 0), QString());
    QCOMPARE(g.settings().userColAction, 1);

    GridStore noHeaders;
    noHeaders.setMaxCols(1);
    noHeaders.setRowHeadersShow(false);
    // This is the same call that writes the corner in reportGridLook, but with row headers hidden
    // the corner stays empty.
    CommonSpreadDesign(noHeaders, true, true, false, true, true);
    QCOMPARE(noHeaders.text(0, 0), QString());
}

void TestSpreadServices::numberCellShowsSeparatorsAndRedNegatives()
{
    GridStore g;
    g.setMaxCols(2);
    CommonSpreadDesign(g, true, true, false, true, true);
    // Column 2 becomes a number cell before the rows are filled, so the filled values go through
    // its number format.
    SetNumberCell(g, 2, 0, true, -1, true);
    fillRows(g, {"|1234567", "|-5", "|1234.6"});
    // The display adds thousands separators, while GetCellText returns the stored text without
    // them.
    QCOMPARE(g.displayText(2, 1), QString("1,234,567"));
    QCOMPARE(GetCellText(g, 2, 1), QString("1234567"));
    // 1234.6 is displayed as 1,235, so this setup shows no decimals and rounds the value.
    QCOMPARE(g.displayText(2, 3), QString("1,235"));
    // Only the negative row, row 2, turns red. Row 1 keeps black.
    QCOMPARE(g.foreColor(2, 2), QColor(255, 0, 0));
    QCOMPARE(g.foreColor(2, 1), QColor(0, 0, 0));
    const CellLook lk = g.look(2, 1);
    QCOMPARE(lk.number.max, 999999999999.0);
    QCOMPARE(lk.number.min, -999999999999.0);
    QCOMPARE(lk.vAlign, VAlign::Center);
    QCOMPARE(lk.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

void TestSpreadServices::columnAndRowLocks()
{
    GridStore g;
    g.setMaxCols(3);
    CommonSpreadDesign(g, false, true, false, false, true);
    g.setMaxRows(2);
    // Locking column 2 with colour locks its cells and paints them, while column 1 stays unlocked.
    SetColLock(g, 2, true, true);
    QVERIFY(g.lock(2, 1));
    QCOMPARE(winColorNumber(g.backColor(2, 2)), 14803425L);
    QVERIFY(!g.lock(1, 1));
    // Unlocking the column also brings back white. Row unlocking below does not do this.
    SetColLock(g, 2, true, false);
    QVERIFY(!g.lock(2, 1));
    QCOMPARE(g.backColor(2, 2), QColor(255, 255, 255));

    SetRowLock(g, 1, true, true);
    QVERIFY(g.lock(3, 1));
    QCOMPARE(g.backColor(3, 1), LockedCellColor());
    SetRowLock(g, 1, true, false);
    QVERIFY(!g.lock(3, 1));
    QCOMPARE(g.backColor(3, 1), LockedCellColor());   // unlocking keeps the colour
}

void TestSpreadServices::gridDefaults()
{
    GridStore g;
    g.setMaxCols(1);
    g.setMaxRows(1);
    // Records the heights of row -1 and header row 0 and one cell font size, so the zero calls can
    // be shown to change none of them.
    const double height = g.rowHeight(-1), header = g.rowHeight(0), font = g.fontSize(1, 1);
    ApplyGridDefaults(g);   // both module defaults are 0
    QCOMPARE(g.rowHeight(-1), height);
    QCOMPARE(g.rowHeight(0), header);
    QCOMPARE(g.fontSize(1, 1), font);
    // A height with a zero font size still leaves row -1 at its earlier height.
    ApplyGridDefaults(g, 17, 0);
    QCOMPARE(g.rowHeight(-1), height);
    // With 17 and 12, data rows become 17 high and the header row 19. Cell font becomes 12 while
    // the header font reads 10. With 18 below, the header becomes 20, two more than the row height
    // in both cases.
    ApplyGridDefaults(g, 17, 12);
    QCOMPARE(g.rowHeight(1), 17.0);
    QCOMPARE(g.rowHeight(0), 19.0);
    QCOMPARE(g.fontSize(1, 1), 12.0);
    QCOMPARE(g.fontSize(1, 0), 10.0);
    ApplyGridDefaults(g, 18, 12);
    QCOMPARE(g.rowHeight(0), 20.0);
}

void TestSpreadServices::cellTextOfActiveAndEmptyCells()
{
    GridStore g;
    g.setMaxCols(3);
    fillRows(g, {"a|b|", "c|d|"});
    g.setActiveCell(2, 2);
    // Passing -2 for both column and row picks the active cell (2,2), which holds d.
    QCOMPARE(GetCellText(g, -2, -2), QString("d"));
    QCOMPARE(GetCellText(g, 3, 1), QString());
    QCOMPARE(GetCellText(g, 9, 1), QString());   // no such cell
}

void TestSpreadServices::deleteActiveRowShrinksToData()
{
    GridStore g;
    g.setMaxCols(2);
    fillRows(g, {"a|1", "b|2", "c|3"});
    g.setMaxRows(6);   // trailing empty rows
    g.setActiveCell(1, 2);
    // Row -2 deletes the active row 2. maxRows drops from 6 to 2, not 5, so the trailing empty
    // rows go too. These flags raise one notice lasting 500 ms.
    DeleteSpreadRow(g, -2, true, true);
    QCOMPARE(g.maxRows(), 2);
    QCOMPARE(g.text(1, 2), QString("c"));
    QCOMPARE(m_notices, QStringList{"자료를 삭제하였습니다./500"});
    // With both flags false, row 1 goes and c moves up, but maxRows stays 2 and no second notice
    // is raised.
    DeleteSpreadRow(g, 1, false, false);
    QCOMPARE(g.maxRows(), 2);
    QCOMPARE(g.text(1, 1), QString("c"));
    QCOMPARE(m_notices.size(), 1);
}

void TestSpreadServices::rowBelowOneDeletesNothing_data()
{
    // Each case reaches row 0, either directly or through -2 with the active row on 0. The header
    // row must survive both the single-row delete and the group delete.
    QTest::addColumn<bool>("group");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("activeRow");
    QTest::newRow("row 0") << false << 0 << 1;
    QTest::newRow("active row 0") << false << -2 << 0;
    QTest::newRow("group, row 0") << true << 0 << 1;
    QTest::newRow("group, active row 0") << true << -2 << 0;
}

void TestSpreadServices::rowBelowOneDeletesNothing()
{
    QFETCH(bool, group);
    QFETCH(int, row);
    QFETCH(int, activeRow);
    GridStore g;
    g.setMaxCols(2);
    fillRows(g, {"a|1", "b|2"});
    // Header text in row 0 shows after the call whether the header row was touched.
    g.setText(1, 0, "이름");
    g.setActiveCell(1, activeRow);
    // Confirms that setActiveCell accepted row 0, so the -2 cases really point at the header.
    QCOMPARE(g.activeRow(), activeRow);
    if (group)
        DeleteSpreadRowGroup(g, 1, row, true, true);
    else
        DeleteSpreadRow(g, row, true, true);
    QCOMPARE(g.text(1, 0), QString("이름"));
    QCOMPARE(g.maxRows(), 2);
    QCOMPARE(g.text(1, 1), QString("a"));
    QVERIFY(m_notices.isEmpty());
}

void TestSpreadServices::deleteRowGroup_data()
{
    // first is the row returned by DeleteSpreadRowGroup. left lists the column 2 keys that remain.
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("first");
    QTest::addColumn<QStringList>("left");
    // The active row 3 lies in the run r, r, r on rows 2 to 4. The whole run goes, and the
    // returned first row is 2.
    QTest::newRow("middle of three") << QStringList{"x", "r", "r", "r", "y"} << 3 << 2
                                     << QStringList{"x", "y"};
    QTest::newRow("from row 1") << QStringList{"r", "r", "y"} << 1 << 1 << QStringList{"y"};
    // Keys compare exactly: R and "r " (with a trailing space) differ from r, so only row 2 goes.
    QTest::newRow("case counts") << QStringList{"R", "r", "r "} << 2 << 2
                                 << QStringList{"R", "r "};
    // Empty keys still form a run: active row 3 takes row 2 with it.
    QTest::newRow("empty keys") << QStringList{"a", "", "", "b"} << 3 << 2
                                << QStringList{"a", "b"};
}

void TestSpreadServices::deleteRowGroup()
{
    QFETCH(QStringList, keys);
    QFETCH(int, row);
    GridStore g;
    g.setMaxCols(2);
    // The row count matches the keys, so there are no empty trailing rows to trim.
    g.setMaxRows(int(keys.size()));
    for (int r = 0; r < keys.size(); ++r) {
        g.setText(1, r + 1, QString("line%1").arg(r));   // every row holds data
        g.setText(2, r + 1, keys[r]);
    }
    g.setActiveCell(1, row);
    // Column 2 is the key column and -2 selects the active row.
    QTEST(DeleteSpreadRowGroup(g, 2, -2, true, true), "first");
    QStringList left;
    for (int r = 1; r <= g.maxRows(); ++r)
        left << g.text(2, r);
    QTEST(left, "left");
    // A group delete raises one notice however many rows it removes.
    QCOMPARE(m_notices.size(), 1);
}

QTEST_MAIN(TestSpreadServices)
#include "test_spreadservices.moc"
