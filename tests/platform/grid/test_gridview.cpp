/*
 * Drives a GridView through its GridStore and checks that the Qt model, the view's geometry, its
 * signals and its keyboard focus all follow the store. Each test gets a fresh TestApp and window
 * from init. makeGrid builds a filled grid. The test then changes the store directly, or sends
 * real keys and clicks through QTest or Typist, and compares the store's text, its active cell and
 * the signals the view emitted. Store cells are addressed 1-based as column then row, while model
 * indexes are 0-based as row then column, so cell (c, r) is index (r-1, c-1). Many checks follow a
 * processEvents call because the cell editor commits only after its key has been handled.
 */
#include "support/TestApp.h"
#include "support/Typist.h"

#include "gridservices/GridLook.h"
#include "gridservices/GridTotals.h"
#include "platform/grid/GridHeaderView.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridUnits.h"
#include "platform/grid/GridView.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

// The widget over the store: the model's consistency, what the view shows,
// and the events a window handles, driven by real keys and mouse clicks.
class TestGridView : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a new TestApp and a new 700x500 window, so no grid, focus or signal
    // connection carries over from one test into the next.
    void init();
    // The window, and with it the grid it parents, is destroyed before the application it was
    // created under.
    void cleanup();

    void modelStaysConsistentThroughEveryChange();
    void viewFollowsTheStoresGeometry();
    void settingsThatTakeRoomLayTheViewOut_data();
    void settingsThatTakeRoomLayTheViewOut();
    void keysReachTheWindowFirst();
    void typingOnALockedCellLeavesTheActiveCell();
    void editModeReportsTheChange();
    void numberCellsTakeNumbersOnly();
    void editorTakesTheCellsColours();
    void windowMovesOnWhenAnEditEnds();
    void tabTellsTheEndBeforeTheNextBegins();
    void keyEndingAnEditMovesUnlessTheWindowPlacedTheClerk_data();
    void keyEndingAnEditMovesUnlessTheWindowPlacedTheClerk();
    void rowModeHighlightsTheActiveRow();
    void doubleClicksOnCellsAndHeaders();
    void keysTypedRightAfterAClickReachTheCell_data();
    void keysTypedRightAfterAClickReachTheCell();
    void rightButtonDownLeavesTheActiveCell();
    void hidingTheEditedRowKeepsTheKeyboard();
    void aMenuBorrowsTheKeyboardFromTheEdit_data();
    void aMenuBorrowsTheKeyboardFromTheEdit();
    void headerClickSortsWhenAsked();
    void columnWidthDragIsReportedOnce();
    void activeCellAndTopRowFollowTheStore();

private:
    // Builds a grid filled with "r<row>c<col>" text, shows and activates its window and gives the
    // grid focus; editable false gives what these tests call a list grid.
    GridView* makeGrid(int cols, int rows, bool editable);
    // A text box under the grid, the control the keyboard may go on to.
    QLineEdit* addBoxUnderTheGrid();
    // Maps a 1-based store column and row to the view's viewport coordinates, e.g. cell (2, 3) is
    // model index (2, 1).
    QPoint cellCenter(GridView* g, int col, int row) const;

    // Owned here and rebuilt for every test by init.
    std::unique_ptr<TestApp> m_app;
    // Parent of every grid, box and menu bar a test creates, so resetting it deletes them all.
    std::unique_ptr<QWidget> m_window;
};

void TestGridView::init()
{
    m_app = std::make_unique<TestApp>();
    m_window = std::make_unique<QWidget>();
    // The height leaves room under the 480-pixel grid for the text box at y 485 and the menu bar
    // at y 482.
    m_window->resize(700, 500);
}

void TestGridView::cleanup()
{
    m_window.reset();
    m_app.reset();
}

GridView* TestGridView::makeGrid(int cols, int rows, bool editable)
{
    // The window owns the grid, so resetting m_window, in cleanup or in the middle of a test,
    // deletes it.
    auto* g = new GridView(m_window.get());
    g->setObjectName("spList");
    g->setGeometry(0, 0, 680, 480);
    GridStore& st = g->store();
    // The column count is set before CommonSpreadDesign and the row count after it. Every cell
    // from (1, 1) to (cols, rows) then gets text such as "r1c3" for column 3 of row 1, which later
    // checks use to prove that a cell was left alone.
    st.setMaxCols(cols);
    CommonSpreadDesign(st, !editable, true, !editable, true, true);
    st.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            st.setText(c, r, QString("r%1c%2").arg(r).arg(c));
    // Keys and clicks reach the grid only once its window is shown and active; if activation times
    // out the helper only warns, and the test's own checks then fail.
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qWarning("The grid's window never became active");
    g->setFocus();
    // Lets the activation and focus events settle before the test sends its first key.
    QCoreApplication::processEvents();
    return g;
}

QLineEdit* TestGridView::addBoxUnderTheGrid()
{
    auto* box = new QLineEdit(m_window.get());
    // At y 485 the box lies below the grid's 480-pixel height, so clicks on it never land in the
    // grid.
    box->setGeometry(0, 485, 100, 15);
    box->show();
    return box;
}

QPoint TestGridView::cellCenter(GridView* g, int col, int row) const
{
    return g->visualRect(g->gridModel().index(row - 1, col - 1)).center();
}

void TestGridView::modelStaysConsistentThroughEveryChange()
{
    GridView* g = makeGrid(4, 3, false);
    // From here on the tester checks every signal the model emits and reports any inconsistent
    // insert, remove or reset as a QtTest failure.
    QAbstractItemModelTester tester(&g->gridModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    GridStore& st = g->store();
    // Growing, inserting, deleting, widening and narrowing give the tester each kind of structural
    // change in turn.
    st.setMaxRows(10);
    st.insertRows(2, 3);
    st.deleteRows(1, 2);
    st.setMaxCols(6);
    st.setMaxCols(3);
    st.setText(2, 2, "x");
    st.setFormula(3, -1, "RC1+RC2");
    // With redraw off, the rows are cleared to zero, regrown to 50 and have five more inserted;
    // the count read once redraw is back on is 50.
    st.setReDraw(false);
    st.setMaxRows(0);
    st.setMaxRows(50);
    st.insertRows(10, 5);
    st.setReDraw(true);
    QCOMPARE(g->gridModel().rowCount(), 50);
    st.sortRows(1, false);
    // Total and subtotal rows change the row count, so the check below compares against maxRows
    // rather than a fixed number.
    AddTotalRow(st, 1, true, "[합 계]");
    SetTotalFormula(st, 2);
    InsertSubTotal(st, 1, {2}, 0, 1, 0, 1, true, 0, false, 0, true, 0, true, 0, 0, "[계]", 0);
    QCOMPARE(g->gridModel().rowCount(), st.maxRows());
    // The earlier setMaxCols(3) leaves three columns.
    QCOMPARE(g->gridModel().columnCount(), 3);
    // The model serves the store's displayText, not its raw text.
    QCOMPARE(g->gridModel().data(g->gridModel().index(0, 0)).toString(), st.displayText(1, 1));
}

void TestGridView::viewFollowsTheStoresGeometry()
{
    GridView* g = makeGrid(4, 5, false);
    GridStore& st = g->store();
    // Store column 2 is view column 1; the width is in units that GridUnits turns into pixels
    // through the base font and the DPI.
    st.setColWidth(2, 10.37);
    st.setColHidden(3, true);
    st.setRowHidden(2, true);
    st.setRowHeight(4, 21);
    st.setColHeaderRows(3);
    // With three header rows, two keep the default height and one is set to 20, so the header's
    // pixels are two default rows plus 20 units converted.
    st.setRowHeight(GridAddr::headerRow(1), 20);
    QCoreApplication::processEvents();
    const QFont font = g->gridModel().baseFont();
    QCOMPARE(g->columnWidth(1), GridUnits::colWidthToPixels(10.37, font, g->logicalDpiX()));
    QVERIFY(g->isColumnHidden(2));
    QVERIFY(g->isRowHidden(1));
    QCOMPARE(g->rowHeight(3), GridUnits::rowHeightToPixels(21, g->logicalDpiY()));
    QCOMPARE(g->columnHeader()->height(), g->columnHeader()->headerPixels());
    QCOMPARE(g->columnHeader()->headerPixels(),
             2 * g->rowPixels(0) + GridUnits::rowHeightToPixels(20, g->logicalDpiY()));
    // Units are kept, not pixels: the store reads back what was set.
    QCOMPARE(st.colWidth(2), 10.37);
    // Column 0 is the row header column; its width sizes the vertical header.
    st.setColWidth(0, 6);
    QCoreApplication::processEvents();
    QCOMPARE(g->verticalHeader()->width(), GridUnits::colWidthToPixels(6, font, g->logicalDpiX()));
    st.setRowHeadersShow(false);
    QVERIFY(g->verticalHeader()->isHidden());
}

// Headers, scroll bars and the frame take room from the cells; the other
// settings (edit mode, colours) leave the cells where they are.
void TestGridView::settingsThatTakeRoomLayTheViewOut_data()
{
    // The setting code chooses a branch of the switch in the test below.
    QTest::addColumn<int>("setting");
    QTest::addColumn<bool>("takesRoom");
    QTest::newRow("row headers") << 0 << true;
    QTest::newRow("column headers") << 1 << true;
    QTest::newRow("scroll bars") << 2 << true;
    QTest::newRow("border") << 3 << true;
    QTest::newRow("edit mode") << 4 << false;
    QTest::newRow("selection colour") << 5 << false;
}

void TestGridView::settingsThatTakeRoomLayTheViewOut()
{
    QFETCH(int, setting);
    QFETCH(bool, takesRoom);
    // Only with the scroll bars showing does turning them off free room.
    GridView* g = makeGrid(20, 60, true);   // more than fits: scroll bars show
    GridStore& st = g->store();
    // Turns the chosen setting on or off; for edit mode, on means not permanent.
    const auto set = [&](bool on) {
        switch (setting) {
        case 0: st.setRowHeadersShow(on); break;
        case 1: {
            GridSettings s = st.settings();
            s.colHeadersShow = on;
            st.setSettings(s);
            break;
        }
        case 2:
        case 3: {
            GridSettings s = st.settings();
            (setting == 2 ? s.scrollBars : s.border) = on;
            st.setSettings(s);
            break;
        }
        case 4: st.setEditModePermanent(!on); break;
        case 5: st.setSelBackColor(on ? QColor(0, 120, 215) : QColor(200, 0, 0)); break;
        }
    };
    set(true);
    // The viewport as it is with every setting on. Turning a room-taking part off must give a
    // viewport that encloses this one, and turning it back on must restore it exactly.
    const QRect before = g->viewport()->geometry();
    set(false);
    QCOMPARE(g->viewport()->geometry() != before, takesRoom);
    if (takesRoom)
        QVERIFY(g->viewport()->geometry().contains(before));
    set(true);
    QCOMPARE(g->viewport()->geometry(), before);
}

void TestGridView::keysReachTheWindowFirst()
{
    GridView* g = makeGrid(3, 3, false);
    QList<int> downs, presses;
    // The handler gets KeyArgs by reference; setting keyCode to 0 cancels the key before the grid
    // acts on it.
    connect(g, &GridView::keyDown, this, [&](KeyArgs& k) {
        downs << k.keyCode;
        if (k.keyCode == WinKey::Down)
            k.keyCode = 0;   // the window keeps the key from the grid
    });
    connect(g, &GridView::keyPress, this, [&](KeyPressArgs& k) { presses << k.keyAscii; });
    g->store().setActiveCell(1, 1);
    QTest::keyClick(g, Qt::Key_F4);
    QTest::keyClick(g, Qt::Key_Return);
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(downs, (QList<int>{WinKey::F4, WinKey::Return, WinKey::Down}));
    // Only Return yields a keyPress, with character code 13; F4 and Down have no character.
    QCOMPARE(presses, QList<int>{13});
    QCOMPARE(g->store().activeRow(), 1);   // Down was cancelled
    // The handler is still connected, so the second Down is cancelled too.
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(g->store().activeRow(), 1);
}

void TestGridView::typingOnALockedCellLeavesTheActiveCell()
{
    // A list grid is not a list box: a letter typed on it must not jump to
    // a row whose text begins with that letter.
    GridView* g = makeGrid(2, 3, false);
    g->store().setActiveCell(1, 1);
    // "r3" is how row 3's first cell, "r3c1", begins, so a list box style search would land on row
    // 3.
    QTest::keyClicks(g, "r3");
    QCOMPARE(g->store().activeRow(), 1);
    QCOMPARE(g->store().activeCol(), 1);
}

void TestGridView::editModeReportsTheChange()
{
    GridView* g = makeGrid(3, 3, true);
    QList<QList<int>> events;
    // mode 1 marks the start of an edit and mode 0 its end; changed tells whether the text was
    // altered.
    connect(g, &GridView::editMode, this, [&](int c, int r, int mode, bool changed) {
        events << QList<int>{c, r, mode, changed ? 1 : 0};
    });
    QSignalSpy changes(g, &GridView::change);
    QList<int> presses;
    connect(g, &GridView::keyPress, this, [&](KeyPressArgs& k) { presses << k.keyAscii; });
    g->store().setActiveCell(2, 2);
    // Typing into the grid's focus widget opens a line edit on the active cell.
    QTest::keyClicks(g->focusWidget(), "new");
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();   // the line edit commits after its key
    QCOMPARE(g->store().text(2, 2), QString("new"));   // typing replaced the text
    // The edit ends, and the cell stays in edit (permanent edit mode); the
    // first event is the end of the edit the grid began in its first cell.
    QCOMPARE(events.mid(1), (QList<QList<int>>{{2, 2, 1, 0}, {2, 2, 0, 1}, {2, 2, 1, 0}}));
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    QCOMPARE(changes.count(), 1);
    QVERIFY(presses.contains(13));

    // Enter again, or leaving a cell without changing it, reports no change.
    events.clear();
    // Ending the unchanged, reopened edit reports changed as 0.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(events.value(0), (QList<int>{2, 2, 0, 0}));
    // Return's end, the edit reopened in permanent mode and Escape's end make four events, the
    // third of them unchanged, and the change count stays at 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCOMPARE(events.size(), 4);
    QCOMPARE(events.value(2), (QList<int>{2, 2, 0, 0}));
    QCOMPARE(changes.count(), 1);

    // Locked cells are not edited.
    g->store().setLock(3, -1, true);
    g->store().setActiveCell(3, 1);
    events.clear();
    QTest::keyClicks(g, "x");
    QVERIFY(events.isEmpty());
    QCOMPARE(g->store().text(3, 1), QString("r1c3"));

    // A window closing with an edit open goes quietly.
    g->store().setActiveCell(1, 1);
    QTest::keyClicks(QApplication::focusWidget(), "half");
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    // The window, and with it the open editor, is destroyed mid-test; the test passes if that
    // raises no failure.
    m_window.reset();
}

void TestGridView::numberCellsTakeNumbersOnly()
{
    GridView* g = makeGrid(2, 2, true);
    // Column 2 becomes a number cell, so the letter in "12a3" is dropped and "123" remains.
    SetNumberCell(g->store(), 2, 0, true, -1, true);
    g->store().setActiveCell(2, 1);
    QTest::keyClicks(QApplication::focusWidget(), "12a3");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(g->store().text(2, 1), QString("123"));
    QCOMPARE(g->store().displayText(2, 1), QString("123"));
}

void TestGridView::editorTakesTheCellsColours()
{
    // The area beyond the cells is grey; a cell in edit keeps its own colours.
    GridView* g = makeGrid(2, 2, true);
    // Only cell (2, 2) gets a blue text colour, so row 1 checks the default colours and row 2 the
    // set one.
    g->store().setForeColor(2, 2, QColor(0, 0, 255));
    for (int row : {1, 2}) {
        g->store().setActiveCell(2, row);
        QTest::keyClicks(QApplication::focusWidget(), "7");
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        const CellLook look = g->store().look(2, row);
        // The cell's back colour must differ from the grey area's colour, or the palette check
        // below could not tell which of the two the editor took.
        QVERIFY(look.back != g->store().settings().grayAreaBackColor);
        QCOMPARE(editor->palette().color(QPalette::Base), look.back);
        QCOMPARE(editor->palette().color(QPalette::Text), look.fore);
    }
}

void TestGridView::windowMovesOnWhenAnEditEnds()
{
    // As the trip-voucher grid: the handler of an ended edit sets the active
    // cell further on, and the grid edits that cell next; formulas follow.
    GridView* g = makeGrid(8, 1, true);
    GridStore& st = g->store();
    st.setText(-1, 1, QString());
    for (int c : {4, 5, 6})
        SetNumberCell(st, c, 0, true, -1, true);
    // Column 6 is locked and computes column 4 times column 5, so 1000 then 3 gives "3000".
    st.setFormula(6, -1, "RC4*RC5");
    SetColLock(st, 6, true, true);
    QList<QList<int>> events;
    connect(g, &GridView::editMode, this, [&](int c, int r, int mode, bool changed) {
        events << QList<int>{c, r, mode, changed ? 1 : 0};
        // After the changed end of column 4 the handler places the clerk in column 5, and that is
        // where the next keys go.
        if (mode == 0 && changed && c == 4)
            st.setActiveCell(5, r);
    });
    QSignalSpy changes(g, &GridView::change);
    st.setActiveCell(4, 1);
    QTest::keyClicks(QApplication::focusWidget(), "1000");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(st.activeCol(), 5);
    QTest::keyClicks(QApplication::focusWidget(), "3");
    // Tab ends column 5's edit, and the formula column recomputes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(st.text(6, 1), QString("3000"));
    QVERIFY(events.contains(QList<int>{4, 1, 1, 0}));
    QVERIFY(events.contains(QList<int>{4, 1, 0, 1}));
    QVERIFY(events.contains(QList<int>{5, 1, 1, 0}));
    QVERIFY(events.contains(QList<int>{5, 1, 0, 1}));
    // The first argument of change is the column; the formula column is reported as well as the
    // two typed ones.
    QList<int> changedCols;
    for (const auto& a : changes)
        changedCols << a[0].toInt();
    QVERIFY(changedCols.contains(4) && changedCols.contains(5) && changedCols.contains(6));
}

void TestGridView::tabTellsTheEndBeforeTheNextBegins()
{
    GridView* g = makeGrid(4, 2, true);
    GridStore& st = g->store();
    SetColLock(st, 3, true, true);
    QList<QList<int>> events;
    QObject scope;   // the handler goes before the locals it uses
    connect(g, &GridView::editMode, &scope, [&](int c, int r, int mode, bool changed) {
        events << QList<int>{c, r, mode, changed ? 1 : 0};
        if (mode == 0 && c == 4)
            st.setActiveCell(1, r);   // the handler moves on itself: Tab does not
        if (mode == 0 && c == 2 && changed)
            st.setActiveCell(2, r);   // the handler keeps the cell: Tab does not move
    });
    st.setActiveCell(1, 1);
    QTest::keyClicks(QApplication::focusWidget(), "a");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    // The end of the edit in column 1 comes before the start in column 2.
    QCOMPARE(events.mid(events.size() - 2), (QList<QList<int>>{{1, 1, 0, 1}, {2, 1, 1, 0}}));
    QCOMPARE(st.activeCol(), 2);
    events.clear();
    // Backtab from the unchanged cell: end at column 2, then start at column 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCoreApplication::processEvents();
    QCOMPARE(events, (QList<QList<int>>{{2, 1, 0, 0}, {1, 1, 1, 0}}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "b");
    // The handler sets (2, r) after b changed column 2, so the active cell stays in column 2.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(st.activeCol(), 2);
    // The edit in column 2 is unchanged this time, so the handler leaves it alone and Backtab
    // moves to column 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCoreApplication::processEvents();
    // Into a locked cell no edit begins; Tab goes on from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The second Tab reaches locked column 3 and opens no edit there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(st.activeCol(), 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(st.activeCol(), 4);
    events.clear();
    // Leaving column 4 unchanged ends the edit and the handler wraps to column 1 of the same row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(events, (QList<QList<int>>{{4, 1, 0, 0}, {1, 1, 1, 0}}));
    QCOMPARE(st.activeRow(), 1);
}

// Every key that ends an edit and moves follows one rule: it moves on
// unless the window told of the end placed the clerk, by setting the active
// cell (the same cell included) or holding it there (a refused value). Rows
// added meanwhile place no one.
void TestGridView::keyEndingAnEditMovesUnlessTheWindowPlacedTheClerk_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("moves");
    // Each key, with its modifiers, gets four rows, one per handler behaviour.
    const std::tuple<const char*, int, int> keys[] = {
        {"Tab", Qt::Key_Tab, 0},       {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
        {"Up", Qt::Key_Up, 0},         {"Down", Qt::Key_Down, 0},
        {"PgUp", Qt::Key_PageUp, 0},   {"PgDn", Qt::Key_PageDown, 0},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier}, {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
    };
    for (const auto& [name, key, modifiers] : keys) {
        QTest::addRow("%s, nothing done", name) << "nothing" << key << modifiers << true;
        QTest::addRow("%s, a row added", name) << "row added" << key << modifiers << true;
        QTest::addRow("%s, the same cell set", name) << "same cell" << key << modifiers << false;
        QTest::addRow("%s, the cell held", name) << "held" << key << modifiers << false;
    }
}

void TestGridView::keyEndingAnEditMovesUnlessTheWindowPlacedTheClerk()
{
    QFETCH(QString, window);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, moves);
    GridView* g = makeGrid(4, 3, true);
    GridStore& st = g->store();
    QObject scope;
    connect(g, &GridView::editMode, &scope, [&](int c, int r, int mode, bool changed) {
        // The handler acts only on an end with a change, which typing x always gives.
        if (mode != 0 || !changed)
            return;
        if (window == "row added")
            st.setMaxRows(st.maxRows() + 1);
        else if (window == "same cell")
            st.setActiveCell(c, r);
        else if (window == "held")
            g->holdActiveCell();
    });
    st.setActiveCell(2, 2);
    QTest::keyClicks(QApplication::focusWidget(), "x");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCoreApplication::processEvents();
    // The text commits whether or not the key moves on.
    QCOMPARE(st.text(2, 2), QString("x"));
    // Starting at (2, 2) in a 4x3 grid leaves room in each key's direction, so any move changes
    // the active cell.
    QCOMPARE(QPoint(st.activeCol(), st.activeRow()) != QPoint(2, 2), moves);
    // Whether it moves or not, the keyboard stays inside the grid.
    QVERIFY(g->isAncestorOf(QApplication::focusWidget()));
}

void TestGridView::rowModeHighlightsTheActiveRow()
{
    GridView* g = makeGrid(3, 3, true);
    GridStore& st = g->store();
    st.setActiveCell(2, 2);
    QCoreApplication::processEvents();
    // Mode 2 selects the whole active row: three indexes, ending at column 3.
    st.setOperationMode(2);
    QCOMPARE(g->selectionModel()->selectedIndexes().size(), 3);
    QCOMPARE(st.selection().row, 2);
    QCOMPARE(st.selection().col2, 3);
    // Back in mode 0 one cell is selected, and the active column is kept.
    st.setOperationMode(0);
    QCOMPARE(g->selectionModel()->selectedIndexes().size(), 1);
    QCOMPARE(st.activeCol(), 2);
}

void TestGridView::keysTypedRightAfterAClickReachTheCell_data()
{
    QTest::addColumn<int>("col");
    // Column 2 is where the active cell already is; column 3 makes the click move it.
    QTest::newRow("the active cell") << 2;
    QTest::newRow("another cell") << 3;
}

// A grid in permanent edit, left for another box: a click back into a cell
// and the keys typed at once go into that cell's edit, all of them.
void TestGridView::keysTypedRightAfterAClickReachTheCell()
{
    QFETCH(int, col);
    GridView* g = makeGrid(3, 3, true);
    GridStore& st = g->store();
    st.setEditModePermanent(true);
    st.setActiveCell(2, 2);
    QLineEdit* other = addBoxUnderTheGrid();
    other->setFocus();
    QCoreApplication::processEvents();
    // The click comes while focus is on the other box, and Typist types at once, with no events
    // processed in between.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCenter(g, col, 2));
    QVERIFY(Typist::now("1200\n"));
    QCoreApplication::processEvents();
    QCOMPARE(st.text(col, 2), QString("1200"));
    // A click on another cell moves the edit there, so the first active cell keeps its text.
    QCOMPARE(st.text(2, 2), col == 2 ? QString("1200") : QString("r2c2"));
}

void TestGridView::doubleClicksOnCellsAndHeaders()
{
    GridView* g = makeGrid(3, 3, false);
    QList<QPoint> clicks;
    connect(g, &GridView::dblClick, this, [&](int c, int r) { clicks << QPoint(c, r); });
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellCenter(g, 2, 3));
    // Five pixels into the first header section, five down.
    const QPoint header(g->columnHeader()->sectionViewportPosition(0) + 5, 5);
    QTest::mouseDClick(g->columnHeader()->viewport(), Qt::LeftButton, {}, header);
    // A double-click on a header is reported with row 0.
    QCOMPARE(clicks, (QList<QPoint>{QPoint(2, 3), QPoint(1, 0)}));
}

void TestGridView::rightButtonDownLeavesTheActiveCell()
{
    GridView* g = makeGrid(3, 3, false);
    QList<QList<int>> downs;
    // b is the button, 2 for right and 1 for left; s is the shift state.
    connect(g, &GridView::mouseDown, this, [&](int b, int s, int x, int y) {
        downs << QList<int>{b, s};
    });
    g->store().setActiveCell(1, 1);
    QTest::mousePress(g->viewport(), Qt::RightButton, Qt::ShiftModifier, cellCenter(g, 3, 3));
    QTest::mouseRelease(g->viewport(), Qt::RightButton, Qt::ShiftModifier, cellCenter(g, 3, 3));
    QCOMPARE(downs, (QList<QList<int>>{{2, WinShift::Shift}}));
    // The right press is reported but leaves the active row at 1.
    QCOMPARE(g->store().activeRow(), 1);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCenter(g, 3, 3));
    QCOMPARE(downs.last(), (QList<int>{1, 0}));
    QCOMPARE(g->store().activeRow(), 3);
    QCOMPARE(g->store().selection().row, 3);   // whole row selected
    QCOMPARE(g->store().selection().col2, 3);
}

// The grid menu hides rows while a grid in permanent edit has its active
// cell's edit open: the keyboard stays with the grid (not the next control
// of the window), no edit opens in a hidden row, and once the row shows
// again the keys edit its cell.
void TestGridView::hidingTheEditedRowKeepsTheKeyboard()
{
    GridView* g = makeGrid(3, 3, true);
    GridStore& st = g->store();
    st.setEditModePermanent(true);
    QLineEdit* next = addBoxUnderTheGrid();
    st.setActiveCell(2, 2);
    g->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(g->isAncestorOf(QApplication::focusWidget()));

    // Every row is hidden while the edit on (2, 2) is open.
    for (int r = 1; r <= 3; ++r)
        st.setRowHidden(r, true);
    st.refresh();
    QCoreApplication::processEvents();
    // Focus falls to the grid itself, not to its editor and not to the box below.
    QCOMPARE(QApplication::focusWidget(), g);
    // The key goes nowhere: the box stays empty and the hidden cell keeps its text.
    QVERIFY(Typist::now("5"));
    QCoreApplication::processEvents();
    QCOMPARE(next->text(), QString());
    QCOMPARE(st.text(2, 2), QString("r2c2"));

    // Once row 2 shows again, the typed 7 replaces the cell's text.
    st.setRowHidden(2, false);
    st.refresh();
    QVERIFY(Typist::now("7\n"));
    QCoreApplication::processEvents();
    QCOMPARE(st.text(2, 2), QString("7"));
    QCOMPARE(next->text(), QString());
}

void TestGridView::aMenuBorrowsTheKeyboardFromTheEdit_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<bool>("elsewhere");   // a click on another control instead
    QTest::newRow("pop-up menu, Down, Esc") << "pop-up" << false;
    QTest::newRow("menu bar by its access key, Esc") << "bar" << false;
    QTest::newRow("menu bar by its access key, another control clicked") << "bar" << true;
}

// A menu taking the keyboard from a cell's edit (Down in a pop-up menu, the
// menu bar opened by its access key) only borrows it: the edit stays open
// and the keys go on in it once the menu gives the keyboard back. The
// keyboard going on from the menu to another control ends the edit, as
// leaving the cell does.
void TestGridView::aMenuBorrowsTheKeyboardFromTheEdit()
{
    QFETCH(QString, menu);
    QFETCH(bool, elsewhere);
    GridView* g = makeGrid(3, 3, true);
    GridStore& st = g->store();
    st.setEditModePermanent(true);
    QLineEdit* next = addBoxUnderTheGrid();
    // The bar lies under the grid; the & before W in its title makes Alt+W open its menu.
    auto* bar = new QMenuBar(m_window.get());
    bar->setGeometry(200, 482, 200, 18);
    bar->addMenu("창(&W)")->addAction("계단식");
    bar->show();
    // The pop-up is parented to the grid and destroyed with this test's scope.
    QMenu popup(g);
    popup.addAction("줄높이");
    st.setActiveCell(2, 2);
    g->setFocus();
    QCoreApplication::processEvents();
    // Typing 5 opens the edit; the QPointer lets the checks below notice if the editor is deleted.
    QVERIFY(Typist::now("5"));
    const QPointer<QLineEdit> edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(edit && g->isAncestorOf(edit));

    // The widget expected to hold the keyboard while the menu has it.
    QWidget* lender = &popup;
    if (menu == "pop-up") {
        popup.popup(g->mapToGlobal(cellCenter(g, 1, 1)));
        QTRY_VERIFY(popup.isVisible());
        QTest::keyClick(&popup, Qt::Key_Down);
    } else {
        lender = bar;
        // In the bar case, Escape closes the opened menu and leaves the keyboard with the bar.
        QVERIFY(Typist::now(QKeySequence("Alt+W")));
        QTRY_VERIFY(QApplication::activePopupWidget());
        QVERIFY(Typist::now(QKeySequence("Escape")));
    }
    // QTRY polls, because focus moves to a menu only once its events have been handled.
    QTRY_COMPARE(QApplication::focusWidget(), lender);
    QVERIFY(edit);
    // While the menu holds the keyboard, the 5 is not yet committed.
    QCOMPARE(st.text(2, 2), QString("r2c2"));

    if (elsewhere) {
        // Clicking another control ends the edit as leaving the cell does: 5 commits and the
        // editor is gone or hidden.
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(st.text(2, 2), QString("5"));
        QVERIFY(!edit || !edit->isVisible());
        return;
    }
    // This Escape gives the keyboard back to the same editor, so 6 adds to 5 and Return commits
    // "56".
    QVERIFY(Typist::now(QKeySequence("Escape")));
    QTRY_COMPARE(QApplication::focusWidget(), edit.data());
    QVERIFY(Typist::now("6\n"));
    QCOMPARE(st.text(2, 2), QString("56"));
}

void TestGridView::headerClickSortsWhenAsked()
{
    // Column 2 holds b, c, a.
    GridView* g = makeGrid(2, 3, false);   // a list grid: sorts by header
    GridStore& st = g->store();
    st.setText(2, 1, "b");
    st.setText(2, 2, "c");
    st.setText(2, 3, "a");
    const QPoint h2(g->columnHeader()->sectionViewportPosition(1) + 5, 5);
    // The first click sorts ascending and moves whole rows, so row 3's first cell comes to the top
    // with its "a".
    QTest::mouseClick(g->columnHeader()->viewport(), Qt::LeftButton, {}, h2);
    QCOMPARE(st.text(2, 1), QString("a"));
    QCOMPARE(st.text(1, 1), QString("r3c1"));   // whole rows moved
    // A second click on the same header reverses the order.
    QTest::mouseClick(g->columnHeader()->viewport(), Qt::LeftButton, {}, h2);
    QCOMPARE(st.text(2, 1), QString("c"));

    // With the user column action set to 0, the click no longer sorts.
    st.setUserColAction(0);
    QTest::mouseClick(g->columnHeader()->viewport(), Qt::LeftButton, {}, h2);
    QCOMPARE(st.text(2, 1), QString("c"));
}

void TestGridView::columnWidthDragIsReportedOnce()
{
    GridView* g = makeGrid(3, 2, false);
    QList<QPoint> reports;
    connect(g, &GridView::colWidthChange, this, [&](int a, int b) { reports << QPoint(a, b); });
    QWidget* hv = g->columnHeader()->viewport();
    // One pixel inside the right edge of view column 1 (store column 2), where the resize handle
    // is.
    const int edge = g->columnHeader()->sectionViewportPosition(1) + g->columnWidth(1) - 1;
    const int y = 5;
    QTest::mousePress(hv, Qt::LeftButton, {}, QPoint(edge, y));
    // Eight moves of 5 pixels drag the edge 40 pixels; the width change is reported once, not once
    // per move.
    for (int dx = 5; dx <= 40; dx += 5)
        QTest::mouseMove(hv, QPoint(edge + dx, y));
    QTest::mouseRelease(hv, Qt::LeftButton, {}, QPoint(edge + 40, y));
    QCOMPARE(reports, QList<QPoint>{QPoint(2, 2)});
    // The store keeps the new width in units; converting it back gives the view's pixel width.
    const double units = g->store().colWidth(2);
    QCOMPARE(GridUnits::colWidthToPixels(units, g->gridModel().baseFont(), g->logicalDpiX()),
             g->columnWidth(1));
}

void TestGridView::activeCellAndTopRowFollowTheStore()
{
    // 200 rows, so row 150 starts off screen.
    GridView* g = makeGrid(3, 200, false);
    g->store().setActiveCell(2, 150);
    QCoreApplication::processEvents();
    // Store row 150 is model row 149.
    QCOMPARE(g->currentIndex().row(), 149);
    g->store().setTopRow(100);
    QCoreApplication::processEvents();
    QCOMPARE(g->rowAt(0), 99);
    QCOMPARE(g->store().topRow(), 100);
    // Cell (0, 0) leaves the view with no current index.
    g->store().setActiveCell(0, 0);
    QVERIFY(!g->currentIndex().isValid());
}

QTEST_MAIN(TestGridView)
#include "test_gridview.moc"
