#include "support/TestApp.h"

#include "gridservices/GridLook.h"
#include "gridservices/GridTotals.h"
#include "gridservices/entrygrid/EntryGrid.h"
#include "gridservices/entrygrid/SumsStrip.h"
#include "platform/grid/GridView.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

// The entry-grid layer over a small voucher-like grid: 1 code, 2 name
// (locked), 3 fare, 4 tickets, 5 amount = fare x tickets (locked), 6 the
// amount's sum in row 1 (hidden).
class TestEntryGrid : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void editEndTellsOldTextEnterAndDerivedCells();
    void refusedEditPutsTheWholeRowBack();
    void refusalThatMovesTheClerkPutsTheRowBack_data();
    void refusalThatMovesTheClerkPutsTheRowBack();
    void commitHookRunsTheSameHandler();
    void commitWithTheFocusInTheGridIsOneEdit();
    void rowHighlightLastsWhileItLives();
    void sumsStripFollowsAndRefreshes();
    void sumsStripStaysUnderTheGridOnScreen();

private:
    void keys(const QString& text, Qt::Key end);

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<QWidget> m_window;
    GridView* m_grid = nullptr;
    EntryGrid* m_entry = nullptr;
    QList<CellEdit> m_edits;
    EditOutcome m_answer = EditOutcome::Kept;
    QString m_nameToFill;
    int m_colToMoveTo = 0;   // where the handler puts the active cell
    double m_amountSeen = -1;
};

void TestEntryGrid::init()
{
    m_app = std::make_unique<TestApp>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(600, 300);
    m_grid = new GridView(m_window.get());
    m_grid->setGeometry(0, 0, 600, 300);
    GridStore& st = m_grid->store();
    st.setMaxCols(6);
    CommonSpreadDesign(st, false, true, false, true, true);
    for (int c : {3, 4, 5, 6})
        SetNumberCell(st, c, 0, true, -1, true);
    st.setFormula(5, -1, "RC3*RC4");
    st.setColHidden(6, true);
    m_entry = new EntryGrid(*m_grid, m_grid);
    m_entry->lockColumns({2, 5});
    m_edits.clear();
    m_answer = EditOutcome::Kept;
    m_nameToFill.clear();
    m_colToMoveTo = 0;
    m_entry->setEditEndedHandler([this](const CellEdit& e) {
        m_edits << e;
        m_amountSeen = m_grid->store().number(5, e.row);
        if (e.col == 1 && !m_nameToFill.isEmpty())
            m_grid->store().setText(2, e.row, m_nameToFill);
        if (m_colToMoveTo != 0 && e.changed)
            m_grid->store().setActiveCell(m_colToMoveTo, e.row);
        return m_answer;
    });
    st.setMaxRows(2);
    st.setText(1, 1, "A1");
    st.setText(2, 1, "old name");
    st.setText(3, 1, "1000");
    st.setText(4, 1, "2");
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_grid->setFocus();
}

void TestEntryGrid::cleanup()
{
    m_window.reset();
    m_app.reset();
}

void TestEntryGrid::keys(const QString& text, Qt::Key end)
{
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit*>(editor));
    if (!text.isEmpty())
        QTest::keyClicks(editor, text);
    QTest::keyClick(editor, end);
    QCoreApplication::processEvents();
}

void TestEntryGrid::editEndTellsOldTextEnterAndDerivedCells()
{
    GridStore& st = m_grid->store();
    st.setActiveCell(4, 1);
    m_edits.clear();
    keys("3", Qt::Key_Return);
    QCOMPARE(m_edits.size(), 1);
    const CellEdit e = m_edits.first();
    QCOMPARE(e.col, 4);
    QCOMPARE(e.oldText, QString("2"));
    QCOMPARE(e.text, QString("3"));
    QVERIFY(e.changed && e.enter && !e.entryRow);
    QCOMPARE(m_amountSeen, 3000.0);

    // Left with Tab, unchanged: no Enter, no change; the entry row is told.
    st.setActiveCell(1, 2);
    m_edits.remove(1, m_edits.size() - 1);
    keys(QString(), Qt::Key_Tab);
    QCOMPARE(m_edits.size(), 2);
    QVERIFY(!m_edits[1].changed && !m_edits[1].enter && m_edits[1].entryRow);
    QCOMPARE(st.activeCol(), 2);
}

void TestEntryGrid::refusedEditPutsTheWholeRowBack()
{
    GridStore& st = m_grid->store();
    m_answer = EditOutcome::Refused;
    m_nameToFill = "new name";
    st.setActiveCell(1, 1);
    keys("B7", Qt::Key_Return);
    QCOMPARE(m_edits.last().text, QString("B7"));
    QCOMPARE(st.text(1, 1), QString("A1"));
    QCOMPARE(st.text(2, 1), QString("old name"));

    st.setActiveCell(3, 1);
    keys("50", Qt::Key_Return);
    QCOMPARE(st.text(3, 1), QString("1000"));
    QCOMPARE(st.text(5, 1), QString("2000"));   // the amount follows the restored fare

    m_answer = EditOutcome::Kept;
    st.setActiveCell(3, 1);
    keys("50", Qt::Key_Return);
    QCOMPARE(st.text(5, 1), QString("100"));
}

// The handler refuses and puts the clerk on another cell of the row, where
// the grid opens an edit at once: the refused cell still gets its old text,
// and the edit opened there keeps its own, whatever key ended the first;
// refused in its turn, it puts back the row as the first refusal left it.
void TestEntryGrid::refusalThatMovesTheClerkPutsTheRowBack_data()
{
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("nextRefused");
    for (const auto& [name, key] : {std::pair{"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab}, {"Up", Qt::Key_Up}}) {
        QTest::addRow("%s, the next edit kept", name) << int(key) << false;
        QTest::addRow("%s, the next edit refused", name) << int(key) << true;
    }
}

void TestEntryGrid::refusalThatMovesTheClerkPutsTheRowBack()
{
    QFETCH(int, end);
    QFETCH(bool, nextRefused);
    GridStore& st = m_grid->store();
    st.setText(1, 2, "C3");
    st.setActiveCell(3, 2);
    m_answer = EditOutcome::Refused;
    m_colToMoveTo = 1;
    keys("50", Qt::Key(end));
    QCOMPARE(st.text(3, 2), QString());
    QCOMPARE(st.text(5, 2), QString("0"));
    QCOMPARE(st.activeCol(), 1);
    QCOMPARE(st.activeRow(), 2);

    m_answer = nextRefused ? EditOutcome::Refused : EditOutcome::Kept;
    m_edits.clear();
    keys("D4", Qt::Key_Return);
    QCOMPARE(m_edits.size(), 1);
    QCOMPARE(m_edits[0].oldText, QString("C3"));
    QCOMPARE(st.text(1, 2), QString(nextRefused ? "C3" : "D4"));
    QCOMPARE(st.text(3, 2), QString());
    QCOMPARE(st.text(5, 2), QString("0"));
}

void TestEntryGrid::commitHookRunsTheSameHandler()
{
    GridStore& st = m_grid->store();
    auto* elsewhere = new QLineEdit(m_window.get());   // no edit of the grid's own in between
    elsewhere->show();
    elsewhere->setFocus();
    m_edits.clear();
    QCOMPARE(m_entry->commitCell(3, 2, "700", true), EditOutcome::Kept);
    QCOMPARE(m_edits.size(), 1);
    QVERIFY(m_edits[0].entryRow && m_edits[0].enter && m_edits[0].changed);
    QCOMPARE(m_edits[0].oldText, QString());
    QCOMPARE(st.text(3, 2), QString("700"));

    // The same text again is no change; a refused one comes back.
    m_entry->commitCell(3, 2, "700");
    QVERIFY(!m_edits[1].changed);
    m_answer = EditOutcome::Refused;
    QCOMPARE(m_entry->commitCell(3, 2, "9", false), EditOutcome::Refused);
    QCOMPARE(st.text(3, 2), QString("700"));
}

// The grid keeps its active cell in edit while it has the focus: a commit
// there is told once, and the cell keeps the committed text when the focus
// leaves afterwards.
void TestEntryGrid::commitWithTheFocusInTheGridIsOneEdit()
{
    GridStore& st = m_grid->store();
    st.setActiveCell(1, 1);
    QVERIFY(m_grid->isAncestorOf(QApplication::focusWidget()));   // the cell's editor
    m_edits.clear();
    QCOMPARE(m_entry->commitCell(3, 2, "700", true), EditOutcome::Kept);
    m_entry->commitCell(4, 2, "3");
    auto* elsewhere = new QLineEdit(m_window.get());
    elsewhere->show();
    elsewhere->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(st.text(3, 2), QString("700"));
    QCOMPARE(st.text(4, 2), QString("3"));
    QStringList told;
    for (const CellEdit& e : std::as_const(m_edits))
        told << QStringLiteral("%1,%2 %3%4").arg(e.col).arg(e.row).arg(e.changed ? "changed" : "same",
                                                                      e.enter ? " enter" : "");
    // The editor open on 1,1 ends as the active cell moves, unchanged.
    QCOMPARE(told, (QStringList{"1,1 same", "3,2 changed enter", "4,2 changed"}));
}

void TestEntryGrid::rowHighlightLastsWhileItLives()
{
    GridStore& st = m_grid->store();
    st.setActiveCell(3, 1);
    {
        EntryGrid::RowHighlight highlight(*m_entry);
        QCOMPARE(st.settings().operationMode, 2);
        QCOMPARE(st.selection().col, 1);
        QCOMPARE(st.selection().col2, st.maxCols());
    }
    QCOMPARE(st.settings().operationMode, 0);
    QCOMPARE(st.selection().col, 3);
    QCOMPARE(st.selection().col2, 3);
}

void TestEntryGrid::sumsStripFollowsAndRefreshes()
{
    GridStore& st = m_grid->store();
    GridStore strip;
    strip.setMaxCols(6);
    strip.setMaxRows(1);
    SumsStrip sums(st, strip, {{6, 5}});
    SetColSumFormula(st, 5, 6);
    sums.refresh();
    QCOMPARE(strip.text(5, 1), QString("2000"));
    m_entry->commitCell(4, 1, "5");
    st.recalc();
    QCOMPARE(strip.text(5, 1), QString("5000"));

    // Rows gone and the sum rebuilt: refresh shows it, 0 included.
    st.deleteRows(1, 1);
    st.setMaxRows(1);
    SetColSumFormula(st, 5, 6);
    sums.refresh();
    QCOMPARE(strip.text(5, 1), QString("0"));
    st.setMaxRows(0);
    sums.refresh();
    QCOMPARE(strip.text(5, 1), QString());

    st.setColWidth(3, 17.5);
    sums.followWidths();
    QCOMPARE(strip.colWidth(3), 17.5);
}

void TestEntryGrid::sumsStripStaysUnderTheGridOnScreen()
{
    GridStore& st = m_grid->store();
    auto* strip = new GridView(m_window.get());
    strip->setGeometry(0, 250, 600, 40);
    strip->hide();
    strip->store().setMaxCols(6);
    strip->store().setMaxRows(1);
    SumsStrip sums(st, strip->store(), {{6, 5}});
    sums.followView(*m_grid, *strip);

    // Widths restored after the set-up (as a layout file does) reach the
    // strip when it is shown.
    for (int c = 1; c <= 5; ++c)
        st.setColWidth(c, 40);
    strip->show();
    QCOMPARE(strip->store().colWidth(3), 40.0);

    // A dragged width and a column hidden since.
    st.setColWidth(1, 30);
    st.setColHidden(4, true);
    emit m_grid->colWidthChange(1, 1);
    QCOMPARE(strip->store().colWidth(1), 30.0);
    QVERIFY(strip->store().colHidden(4));

    // Sideways scrolling.
    QCoreApplication::processEvents();
    QVERIFY(m_grid->horizontalScrollBar()->maximum() > 0);
    m_grid->horizontalScrollBar()->setValue(m_grid->horizontalScrollBar()->maximum());
    QVERIFY(m_grid->horizontalScrollBar()->value() > 0);
    QCOMPARE(strip->horizontalScrollBar()->value(), m_grid->horizontalScrollBar()->value());
}

QTEST_MAIN(TestEntryGrid)
#include "test_entrygrid.moc"
