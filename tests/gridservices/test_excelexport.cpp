/*
 * Drives ExportToExcelFile and WriteGridWorkbook against grids built in memory or shown in a
 * GridView. TestApp supplies the message boxes, the launcher, the clock and a scratch folder. Each
 * test gets a fresh TestApp from init and queues its answer to the confirmation before exporting.
 * It then checks the recorded messages, the files in the ExpExcel folder, what the launcher was
 * asked to open and the workbook as XlsxReadBack parses it. fillReport builds the shared report
 * grid, and a GridSnapshot taken before and after shows whether the export left that grid
 * unchanged.
 */
#include "support/OpenerScript.h"
#include "support/TestApp.h"

#include "gridservices/XlsxReadBack.h"
#include "gridservices/export/ExcelExport.h"
#include "gridservices/export/GridWorkbook.h"
#include "gridservices/GridLook.h"
#include "gridservices/GridTotals.h"
#include "platform/Launcher.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

// The Excel export: its questions and messages, a real workbook read back,
// the grid left exactly as it was, names from the clock, and its failures.
class TestExcelExport : public QObject {
    Q_OBJECT
private slots:
    // Each test starts with its own TestApp, so messages, queued answers and launcher records from
    // an earlier test are not seen.
    void init() { m_app = std::make_unique<TestApp>(); }
    void cleanup() { m_app.reset(); }

    void emptyGridSaysSoAndNeverAsks();
    void declinedWritesNothing();
    void workbookHoldsTheGridAsShownAndGridStaysAsItWas();
    void optionsWithoutQuestionHeadersUnlockOrOpening();
    void twoExportsInOneSecondKeepBothPairs();
    void workbookNothingOpensIsShownWithItsPath_data();
    void workbookNothingOpensIsShownWithItsPath();
    void mergesOfEveryShapeWrittenRowByRow();
    void folderThatCannotBeCreatedEndsInTheFailureWarning();
    void gridLargerThanASheetIsRefusedWithItsNumbers_data();
    void gridLargerThanASheetIsRefusedWithItsNumbers();

private:
    // The export folder the checks look in; tests assert it does not exist whenever nothing should
    // have been written.
    QString folder() const { return m_app->path("ExpExcel"); }
    std::unique_ptr<TestApp> m_app;
};

namespace {
// The confirmation expected before any file is written, CR-LF breaks included; the declined test
// and the size row that fits compare their only message against it.
const QString kQuestion = QStringLiteral(
    "엑셀로 자료를 내보내기 하시겠습니까?\r\n\r\n※내보낸 자료가 엑셀에서 편집되지 않을 경우,\r\n"
    "엑셀의 메뉴중 [도구] - [보호] -[시트보호 해제]를 클릭하세요.");

// A report-like grid: two header rows, a merged key column, text codes with
// leading zeros, a money column with red negatives, a hidden column, a
// hidden row and a bold total row summed by a formula.
void fillReport(GridStore& g)
{
    CommonSpreadDesign(g, true, true, false, true, true);
    g.setMaxCols(5);
    g.setColHeaderRows(2);
    const QStringList h0{"지역", "코드", "금액", "메모", "비고"};
    for (int c = 0; c < h0.size(); ++c)
        g.setText(c + 1, 0, h0[c]);
    // GridAddr::headerRow(1) addresses the second header row, so this text lands in sheet cell C2,
    // under the column's title in C1.
    g.setText(3, GridAddr::headerRow(1), "(원)");
    // Column 3 becomes a number column; the read-back expects the format #,##0.00 with negatives
    // in red.
    SetNumberCell(g, 3, 2, false, -1, true);
    // Column 1 merges runs of equal values, so the two adjacent rows holding the same region
    // become the single range A3:A4.
    g.setColMerge(1, 1);
    g.setColHidden(5, true);
    g.setColWidth(2, 12.5);
    g.setMaxRows(4);
    // Codes such as 0012 must stay text; the quote, the non-ASCII memo, the empty memo and 50%_[A]
    // check that text is written unchanged.
    const QList<QStringList> rows{{"서울", "0012", "1234.5", "O'Neil", "x"},
                                  {"서울", "0013", "-20", "한글 메모", "y"},
                                  {"부산", "0100", "1000000", "", "z"},
                                  {"대구", "0200", "0", "50%_[A]", ""}};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            g.setText(c + 1, r + 1, rows[r][c]);
    // Data row 2 is hidden; with two header rows above it, it becomes sheet row 4.
    g.setRowHidden(2, true);
    // Appends the total row as row 5, the last row, which is where GridSnapshot reads the formula.
    AddTotalRow(g, 1, true, "[합 계]");
    // Sums column 3 over all four data rows, the hidden one included: 1234.5 - 20 + 1000000 + 0 =
    // 1001214.5, the value expected in C7.
    SetTotalFormula(g, 3);
    SetColLock(g, 4, false, false);   // one editable column: its lock must survive
}

// Holds everything the export could disturb: sizes, header and data row counts, the active cell,
// the redraw flag, each cell's shown text and lock, and the total formula.
struct GridSnapshot {
    int maxRows, maxCols, headers, dataRows, activeCol, activeRow;
    bool reDraw;
    QStringList texts, locks;
    // Formula of column 3 on the last row, which is the total row fillReport adds.
    QString totalFormula;
    explicit GridSnapshot(const GridStore& g)
        : maxRows(g.maxRows()), maxCols(g.maxCols()), headers(g.colHeaderRows()),
          dataRows(g.dataRowCnt()), activeCol(g.activeCol()), activeRow(g.activeRow()),
          reDraw(g.reDraw()), totalFormula(g.formula(3, g.maxRows()))
    {
        // Collects the header rows first, addressed through GridAddr::headerRow, then data rows
        // 1..maxRows, so texts and locks line up cell by cell between two snapshots.
        QList<int> rows;
        for (int n = 0; n < g.colHeaderRows(); ++n)
            rows << GridAddr::headerRow(n);
        for (int r = 1; r <= g.maxRows(); ++r)
            rows << r;
        for (int r : rows)
            for (int c = 1; c <= g.maxCols(); ++c) {
                texts << g.displayText(c, r);
                locks << QString::number(g.lock(c, r));
            }
    }
    bool operator==(const GridSnapshot& o) const
    {
        return maxRows == o.maxRows && maxCols == o.maxCols && headers == o.headers
               && dataRows == o.dataRows && activeCol == o.activeCol
               && activeRow == o.activeRow && reDraw == o.reDraw && texts == o.texts
               && locks == o.locks && totalFormula == o.totalFormula;
    }
};
}

// Rows exist but hold no text, so the export must report no data: one information message, an
// empty path, no folder and no launch.
void TestExcelExport::emptyGridSaysSoAndNeverAsks()
{
    GridStore g;
    g.setMaxCols(3);
    g.setMaxRows(5);   // rows, but none holds data
    QCOMPARE(ExportToExcelFile(g), QString());
    auto& msgs = m_app->messages();
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().text,
             QString("엑셀로 보낼 데이터가 없습니다.\r\n자료 검색후 엑셀로 보내세요."));
    QCOMPARE(msgs.last().icon, MsgIcon::Information);
    QCOMPARE(msgs.last().title, QString("Tessara"));
    QVERIFY(!QFileInfo::exists(folder()));
    QVERIFY(m_app->launcher().opened.isEmpty());
    // The export must not change the row count of a grid it refuses.
    QCOMPARE(g.maxRows(), 5);
}

void TestExcelExport::declinedWritesNothing()
{
    GridStore g;
    fillReport(g);
    // MsgNo answers the confirmation; the empty path and the absent folder show that declining
    // stops before any file or folder is made.
    m_app->messages().queueAnswer(MsgNo);
    QCOMPARE(ExportToExcelFile(g), QString());
    const MessageRequest q = m_app->messages().last();
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(q.text, kQuestion);
    QCOMPARE(q.buttons, MsgButtons::YesNo);
    QCOMPARE(q.icon, MsgIcon::Question);
    QCOMPARE(q.defaultButton, 0);   // Yes
    QVERIFY(!QFileInfo::exists(folder()));
    QVERIFY(m_app->launcher().opened.isEmpty());
}

void TestExcelExport::workbookHoldsTheGridAsShownAndGridStaysAsItWas()
{
    // A shown view, so the spies below see any change the export makes through the model.
    GridView view;
    view.resize(600, 300);
    view.show();
    GridStore& g = view.store();
    fillReport(g);
    // The active cell is part of the snapshot, so moving it during the export would fail the
    // comparison.
    g.setActiveCell(2, 3);
    const GridSnapshot before(g);
    // Together the four spies catch row insertions, removals, resets and cell changes; their total
    // must stay zero.
    QSignalSpy inserted(&view.gridModel(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&view.gridModel(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&view.gridModel(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(&view.gridModel(), &QAbstractItemModel::dataChanged);

    m_app->messages().queueAnswer(MsgYes);
    const QString path = ExportToExcelFile(view);

    // The test clock fixes the name: Exp followed by the clock's timestamp, inside the ExpExcel
    // folder.
    const QString expected = QDir(folder()).filePath("Exp261214_100000.xlsx");
    QCOMPARE(path, expected);
    QCOMPARE(m_app->messages().count(), 1);   // the question only
    // Answering Yes with the default flags opens the written workbook exactly once.
    QCOMPARE(m_app->launcher().opened, QStringList{expected});
    QVERIFY(GridSnapshot(g) == before);
    QCOMPARE(inserted.count() + removed.count() + reset.count() + changed.count(), 0);

    // Each workbook gets a companion log named after its stem plus LOG.TXT, which holds the path
    // and a result line.
    QFile log(QDir(folder()).filePath("Exp261214_100000LOG.TXT"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    QVERIFY(logText.contains(expected));
    QVERIFY(logText.contains("결과: 성공"));

    const XlsxReadBack x(path);
    QVERIFY(x.ok);
    QCOMPARE(x.sheetName, QString("Sheet1"));
    // Two header rows, bold and centred, then the data.
    QCOMPARE(x.text("A1"), QString("지역"));
    QCOMPARE(x.text("C2"), QString("(원)"));
    QVERIFY(x.style("A1").bold);
    QCOMPARE(x.style("C2").hAlign, QString("center"));
    QCOMPARE(x.style("C2").vAlign, QString("center"));
    // B3 must be a string cell, or a reader would turn 0012 into 12.
    QVERIFY(x.isString("B3"));
    QCOMPARE(x.text("B3"), QString("0012"));   // a code stays text
    QVERIFY(!x.isString("C3"));
    QCOMPARE(x.text("C3").toDouble(), 1234.5);
    QCOMPARE(x.style("C3").numFmt, QString("#,##0.00;[Red]-#,##0.00"));
    QVERIFY(!x.style("C3").bold);
    QCOMPARE(x.text("C4").toDouble(), -20.0);
    QCOMPARE(x.text("D3"), QString("O'Neil"));
    QCOMPARE(x.text("D6"), QString("50%_[A]"));
    QCOMPARE(x.text("C6").toDouble(), 0.0);   // a shown zero is written
    // The total row with the formula's result, bold.
    QCOMPARE(x.text("A7"), QString("[합 계]"));
    QVERIFY(x.style("A7").bold);
    // 1001214.5 is the sum of column 3's four values, including the -20 on the hidden row.
    QCOMPARE(x.text("C7").toDouble(), 1001214.5);
    QVERIFY(x.style("C7").bold);
    // Merged key cells, hidden row and column, widths.
    QCOMPARE(x.merges, QStringList{"A3:A4"});
    QCOMPARE(x.text("A3"), QString("서울"));
    QVERIFY(x.hiddenRows.contains(4));
    QVERIFY(x.hiddenCols.contains(5));
    QVERIFY(!x.hiddenCols.contains(4));
    // A width of 12.5 may be padded when it is written, but it must stay below 13.5.
    QVERIFY(x.colWidths.value(2) >= 12.5 && x.colWidths.value(2) < 13.5);
    // The default export leaves the sheet unprotected, even though column 4 was unlocked in the
    // grid.
    QVERIFY(!x.protectedSheet);
}

void TestExcelExport::optionsWithoutQuestionHeadersUnlockOrOpening()
{
    GridStore g;
    fillReport(g);
    // No answer is queued. As the checks below show, these flags make the export ask nothing,
    // write no header rows, keep the sheet protected and open nothing.
    const QString path = ExportToExcelFile(g, "목록", false, true, false, false, false);
    QVERIFY(!path.isEmpty());
    QCOMPARE(m_app->messages().count(), 0);
    QVERIFY(m_app->launcher().opened.isEmpty());
    const XlsxReadBack x(path);
    QVERIFY(x.ok);
    QCOMPARE(x.sheetName, QString("목록"));
    // Without header rows, data row 1 is sheet row 1.
    QCOMPARE(x.text("A1"), QString("서울"));   // data from the first row
    QVERIFY(x.protectedSheet);                 // the grid's locks hold in the sheet
    // B1 keeps the grid's lock; D1 lies in the column fillReport unlocked.
    QVERIFY(x.style("B1").locked);
    QVERIFY(!x.style("D1").locked);
}

void TestExcelExport::twoExportsInOneSecondKeepBothPairs()
{
    GridStore g;
    g.setMaxCols(1);
    g.setMaxRows(1);
    g.setText(1, 1, "첫째");
    // One column and one row; these flags write a header row and open the file, so the data lands
    // in A2 and both files appear in the launcher's list.
    const QString first = ExportToExcelFile(g, "Sheet1", true, true);
    g.setText(1, 1, "둘째");
    const QString second = ExportToExcelFile(g, "Sheet1", true, true);
    QVERIFY(first.endsWith("Exp261214_100000.xlsx"));
    // Both exports fall in the same clock second, so the second name gets _2 instead of
    // overwriting the first file.
    QVERIFY(second.endsWith("Exp261214_100000_2.xlsx"));
    QCOMPARE(m_app->launcher().opened, (QStringList{first, second}));
    QCOMPARE(XlsxReadBack(first).text("A2"), QString("첫째"));
    QCOMPARE(XlsxReadBack(second).text("A2"), QString("둘째"));
    // Both workbooks and both logs remain; each log name follows its workbook's stem, suffix
    // included.
    QCOMPARE(QDir(folder()).entryList(QDir::Files, QDir::Name),
             (QStringList{"Exp261214_100000.xlsx", "Exp261214_100000LOG.TXT",
                          "Exp261214_100000_2.xlsx", "Exp261214_100000_2LOG.TXT"}));

    // One second later the timestamp changes, so no suffix is needed.
    m_app->clock().set(m_app->clock().now().addSecs(1));
    QVERIFY(ExportToExcelFile(g, "Sheet1", true, true).endsWith("Exp261214_100001.xlsx"));
}

void TestExcelExport::workbookNothingOpensIsShownWithItsPath_data()
{
    // The desktop's opener and how it ends; none: no opener could be started.
    QTest::addColumn<QString>("opener");
    // With an empty script the opener cannot be started at all; the launcher still records the
    // attempt.
    QTest::newRow("no opener started") << QString();
    QTest::newRow("no program for the file type") << "exit 3";
    QTest::newRow("opener killed") << "kill -9 $$";
}

void TestExcelExport::workbookNothingOpensIsShownWithItsPath()
{
    QFETCH(QString, opener);
    // FailingDesktop makes opening fail in the way the row names; when it runs a script, that
    // script records the path it was handed.
    const FailingDesktop desktop(*m_app, opener);
    GridStore g;
    fillReport(g);
    m_app->messages().queueAnswer(MsgYes);
    const QString path = ExportToExcelFile(g);
    QCOMPARE(path, QDir(folder()).filePath("Exp261214_100000.xlsx"));
    QVERIFY(XlsxReadBack(path).ok);
    if (const OpenerScript* script = desktop.script())
        QCOMPARE(script->handed(), QFileInfo(path).absoluteFilePath());
    else
        QCOMPARE(m_app->launcher().opened, QStringList{path});
    QCOMPARE(m_app->messages().count(), 2);   // the question, then where it went
    const MessageRequest told = m_app->messages().last();
    QCOMPARE(told.icon, MsgIcon::Information);
    // The fallback message ends with the absolute path in native separators, so the user can find
    // the saved file.
    QCOMPARE(told.text, "엑셀 파일을 열 수 없습니다.\r\n파일은 아래 위치에 저장되었습니다.\r\n\r\n"
                            + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    // The last line of the text must be the path alone, and the path must be absolute.
    QVERIFY(QDir::isAbsolutePath(told.text.section("\n", -1)));
}

// The sheet is written a row at a time, so every merge is laid out before
// its rows are written: runs of the key column, a block span over values it
// hides, a span within one row, a run that clashes with a span (left out),
// a run ending on the last row, and a total row with a look of its own.
void TestExcelExport::mergesOfEveryShapeWrittenRowByRow()
{
    GridStore g;
    g.setMaxCols(4);
    g.setMaxRows(6);
    // Column 4 becomes a number column; D7 is expected with the format #,##0.
    SetNumberCell(g, 4, 0, false, -1, false);
    const QList<QStringList> rows{{"A", "b1", "K", "1"},     {"A", "span", "K", "2"},
                                  {"A", "x", "K", "3"},      {"B", "x", "K", "4"},
                                  {"B", "b5", "K", "5"},     {"B", "one row", "x", "6"}};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c)
            g.setText(c + 1, r + 1, rows[r][c]);
    // Column 1 runs are A over rows 1-3 and B over rows 4-6, giving A1:A3 and A4:A6.
    g.setColMerge(1, 1);
    g.setColMerge(3, 1);   // its run of K over rows 1-5 crosses the block span
    // A span from column 2, row 2, two columns wide and three rows high: B2:C4.
    g.addCellSpan(2, 2, 2, 3);
    // A span over columns 2-4 of row 6: B6:D6.
    g.addCellSpan(2, 6, 3, 1);
    AddTotalRow(g, 1, true, "[합 계]");
    // D7 sums 1+2+3+4+5+6 = 21.
    SetTotalFormula(g, 4);

    const QString path = m_app->path("merges.xlsx");
    GridSheetOptions opt;
    // No header rows, so data row r is sheet row r and the spans map directly onto the references
    // below.
    opt.withHeaders = false;
    const GridWorkbookResult written = WriteGridWorkbook(g, path, QString(), opt);
    QVERIFY2(written.ok, qPrintable(written.error));
    // Four merges: the two column-1 runs and the two spans. The column-3 run of K is dropped
    // because it overlaps B2:C4.
    QCOMPARE(written.mergedRanges, 4);
    const XlsxReadBack x(path);
    QVERIFY(x.ok);
    QStringList merges = x.merges;
    // Sorted, so the order in which the merges are written does not matter.
    merges.sort();
    QCOMPARE(merges, (QStringList{"A1:A3", "A4:A6", "B2:C4", "B6:D6"}));
    // First cells keep their values; covered cells are written blank.
    const QList<std::pair<const char*, const char*>> shown{
        {"A1", "A"}, {"A2", ""}, {"A3", ""}, {"A4", "B"}, {"A6", ""},
        {"B2", "span"}, {"C2", ""}, {"B3", ""}, {"C4", ""},
        {"B6", "one row"}, {"C6", ""}, {"D6", ""},
        {"C1", "K"}, {"C5", "K"}, {"B5", "b5"}, {"D5", "5"}, {"A7", "[합 계]"}, {"D7", "21"}};
    for (const auto& [ref, text] : shown) {
        QVERIFY2(x.has(ref), ref);
        QCOMPARE(x.text(ref), QString(text));
    }
    // B6 is a text cell, while D5 in the number column is numeric.
    QVERIFY(x.isString("B6"));
    QVERIFY(!x.isString("D5"));
    QVERIFY(x.style("D7").bold);
    QCOMPARE(x.style("D7").numFmt, QString("#,##0"));
    QVERIFY(!x.style("D5").bold);
}

void TestExcelExport::folderThatCannotBeCreatedEndsInTheFailureWarning()
{
    GridStore g;
    fillReport(g);
    const GridSnapshot before(g);
    QVERIFY(writeFile(folder()));   // a file where the folder should be

    m_app->messages().queueAnswer(MsgYes);
    QCOMPARE(ExportToExcelFile(g), QString());
    const auto shown = m_app->messages().shown();
    // Three boxes are shown: the question, the error text, then the failure warning.
    QCOMPARE(shown.size(), 3);
    // The error text has the form Error <number> (<description>) in procedure ..., and only its
    // two ends are compared.
    QVERIFY(shown[1].text.startsWith("Error 75 ("));
    QVERIFY(shown[1].text.endsWith(") in procedure ExportToExcelFile of Module modExcel"));
    QCOMPARE(shown[2].text, QString("엑셀로 내보내기에 실패했습니다."));
    QCOMPARE(shown[2].icon, MsgIcon::Exclamation);
    QVERIFY(m_app->launcher().opened.isEmpty());
    // A failed write still leaves the grid as it was.
    QVERIFY(GridSnapshot(g) == before);
}

void TestExcelExport::gridLargerThanASheetIsRefusedWithItsNumbers_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<bool>("withHeaders");
    QTest::addColumn<QString>("numbers");   // empty: fits, the question comes
    // The sheet limits are 1,048,576 rows and 16,384 columns; one more of either is refused.
    QTest::newRow("one row too many") << 1048577 << 3 << false
        << "행 수: 1,048,577 (최대 1,048,576)\r\n열 수: 3 (최대 16,384)";
    QTest::newRow("full sheet") << 1048576 << 3 << false << "";
    // The header row counts toward the limit, so a full sheet of data plus one header row makes
    // 1,048,577 rows.
    QTest::newRow("full sheet and its header") << 1048576 << 3 << true
        << "행 수: 1,048,577 (머리글 1줄 포함, 최대 1,048,576)\r\n열 수: 3 (최대 16,384)";
    QTest::newRow("one column too many") << 2 << 16385 << false
        << "행 수: 2 (최대 1,048,576)\r\n열 수: 16,385 (최대 16,384)";
}

void TestExcelExport::gridLargerThanASheetIsRefusedWithItsNumbers()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(bool, withHeaders);
    QFETCH(QString, numbers);
    GridStore g;
    g.setMaxCols(cols);
    g.setMaxRows(rows);
    // Text on the last row gives the grid data, so the size check decides the outcome rather than
    // the no-data message.
    g.setText(1, rows, QStringLiteral("끝"));
    // MsgNo ends the export wherever the question does come, so every row returns an empty path.
    m_app->messages().queueAnswer(MsgNo);
    QCOMPARE(ExportToExcelFile(g, QStringLiteral("Sheet1"), false, false, false, false, withHeaders),
             QString());
    QCOMPARE(m_app->messages().count(), 1);
    const MessageRequest box = m_app->messages().last();
    if (numbers.isEmpty()) {
        QCOMPARE(box.text, kQuestion);
        return;
    }
    // The refusal gives the row and column counts with thousands separators, each beside its
    // limit.
    QCOMPARE(box.text, "엑셀 시트 한 장에 담을 수 있는 크기를 넘어 내보낼 수 없습니다.\r\n\r\n" + numbers
                           + "\r\n\r\n조회 범위를 줄여서 다시 내보내세요.");
    QCOMPARE(box.icon, MsgIcon::Exclamation);
    QVERIFY(!QFileInfo::exists(folder()));
}

QTEST_MAIN(TestExcelExport)
#include "test_excelexport.moc"
