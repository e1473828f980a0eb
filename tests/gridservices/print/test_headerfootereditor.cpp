/*
 * Drives the header and footer editor window through its buttons, mouse and keys, against a grid
 * whose print settings hold a prepared header and footer. Before each test, init builds the print
 * environment and the grid, fills in the settings strings, points the service's print job at the
 * grid, stubs the font dialog and only then opens the editor; cleanup tears these down in reverse
 * order. Results are checked both in the editor's document and by paginating the saved header code
 * with printedLines. A rewritten code string therefore counts as correct when it prints the same
 * lines.
 */
#include "PrintFixtures.h"

#include "gridservices/print/FrmSPPrint_HeaderFooter.h"
#include "gridservices/print/FrmSPPrint_PageSetup.h"
#include "gridservices/print/HeaderFooterCodes.h"
#include "gridservices/print/GridPaginator.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

// The header and footer editor as a user drives it.
class TestHeaderFooterEditor : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_env = std::make_unique<PrintEnv>();
        m_grid = std::make_unique<GridStore>();
        fillPlainGrid(*m_grid, 3, 2);
        GridPrintSettings& s = PrintSettings(*m_grid);
        s.header = BuildPageHeader(QStringLiteral("운송전표 현황"), QString(), QStringLiteral("( 기간: 2026/12 )"));
        s.footer = BuildPageFooter(true, QString(), QDate(2026, 12, 14));
        // The editor finds the grid through the service's job, so the job must point at it before
        // the editor is built below.
        m_env->service->job().gPrintSpread = m_grid.get();
        // A font dialog that nobody answers would hold the test.
        FrmSPPrint_HeaderFooter::setFontDialog([](QFont&, QWidget*) { return false; });
        m_editor = std::make_unique<FrmSPPrint_HeaderFooter>();
        m_editor->show();
    }
    void cleanup()
    {
        // Restores the default font dialog so the stub does not carry over into later tests. The
        // editor goes before the grid and the environment it reads from.
        FrmSPPrint_HeaderFooter::setFontDialog({});
        m_editor.reset();
        m_grid.reset();
        m_env.reset();
    }

    void opensTheServiceStringsAndOkKeepsWhatPrints();
    void typingEnablesSaveWhichWritesAtOnce();
    void rightClickTogglesPageNumbers();
    void resetTextThenCancelLeavesItEmpty();
    void fontButtonTakesTheChosenFont();
    void openedFromThePageSetup();

private:
    // Rows and columns are 1-based as in the document, so cell (1,1) is model index (0,0). Returns
    // the centre of that cell's rectangle in viewport coordinates.
    QPoint cellPos(int row, int col) const
    {
        QTableView* v = m_editor->editingGrid();
        return v->visualRect(v->model()->index(row - 1, col - 1)).center();
    }
    // The widget the grid shows in its current cell; the tests type into it after a cell has been
    // opened for editing.
    QWidget* editor() const
    {
        QTableView* v = m_editor->editingGrid();
        return v->indexWidget(v->currentIndex());
    }
    // The click goes to the viewport, because that is where the table view takes its mouse events.
    void click(int row, int col, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseClick(m_editor->editingGrid()->viewport(), b, {}, cellPos(row, col));
    }
    // Paginates a one-cell grid whose only setting is the given header code and returns page 1's
    // header lines in order. Two codes can then be compared by what they print rather than by
    // their text.
    static QStringList printedLines(const QString& code)
    {
        GridStore g;
        fillPlainGrid(g, 1, 1);
        GridPrintSettings s;
        s.header = code;
        const PageContent pc = GridPaginator(g, s).page(1);
        QStringList out;
        for (int n = 1; n <= pc.headerFooterLines(PageItem::PageHeader); ++n)
            out << pc.headerFooterLine(PageItem::PageHeader, n);
        return out;
    }
    std::unique_ptr<PrintEnv> m_env;
    std::unique_ptr<GridStore> m_grid;
    std::unique_ptr<FrmSPPrint_HeaderFooter> m_editor;
};

// Opening loads the header strings with no message. Switching to option 1 loads the footer lines.
// Pressing OK after switching back saves a header whose text differs but which prints the same
// lines, and it leaves the footer string as it was.
void TestHeaderFooterEditor::opensTheServiceStringsAndOkKeepsWhatPrints()
{
    HeaderFooterDocument& doc = m_editor->document();
    QCOMPARE(m_env->testApp->messages().count(), 0);   // read without an error
    QCOMPARE(m_editor->windowTitle(), QStringLiteral("Change Header/Footer Attributes"));
    QCOMPARE(doc.cell(1, 3).text, QStringLiteral("운송전표 현황"));
    QCOMPARE(doc.cell(1, 3).font.size, 16.0);
    QVERIFY(doc.cell(1, 3).font.bold);
    QCOMPARE(doc.cell(3, 3).text, QStringLiteral("( 기간: 2026/12 )"));
    QCOMPARE(m_editor->editingGrid()->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("Line 1"));
    QCOMPARE(m_editor->editingGrid()->model()->headerData(4, Qt::Horizontal).toString(),
             QStringLiteral("Right Justify"));

    // Option 1 is the footer: the save button's caption follows the option, and the chosen option
    // is shown in bold.
    m_editor->applyOption(1)->click();
    QCOMPARE(m_editor->saveButton()->text(), QStringLiteral("Save Footer Text"));
    QVERIFY(m_editor->applyOption(1)->font().bold() && !m_editor->applyOption(0)->font().bold());
    QCOMPARE(doc.cell(2, 1).text, "Page:" + kPageNumberText + "/" + kPageCountText);
    QCOMPARE(doc.cell(2, 5).text, QStringLiteral("출력일:2026.12.14"));
    QCOMPARE(m_env->testApp->messages().count(), 0);

    // A snapshot taken before saving, so the comparison below can be made on printed lines rather
    // than on the raw string.
    const GridPrintSettings before = PrintSettingsOf(*m_grid);
    m_editor->applyOption(0)->click();
    m_editor->okButton()->click();
    const GridPrintSettings after = PrintSettingsOf(*m_grid);
    QVERIFY(after.header != before.header);   // rewritten by the editor...
    QCOMPARE(printedLines(after.header), printedLines(before.header));   // ...printing the same
    QCOMPARE(after.footer, before.footer);
}

void TestHeaderFooterEditor::typingEnablesSaveWhichWritesAtOnce()
{
    // Save stays off until a cell is opened for editing. Pressing it writes straight into the
    // grid's settings and turns itself off again.
    QVERIFY(!m_editor->saveButton()->isEnabled());
    click(2, 5);
    QTest::keyClick(m_editor->editingGrid(), Qt::Key_F2);
    QVERIFY(m_editor->saveButton()->isEnabled());
    QWidget* cellEditor = editor();
    QVERIFY(cellEditor);
    QTest::keyClicks(cellEditor, QStringLiteral("memo 1/2"));
    QTest::keyClick(cellEditor, Qt::Key_Return);
    m_editor->saveButton()->click();
    QVERIFY(!m_editor->saveButton()->isEnabled());
    const QString header = PrintSettingsOf(*m_grid).header;
    QVERIFY(header.contains(QStringLiteral("/rmemo 1//2/n")));
    QCOMPARE(printedLines(header).value(1), QStringLiteral("||memo 1/2"));

    // Text still being typed counts when the window saves.
    click(4, 1);
    // A letter key pressed on the grid opens the cell editor starting with that letter, so the
    // keys typed after it make "draft". OK commits the text without a Return.
    QTest::keyClick(m_editor->editingGrid(), Qt::Key_D);
    QTest::keyClicks(editor(), QStringLiteral("raft"));
    m_editor->okButton()->click();
    QCOMPARE(printedLines(PrintSettingsOf(*m_grid).header).value(3), QStringLiteral("draft||"));
}

void TestHeaderFooterEditor::rightClickTogglesPageNumbers()
{
    HeaderFooterDocument& doc = m_editor->document();
    QTableView* v = m_editor->editingGrid();
    click(2, 1);
    click(2, 1, Qt::RightButton);
    QVERIFY(doc.isPageNumberCell(2, 1));
    // Model index (1,0) is document cell (2,1), because the model is 0-based.
    const QModelIndex i = v->model()->index(1, 0);
    QCOMPARE(v->model()->data(i, Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
    QVERIFY(!(v->model()->flags(i) & Qt::ItemIsEditable));
    click(2, 1, Qt::RightButton);
    QCOMPARE(doc.cell(2, 1).text, QString());

    // A cell with text asks first.
    click(1, 3);
    // The message stub answers the next question with the queued reply; answering No keeps the
    // existing text.
    m_env->testApp->messages().queueAnswer(MsgNo);
    click(1, 3, Qt::RightButton);
    QCOMPARE(doc.cell(1, 3).text, QStringLiteral("운송전표 현황"));
    const MessageRequest m = m_env->testApp->messages().last();
    QCOMPARE(m.title, QStringLiteral("Replace Existing Text"));
    QCOMPARE(m.buttons, MsgButtons::YesNo);
    m_env->testApp->messages().queueAnswer(MsgYes);
    click(1, 3, Qt::RightButton);
    QVERIFY(doc.isPageNumberCell(1, 3));
    m_editor->SaveConfiguration();
    QCOMPARE(printedLines(PrintSettingsOf(*m_grid).header).value(0), QStringLiteral("|1|"));
    // A font-button column is no text cell: nothing happens there.
    click(1, 2);
    click(1, 2, Qt::RightButton);
    QVERIFY(doc.isPageNumberCell(1, 3));
}

void TestHeaderFooterEditor::resetTextThenCancelLeavesItEmpty()
{
    // Reset asks first, and Yes empties both the document and the saved header at once. Cancel
    // afterwards cannot bring the header back, and the footer, which was not on show, keeps its
    // string.
    m_env->testApp->messages().queueAnswer(MsgYes);
    m_editor->resetButton()->click();
    QCOMPARE(m_env->testApp->messages().last().title, QStringLiteral("Clear Text"));
    QVERIFY(PrintSettingsOf(*m_grid).header.isEmpty());
    QVERIFY(m_editor->document().isEmpty());
    m_editor->cancelButton()->click();
    QVERIFY(PrintSettingsOf(*m_grid).header.isEmpty());
    QVERIFY(!PrintSettingsOf(*m_grid).footer.isEmpty());

    // No keeps everything.
    FrmSPPrint_HeaderFooter again;
    m_env->testApp->messages().queueAnswer(MsgNo);
    again.applyOption(1)->click();
    again.resetButton()->click();
    QVERIFY(!PrintSettingsOf(*m_grid).footer.isEmpty());
}

void TestHeaderFooterEditor::fontButtonTakesTheChosenFont()
{
    // The stub records the font it is offered and changes the size, italic and underline. The
    // editor takes these changes but keeps its own family name.
    QFont offered;
    FrmSPPrint_HeaderFooter::setFontDialog([&](QFont& f, QWidget*) {
        offered = f;
        f.setPointSizeF(12);
        f.setItalic(true);
        f.setUnderline(true);
        return true;
    });
    click(1, 4);   // the button right of the centre text
    const HFFont& font = m_editor->document().cell(1, 3).font;
    QCOMPARE(offered.family(), QStringLiteral("NanumGothicCoding"));
    // The dialog is opened with the centre cell's current 16 points.
    QCOMPARE(offered.pointSizeF(), 16.0);
    QCOMPARE(font.name, QStringLiteral("굴림체"));   // the family was left as it was
    QCOMPARE(font.size, 12.0);
    QVERIFY(font.bold && font.italic && font.underline && !font.strike);
    // GetCellData takes the column first and then the row, the reverse of document().cell. Its
    // code begins with the font fields: the name, the size, then one flag each for bold, italic,
    // underline and strike.
    QVERIFY(m_editor->GetCellData(3, 1).startsWith(QStringLiteral("/fn\"굴림체\"/fz\"12\"/fb1/fi1/fu1/fk0/c")));

    // A dialog that returns false leaves the cell's font as it was, even though the stub changed
    // the font object it was handed.
    FrmSPPrint_HeaderFooter::setFontDialog([](QFont& f, QWidget*) {
        f.setPointSizeF(30);
        return false;   // closed without choosing
    });
    click(1, 4);
    QCOMPARE(m_editor->document().cell(1, 3).font.size, 12.0);
}

void TestHeaderFooterEditor::openedFromThePageSetup()
{
    // The editor from init is dropped, so only the one opened by the page setup window exists.
    m_editor.reset();
    FrmSPPrint_PageSetup setup;
    setup.show();
    bool opened = false;
    // The handler given to onModal closes the editor with Cancel, so the button click below can
    // return.
    onModal<FrmSPPrint_HeaderFooter>([&](FrmSPPrint_HeaderFooter* e) {
        opened = true;
        e->cancelButton()->click();
    });
    setup.headerFooterButton()->click();
    QVERIFY(opened);
}

QTEST_MAIN(TestHeaderFooterEditor)
#include "test_headerfootereditor.moc"
