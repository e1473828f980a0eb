/*
 * Drives the number cells of a GridView through real key presses, pastes and events. For each case
 * it checks what is stored, which message text TestApp's messages() records and how often the beep
 * hook fires. makeGrid builds a fresh four-column, three-row grid for each test, with headers in
 * row 0 and starting values in row 1. Typing goes through type(), so the first key opens the cell
 * editor and the rest reach it. refusalTexts checks NumberEntry's texts on their own, and the
 * other tests check that the editor, both paste paths, the tooltip and the printed page follow the
 * same rules.
 */
#include "support/EditMenu.h"
#include "support/TestApp.h"

#include "controls/Beep.h"
#include "gridservices/GridLook.h"
#include "gridservices/print/GridPaginator.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/grid/NumberEntry.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

// Number cells with real keys: a fraction typed or pasted where whole numbers
// are wanted, pasted numbers with blanks and line ends, a value out of the
// cell's range, and numbers too wide for their cell on screen and on paper.
class TestNumberCells : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void refusalTexts_data();
    void refusalTexts();
    void typedFractionIsRefusedWhenTheEditEnds_data();
    void typedFractionIsRefusedWhenTheEditEnds();
    void pastedFractionIsExplained();
    void pastedNumberIsTrimmed_data();
    void pastedNumberIsTrimmed();
    void menuPasteTakesTheSameCheck();
    void valueOutOfRangeKeepsTheEdit_data();
    void valueOutOfRangeKeepsTheEdit();
    void tooWideNumberShowsHashesWithTheValueInItsTooltip();

private:
    // Column 1 text, 2 the fare (12 digits, separators), 3 the tickets
    // (whole numbers, -99 to 99), 4 a narrow amount column.
    GridView* makeGrid();
    // Null while the focus is not on a QLineEdit, which is how the tests see whether the grid has
    // opened its editor.
    QLineEdit* editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // Keys as the clerk types them: each to the widget that has the focus
    // (the grid for the first, which opens the editor, then the editor).
    static void type(const QString& keys)
    {
        // One keyClicks call per character, with the focus widget looked up anew each time. A
        // single call with the whole string would send every key to the grid, even after the first
        // key moved the focus to the editor.
        for (QChar c : keys)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<QWidget> m_window;
    GridView* m_grid = nullptr;
    // Counts calls through the beep hook installed in init and is reset to 0 for each test.
    int m_beeps = 0;
};

void TestNumberCells::init()
{
    m_app = std::make_unique<TestApp>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(700, 300);
    m_beeps = 0;
    setBeepHook([this] { ++m_beeps; });
}

void TestNumberCells::cleanup()
{
    // The hook's lambda captures this, so it is removed before the test object can go away.
    setBeepHook({});
    m_window.reset();
    m_app.reset();
}

GridView* TestNumberCells::makeGrid()
{
    auto* g = new GridView(m_window.get());
    g->setGeometry(0, 0, 680, 280);
    GridStore& st = g->store();
    st.setMaxCols(4);
    CommonSpreadDesign(st, false, true, false, true, true);
    st.setMaxRows(3);
    // Row 0 holds the column names that the refusal texts begin with, as in 매수는 for column 3.
    const QStringList headers{"정류장", "단가", "매수", "금액"};
    for (int c = 1; c <= 4; ++c)
        st.setText(c, 0, headers[c - 1]);
    SetNumberCell(st, 2, 0, true, -1, true);
    st.setCellType(3, -1, CellType::Number);
    // The tickets rule is no decimal places and values from -99 to 99, and its out-of-range text
    // names these bounds.
    NumberFormat qnt;
    qnt.decPlaces = 0;
    qnt.min = -99;
    qnt.max = 99;
    st.setNumberFormat(3, -1, qnt);
    SetNumberCell(st, 4, 0, true, -1, true);
    // Column 4 is kept narrow so that a 14-digit amount cannot fit and is drawn as hashes.
    st.setColWidth(4, 6);
    // Row 1 starts with 1000 and 2, and refused edits must leave these values stored.
    st.setText(2, 1, "1000");
    st.setText(3, 1, "2");
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    // QVERIFY returns from the function it is in, which cannot compile in a function returning
    // GridView*, so it runs inside a lambda that returns void.
    [&] { QVERIFY(QTest::qWaitForWindowActive(m_window.get())); }();
    // The grid gets the focus and events are handled, so the first typed key reaches the grid.
    g->setFocus();
    QCoreApplication::processEvents();
    m_grid = g;
    return g;
}

void TestNumberCells::refusalTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("separators");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("refusal");
    // Twelve nines is the widest value a 12-digit fare allows, so 1234567890123, with 13 digits,
    // falls outside it.
    const double twelveNines = 999999999999.0;
    QTest::newRow("in range") << "99" << 0 << -99.0 << 99.0 << false << "매수" << "";
    QTest::newRow("empty clears") << "" << 0 << -99.0 << 99.0 << false << "매수" << "";
    QTest::newRow("a whole number with .0") << "12.0" << 0 << -99.0 << 99.0 << false << "매수" << "";
    QTest::newRow("above") << "100" << 0 << -99.0 << 99.0 << false << "매수"
                           << "매수는 -99 ~ 99 사이로 입력하세요.";
    QTest::newRow("below") << "-100" << 0 << -99.0 << 99.0 << false << "매수"
                           << "매수는 -99 ~ 99 사이로 입력하세요.";
    // 현금 ends in a final consonant, so its text uses 은 where 매수 takes 는.
    QTest::newRow("13 digits, a final consonant")
        << "1234567890123" << 0 << -twelveNines << twelveNines << true << "현금"
        << "현금은 -999,999,999,999 ~ 999,999,999,999 사이로 입력하세요.";
    QTest::newRow("fraction") << "1.5" << 0 << -99.0 << 99.0 << false << "매수"
                              << "매수는 소수점 없이 정수로 입력하세요.";
    QTest::newRow("a fraction where decimals are taken") << "1.5" << 2 << -99.0 << 99.0 << false
                                                         << "매수" << "";
    // With no column name, the text falls back to 입력값.
    QTest::newRow("a sign alone, no header") << "-" << 0 << -99.0 << 99.0 << false << ""
                                             << "입력값은 숫자로 입력하세요.";
}

void TestNumberCells::refusalTexts()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(bool, separators);
    QFETCH(QString, column);
    QFETCH(QString, refusal);
    NumberFormat f;
    f.decPlaces = decimals;
    f.min = min;
    f.max = max;
    f.showSep = separators;
    // check classifies the text and refusal turns that result into the text shown to the user,
    // where an empty string means the text is accepted.
    QCOMPARE(NumberEntry::refusal(NumberEntry::check(text, decimals, f), column, decimals, f),
             refusal);
}

void TestNumberCells::typedFractionIsRefusedWhenTheEditEnds_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("fare") << 2 << "9000.7" << "1000" << "단가는 소수점 없이 정수로 입력하세요.";
    QTest::newRow("tickets") << 3 << "2.5" << "2" << "매수는 소수점 없이 정수로 입력하세요.";
    QTest::newRow("point first") << 3 << ".5" << "2" << "매수는 소수점 없이 정수로 입력하세요.";
    QTest::newRow("a whole number with its point") << 3 << "12.0" << "12" << "";
    QTest::newRow("a point at the end") << 2 << "9000." << "9000" << "";
}

void TestNumberCells::typedFractionIsRefusedWhenTheEditEnds()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    GridView* g = makeGrid();
    GridStore& st = g->store();
    st.setActiveCell(col, 1);
    type(typed);
    QLineEdit* ed = editor();
    QVERIFY(ed);
    // The point is taken as typed: the digits after it are never joined.
    QCOMPARE(ed->text(), typed);
    // While typing, a single point is taken without a beep, and the whole-number rule is applied
    // only when the edit ends.
    QCOMPARE(m_beeps, 0);
    QTest::keyClick(ed, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Refused rows keep the earlier value (1000 or 2), while 12.0 is stored as 12 and 9000. as
    // 9000.
    QCOMPARE(st.number(col, 1), stored.toDouble());
    if (message.isEmpty()) {
        QCOMPARE(m_app->messages().count(), 0);
        return;
    }
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, message);
    // After a refusal the edit stays open with the typed text selected, so the next key replaces
    // it.
    QCOMPARE(QApplication::focusWidget(), ed);
    QCOMPARE(ed->selectedText(), typed);
    // A second point and a letter are still refused as typed.
    QTest::keyClick(ed, Qt::Key_End);
    QTest::keyClick(ed, Qt::Key_Period);
    QTest::keyClick(ed, Qt::Key_A);
    // Every refused case already has a point in its text, so the second point and the letter each
    // beep once, giving two beeps and no change to the text.
    QCOMPARE(m_beeps, 2);
    QCOMPARE(ed->text(), typed);
}

void TestNumberCells::pastedFractionIsExplained()
{
    GridView* g = makeGrid();
    g->store().setActiveCell(3, 1);
    type("5");
    QVERIFY(editor());
    QApplication::clipboard()->setText("1.5");
    QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, QString("매수는 소수점 없이 정수로 입력하세요."));
    QCOMPARE(editor()->text(), QString("5"));
    // A whole number pastes; a text that is no number beeps.
    QApplication::clipboard()->setText("12");
    QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
    // The pasted 12 lands after the 5 to give 512. That value is outside -99 to 99 but is not
    // refused here, because the range is checked only when the edit ends.
    QCOMPARE(editor()->text(), QString("512"));
    QApplication::clipboard()->setText("abc");
    QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor()->text(), QString("512"));
    // Text that is not a number only beeps, with no message, so the count stays at 1.
    QCOMPARE(m_beeps, 1);
    QCOMPARE(m_app->messages().count(), 1);
}

void TestNumberCells::pastedNumberIsTrimmed_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a spreadsheet cell") << "1234\n" << "1234";
    QTest::newRow("a spreadsheet cell, CR LF") << "1234\r\n" << "1234";
    QTest::newRow("blanks") << " 1234 " << "1234";
    QTest::newRow("a tab and separators") << "\t1,234\t" << "1,234";
    QTest::newRow("blanks within") << "12 34" << "";
    QTest::newRow("two numbers") << "12\n34" << "";
}

void TestNumberCells::pastedNumberIsTrimmed()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);
    GridView* g = makeGrid();
    g->store().setActiveCell(2, 2);
    type("0");
    QVERIFY(editor());
    // Everything is selected, so the paste replaces the 0 that the first key put there.
    editor()->selectAll();
    QApplication::clipboard()->setText(clipboard);
    QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
    // An empty expected text means the paste is refused: the 0 stays, one beep follows and no
    // message appears.
    QCOMPARE(editor()->text(), shown.isEmpty() ? QString("0") : shown);
    QCOMPARE(m_beeps, shown.isEmpty() ? 1 : 0);
    QCOMPARE(m_app->messages().count(), 0);
}

void TestNumberCells::menuPasteTakesTheSameCheck()
{
    GridView* g = makeGrid();
    g->store().setActiveCell(2, 2);
    type("5");
    QLineEdit* ed = editor();
    QVERIFY(ed);
    const auto menuPaste = [&](const QString& clip) {
        QApplication::clipboard()->setText(clip);
        // Pastes through the edit menu instead of Ctrl+V, in the fare column, and the checks below
        // repeat those made for Ctrl+V in the tickets column.
        QVERIFY(pasteFromEditMenu(ed));
    };
    menuPaste("9000.7");
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, QString("단가는 소수점 없이 정수로 입력하세요."));
    QCOMPARE(ed->text(), QString("5"));
    QCOMPARE(QApplication::focusWidget(), ed);
    // The CR LF is trimmed, so 12 joins the 5 to give 512.
    menuPaste("12\r\n");
    QCOMPARE(ed->text(), QString("512"));
    menuPaste("abc");
    QCOMPARE(ed->text(), QString("512"));
    QCOMPARE(m_beeps, 1);
    QCOMPARE(m_app->messages().count(), 1);
}

void TestNumberCells::valueOutOfRangeKeepsTheEdit_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<QString>("message");
    const QString tickets = "매수는 -99 ~ 99 사이로 입력하세요.";
    QTest::newRow("Enter") << 3 << "100" << "enter" << tickets;
    QTest::newRow("Tab") << 3 << "-100" << "tab" << tickets;
    QTest::newRow("Down") << 3 << "100" << "down" << tickets;
    QTest::newRow("a click on another cell") << 3 << "100" << "click" << tickets;
    QTest::newRow("13-digit fare") << 2 << "1234567890123" << "enter"
                                   << "단가는 -999,999,999,999 ~ 999,999,999,999 사이로 입력하세요.";
}

void TestNumberCells::valueOutOfRangeKeepsTheEdit()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, leave);
    QFETCH(QString, message);
    GridView* g = makeGrid();
    GridStore& st = g->store();
    const QString before = st.text(col, 1);
    // (The edit the grid opened as it got the focus ends here, unchanged.)
    st.setActiveCell(col, 1);
    // Collects only the ends of edits (mode 0), as column, row and changed. The local object is
    // the connection's context, so the connection is removed when the test function returns.
    QList<QList<int>> ends;
    QObject listening;
    connect(g, &GridView::editMode, &listening, [&](int c, int r, int mode, bool changed) {
        if (mode == 0)
            ends << QList<int>{c, r, changed ? 1 : 0};
    });
    type(typed);
    QLineEdit* ed = editor();
    QVERIFY(ed);
    if (leave == "enter")
        QTest::keyClick(ed, Qt::Key_Return);
    else if (leave == "tab")
        QTest::keyClick(ed, Qt::Key_Tab);
    else if (leave == "down")
        QTest::keyClick(ed, Qt::Key_Down);
    else
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->gridModel().index(2, 0)).center());
    QCoreApplication::processEvents();

    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, message);
    // Nothing is stored and no end of edit is signalled. The focus, the selected text and the
    // active cell all stay where they were, even after Tab, Down or a click on another cell.
    QCOMPARE(st.text(col, 1), before);
    QVERIFY(ends.isEmpty());
    QCOMPARE(QApplication::focusWidget(), ed);
    QCOMPARE(ed->text(), typed);
    QCOMPARE(ed->selectedText(), typed);
    QCOMPARE(st.activeCol(), col);
    QCOMPARE(st.activeRow(), 1);

    // A value in range then ends the edit and is stored; Esc would have
    // given the stored value back.
    type("12");
    QTest::keyClick(ed, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(st.text(col, 1), QString("12"));
    // The first end of edit seen is this one, with changed set.
    QCOMPARE(ends.value(0), (QList<int>{col, 1, 1}));
    QCOMPARE(m_app->messages().count(), 1);
}

void TestNumberCells::tooWideNumberShowsHashesWithTheValueInItsTooltip()
{
    GridView* g = makeGrid();
    GridStore& st = g->store();
    st.setText(4, 1, "98999999999901");
    st.setText(4, 2, "12");
    // 98999999999901 has 14 digits, and shown with separators it becomes 98,999,999,999,901.
    const QString wide = st.displayText(4, 1);
    QCOMPARE(wide, QString("98,999,999,999,901"));
    const CellLook lk = st.look(4, 1);
    const QFont font = g->gridModel().cellFont(4, 1);
    // View column 3 holds grid column 4, and the room is that column's width less 4.
    const int room = g->columnWidth(3) - 4;
    // A value too wide for the room is replaced by ###, while 12 fits and is left as it is.
    QCOMPARE(GridView::numberShown(wide, lk, font, room), QString("###"));
    QCOMPARE(GridView::numberShown(st.displayText(4, 2), lk, font, room), QString("12"));
    // A text cell is never turned into hashes.
    QCOMPARE(GridView::numberShown(wide, st.look(1, 1), font, room), wide);

    // The tooltip shows the whole value even where text tips are off.
    GridSettings noTips = st.settings();
    noTips.textTip = 0;
    st.setSettings(noTips);
    // Model index (0,3) is grid cell (4,1), because the model's rows and columns are one lower
    // than the grid's.
    const QRect cell = g->visualRect(g->gridModel().index(0, 3));
    QHelpEvent tip(QEvent::ToolTip, cell.center(), g->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(g->viewport(), &tip);
    // QTRY_COMPARE polls, because the tooltip may appear only after the event has been handled.
    QTRY_COMPARE(QToolTip::text(), wide);

    // On paper as on screen.
    GridPrintSettings ps;
    GridPaginator pages(st, ps);
    // Page 1 with default print settings follows the same hashing rule, and the fare keeps its
    // separator.
    const PageContent page = pages.page(1);
    QCOMPARE(page.cellText(4, 1), QString("###"));
    QCOMPARE(page.cellText(4, 2), QString("12"));
    QCOMPARE(page.cellText(2, 1), QString("1,000"));
}

QTEST_MAIN(TestNumberCells)
#include "test_numbercells.moc"
