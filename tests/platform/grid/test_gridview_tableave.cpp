/*
 * Checks how GridView handles Tab and Shift+Tab at the first and last visible cells, both with and
 * without setTabLeavesAtEnds(true). init builds a window with a line edit above the grid and
 * another below it. The grid has two rows, and because column 3 is hidden it has two visible
 * columns, so (1,1) is the first cell and (2,2) the last. Each test places the active cell with
 * focusCell and then sends keys to whichever widget has the focus.
 */
#include "support/TestApp.h"

#include "gridservices/GridLook.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

// Tab at the grid's last cell and Shift+Tab at its first leave the grid for
// the neighbouring controls when a window asks for it; otherwise they wrap.
class TestGridViewTabLeave : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void wrapsUnlessAsked();
    void leavesAtTheEnds();
    void editUnderWayEndsBeforeLeaving();

private:
    void focusCell(int col, int row);
    QWidget* focused() const { return QApplication::focusWidget(); }

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_before = nullptr;
    GridView* m_grid = nullptr;
    QLineEdit* m_after = nullptr;
};

void TestGridViewTabLeave::init()
{
    m_app = std::make_unique<TestApp>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(600, 400);
    m_before = new QLineEdit(m_window.get());
    m_before->setGeometry(0, 0, 100, 24);
    m_grid = new GridView(m_window.get());
    m_grid->setGeometry(0, 30, 500, 300);
    m_after = new QLineEdit(m_window.get());
    m_after->setGeometry(0, 340, 100, 24);
    GridStore& st = m_grid->store();
    st.setMaxCols(3);
    CommonSpreadDesign(st, false, true, false, false, true);
    st.setMaxRows(2);
    st.setColHidden(3, true);   // the last visible cell is column 2 of row 2
    m_window->show();
    // The window must be active before a test runs, because focus changes and the key clicks sent
    // to focusWidget depend on it.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestGridViewTabLeave::cleanup()
{
    m_window.reset();
    m_app.reset();
}

void TestGridViewTabLeave::focusCell(int col, int row)
{
    // The grid takes the focus before the cell moves, and pending events are handled so that
    // focused() reports the widget that will receive the next key.
    m_grid->setFocus();
    m_grid->store().setActiveCell(col, row);
    QCoreApplication::processEvents();
}

void TestGridViewTabLeave::wrapsUnlessAsked()
{
    focusCell(2, 2);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused() == m_after, false);
    QCOMPARE(m_grid->store().activeRow(), 1);
    QCOMPARE(m_grid->store().activeCol(), 1);
}

void TestGridViewTabLeave::leavesAtTheEnds()
{
    m_grid->setTabLeavesAtEnds(true);
    // Inside the grid Tab still moves from cell to cell.
    focusCell(1, 2);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(m_grid->store().activeCol(), 2);
    QVERIFY(focused() == m_grid || m_grid->isAncestorOf(focused()));
    QTest::keyClick(focused(), Qt::Key_Tab);
    // This second Tab starts at (2,2), the last cell, so it leaves the grid for the line edit
    // below while the active row stays at 2.
    QCOMPARE(focused(), m_after);
    QCOMPARE(m_grid->store().activeRow(), 2);

    focusCell(1, 1);
    // Shift+Tab reaches the window as Backtab.
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), m_before);
}

void TestGridViewTabLeave::editUnderWayEndsBeforeLeaving()
{
    m_grid->setTabLeavesAtEnds(true);
    QSignalSpy edits(m_grid, &GridView::editMode);
    focusCell(2, 2);
    QTest::keyClicks(focused(), "x");
    QVERIFY(qobject_cast<QLineEdit*>(focused()));
    // Typing x opened the cell editor, so this Tab reaches the editor, and the edit is committed
    // with x stored in (2,2) before the focus moves on.
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), m_after);
    QCOMPARE(m_grid->store().text(2, 2), QString("x"));
    const QList<QVariant> ended{2, 2, 0, true};
    QVERIFY(edits.contains(ended));
}

QTEST_MAIN(TestGridViewTabLeave)
#include "test_gridview_tableave.moc"
