/*
 * Checks that after the keyboard moves from a grid to a box in the window, a click back into a
 * cell followed at once by typed keys delivers every key to that cell's edit. This is tested in
 * the trip voucher's grid, the expense voucher's grid and the route dialog's stop grid.
 * clickBackAndType performs the shared sequence. Each test then compares what was stored and
 * requires that no message appeared.
 */
#include "masterdata/MasterFixture.h"
#include "support/Typist.h"
#include "vouchers/ExpenseWindowFixture.h"
#include "vouchers/TripWindowFixture.h"

#include "controls/DateBox.h"
#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "core/db/DataAccess.h"
#include "masterdata/routes/FBRute_save.h"
#include "masterdata/routes/RouteStopRows.h"
#include "platform/grid/GridModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace C = TripCol;

// The clerk leaves a grid for a box, clicks back into a cell and types at
// once: every key reaches that cell's edit, in every grid that edits.
class TestClickIntoCell : public QObject, private TripWindowFixture {
    Q_OBJECT
private slots:
    void cleanup() { closeTripWindow(); }

    void tripGrid_data();
    void tripGrid();
    void expenseGrid_data();
    void expenseGrid();
    void routeStopGrid();

private:
    // The cell made active, the focus taken to the box, then a click on the
    // cell and the keys typed at once after it.
    static void clickBackAndType(GridView* grid, int col, int row, QWidget* box, const QString& keys)
    {
        grid->setFocus();
        // The cell is made active while the grid has focus, so the later click returns to a cell
        // the grid already knows.
        grid->store().setActiveCell(col, row);
        QCoreApplication::processEvents();
        box->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(box->hasFocus());
        // The store counts columns and rows from 1 and the model from 0, hence row - 1 and col -
        // 1.
        const QRect cell = grid->visualRect(grid->gridModel().index(row - 1, col - 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // Typed straight after the click, with no events processed in between.
        QVERIFY(Typist::now(keys));
        QCoreApplication::processEvents();
    }
};

void TestClickIntoCell::tripGrid_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("stored");
    // stored lists each saved line of the voucher. On row 1 the fare changes to 1200; on the entry
    // row (row 2), "s2" adds a second stop at 08:30.
    QTest::newRow("a stored line's fare") << int(C::Price) << 1 << "1200\n"
                                          << QStringList{"1 S1 08:00 1200 0 0 0 0"};
    QTest::newRow("the entry row's stop") << int(C::Stop) << 2 << "s2\n"
                                          << QStringList{"1 S1 08:00 0 0 0 0 0", "2 S2 08:30 0 0 0 0 0"};
}

void TestClickIntoCell::tripGrid()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, keys);
    openTripWindow();
    const long sno = typeFirstStop();
    QVERIFY(sno > 0);
    clickBackAndType(m_w->spList, col, row, m_w->hdField0->meDate(), keys);
    QTEST(storedLines(sno), "stored");
    QCOMPARE(m_app->messages().count(), 0);
}

void TestClickIntoCell::expenseGrid_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("stored");
    QTest::newRow("a stored line's amount") << int(ExpCol::Amount) << 1 << "1200\n" << "1|C01|1200";
    // The typed "c02" is stored as C02 with the amount still 0.
    QTest::newRow("a stored line's vehicle") << int(ExpCol::Car) << 1 << "c02\n" << "1|C02|0";
}

void TestClickIntoCell::expenseGrid()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, keys);
    ExpenseWindowFixture f;
    QApplication::setActiveWindow(&f.main->window());
    FSExp_save* w = f.openExpense();
    QVERIFY(w);
    const long sno = ExpenseWindowFixture::typeLine(w);
    QVERIFY(sno > 0);
    clickBackAndType(w->spList, col, row, w->hdField0->meDate(), keys);
    // Each line is read back as seq|cacode|total, lines joined with commas.
    QTEST(GetSQLValue(QString("SELECT group_concat(seq || '|' || cacode || '|' || total, ',')"
                              " FROM expense_d WHERE mno = %1").arg(sno)).toString(),
          "stored");
    QCOMPARE(f.t->messages().count(), 0);
}

// In the route dialog the typed Enter must not answer a question about a
// stop made of the keys that got through.
void TestClickIntoCell::routeStopGrid()
{
    m_app = openMasterApp();
    QVERIFY(m_app);
    FBRute_save d;
    d.SetFormMode(1, nullptr, QString());
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // Committing code 01 on row 1 opens an entry row, so the store has 2 rows.
    d.entryGrid().commitCell(RouteStopRows::Code, 1, "01", true);
    QCOMPARE(d.spList->store().maxRows(), 2);
    clickBackAndType(d.spList, RouteStopRows::Code, 2, d.htField(FBRute_save::Name)->txtBox(), "02\n");
    QCOMPARE(d.stops().text(RouteStopRows::Code, 2), QString("02"));
    // A name filled in for code 02 shows that all of "02" reached the cell.
    QCOMPARE(d.stops().text(RouteStopRows::Name, 2), QString("시청앞"));
    // No message means the Enter did not answer a question about a partly typed stop.
    QCOMPARE(m_app->messages().count(), 0);
}

QTEST_MAIN(TestClickIntoCell)
#include "test_clickintocell.moc"
