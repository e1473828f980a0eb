#include "ExpenseWindowFixture.h"
#include "OtherComputer.h"
#include "support/GridFill.h"
#include "support/RealMessageBoxes.h"
#include "support/Typist.h"
#include "vouchers/TripWindowFixture.h"

#include "platform/grid/GridModel.h"

#include <QLineEdit>
#include <QTest>

namespace C = TripCol;

// A value a voucher window refuses, typed by keys into a stored voucher as
// the clerk reopens it: whatever key ended the edit and wherever the refusal
// puts the clerk next, the row shows what it showed before (the trip's sums
// strip the stored sums), and nothing refused is written later.
namespace {

// One entry window with voucher 7 stored and shown: one line and the entry
// row (row 2).
class Side {
public:
    virtual ~Side() = default;
    virtual TestApp& testApp() = 0;
    virtual GridView* grid() = 0;
    // The voucher's lines and sums as stored, one text.
    virtual QString stored() = 0;

    // Every row's cells as the grid shows them, hidden ones included.
    QStringList rows()
    {
        grid()->store().recalc();
        return rowTexts(grid()->store());
    }
    void clickCell(int col, int row)
    {
        GridView* g = grid();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->gridModel().index(row - 1, col - 1)).center());
        QCoreApplication::processEvents();
    }
};

// The cell's editor where the keys go.
QLineEdit* focusedEditor()
{
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

// Line 1: S1 at 08:05 (the route says 08:00), fare 1000, 2 tickets, cash
// 2000.
class TripSide : public Side, public TripWindowFixture {
public:
    TripSide()
    {
        openTripWindow();
        app().conn()->execScript(QStringLiteral(
            "INSERT INTO sale_m (sno, writer, dealdate, csno, cacode, dvcode, totkm, regdate,"
            " sumqnt, sumsubtot, sumcash, sumtotal)"
            " VALUES (7, '01', '2026-12-14', 1, 'C1', 'D1', 12.5, '2026-12-14', 2, 2000, 2000, 4000);"
            "INSERT INTO sale_d (mno, seq, stcode, stime, price, qnt, subtot, cash, total)"
            " VALUES (7, 1, 'S1', '08:05', 1000, 2, 2000, 2000, 4000);"));
        m_w->DispData(7);
        QCoreApplication::processEvents();
    }
    ~TripSide() override { closeTripWindow(); }
    TestApp& testApp() override { return *m_app; }
    GridView* grid() override { return m_w->spList; }
    QString stored() override { return storedLines(7).join(',') + " / " + storedSums(7); }
    FSSale_save* window() const { return m_w; }
    using TripWindowFixture::typeInGrid;

    // The strip's tickets, amount, cash and total as storedSums() writes them.
    QString stripSums() const
    {
        GridStore& strip = m_w->spTotal->store();
        QStringList out;
        for (int c = 5; c <= 8; ++c)
            out << QString::number(qint64(strip.number(c, 1)));
        return out.join('|');
    }
};

// Line 1: vehicle C01, driver D01, route 05-3, 09:00, "식대", 300.
class ExpenseSide : public Side {
public:
    ExpenseSide() : f(std::make_unique<ExpenseWindowFixture>())
    {
        QApplication::setActiveWindow(&f->main->window());
        m_w = f->openExpense();
        ExecSQL("INSERT INTO expense_m (sno, writer, dealdate, regdate) VALUES (7, '01', '2026-12-14', '2026-12-14')");
        ExecSQL("INSERT INTO expense_d (mno, seq, cacode, dvcode, csno, stime, remarks, total)"
                " VALUES (7, 1, 'C01', 'D01', 5, '09:00', '식대', 300)");
        m_w->DispData(7);
        QCoreApplication::processEvents();
    }
    TestApp& testApp() override { return *f->t; }
    GridView* grid() override { return m_w->spList; }
    QString stored() override
    {
        return GetSQLValue("SELECT group_concat(seq || ' ' || cacode || ' ' || dvcode || ' ' || csno || ' '"
                           " || stime || ' ' || remarks || ' ' || total, ',') FROM expense_d WHERE mno = 7")
            .toString();
    }

private:
    std::unique_ptr<ExpenseWindowFixture> f;
    QPointer<FSExp_save> m_w;
};

std::unique_ptr<Side> openSide(const QString& window)
{
    if (window == "trip")
        return std::make_unique<TripSide>();
    return std::make_unique<ExpenseSide>();
}

} // namespace

class TestRefusedCell : public QObject {
    Q_OBJECT
private slots:
    void entryRowValueBeforeItsStop_data();
    void entryRowValueBeforeItsStop();
    void refusalSaidInARealBox_data();
    void refusalSaidInARealBox();
    void otherComputerWritesAfterARefusal_data();
    void otherComputerWritesAfterARefusal();
};

// The trip voucher: fare, tickets or cash typed into the entry row before
// its stop, the edit ended by each key that ends one: "정류장코드를 먼저
// 입력하세요.", and the stop typed next makes a line without the refused
// value.
void TestRefusedCell::entryRowValueBeforeItsStop_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("end");   // 0: a click on line 1's fare
    const std::pair<const char*, int> ends[] = {
        {"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab}, {"Up", Qt::Key_Up}, {"click on a line", 0}};
    const std::tuple<const char*, int, const char*> cells[] = {
        {"현금", C::Cash, "2"}, {"단가", C::Price, "7000"}, {"매수", C::Qnt, "3"}};
    for (const auto& [cellName, col, value] : cells)
        for (const auto& [endName, key] : ends)
            QTest::addRow("%s, %s", cellName, endName) << col << QString(value) << int(key);
}

void TestRefusedCell::entryRowValueBeforeItsStop()
{
    QFETCH(int, col);
    QFETCH(QString, value);
    QFETCH(int, end);
    TripSide trip;
    const QStringList line1{"1 S1 08:05 1000 2 2000 2000 4000"};
    GridStore& s = trip.grid()->store();
    QCOMPARE(s.maxRows(), 2);
    QCOMPARE(trip.stripSums(), storedSums(7));

    trip.clickCell(col, 2);
    ScriptedMessageService& messages = trip.testApp().messages();
    messages.clear();
    if (end != 0) {
        trip.typeInGrid(value, Qt::Key(end));
    } else {
        QTest::keyClicks(focusedEditor(), value);
        trip.clickCell(C::Price, 1);
    }
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, QString("정류장코드를 먼저 입력하세요."));
    QCOMPARE(s.text(col, 2), QString());
    QCOMPARE(trip.stripSums(), storedSums(7));
    QCOMPARE(storedLines(7), line1);
    QCOMPARE(storedSums(7), QString("2|2000|2000|4000"));

    // A key leaves the clerk on the entry row's stop; a click where it was
    // made. The stop typed next is a line of its own.
    if (end != 0) {
        QCOMPARE(s.activeCol(), int(C::Stop));
        QCOMPARE(s.activeRow(), 2);
    } else {
        QCOMPARE(s.activeCol(), int(C::Price));
        QCOMPARE(s.activeRow(), 1);
        trip.clickCell(C::Stop, 2);
    }
    trip.typeInGrid("s3", Qt::Key_Return);
    QCOMPARE(storedLines(7), (QStringList{line1[0], "2 S3 09:10 0 0 0 0 0"}));
    QCOMPARE(storedSums(7), QString("2|2000|2000|4000"));
    QCOMPARE(trip.stripSums(), storedSums(7));
    QCOMPARE(tripGridLines(s, trip.window()->engine()), storedLines(7));
    QCOMPARE(messages.count(), 1);
}

// Each refusal of both vouchers said in a real box, which takes the focus
// while it shows and gives it back to the grid as it closes: the row shows
// what it showed before, and leaving the cell afterwards without typing
// looks nothing up and writes nothing.
void TestRefusedCell::refusalSaidInARealBox_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QKeySequence>("answer");
    const QKeySequence ok(Qt::Key_Return), no(Qt::Key_Escape);
    QTest::newRow("trip: time 2599, line") << "trip" << int(C::Time) << 1 << "2599" << ok;
    QTest::newRow("trip: stop not on the route, line") << "trip" << int(C::Stop) << 1 << "s9" << ok;
    QTest::newRow("trip: unknown stop not registered, line") << "trip" << int(C::Stop) << 1 << "zz" << no;
    QTest::newRow("trip: stop not on the route, entry row") << "trip" << int(C::Stop) << 2 << "s9" << ok;
    QTest::newRow("trip: unknown stop not registered, entry row") << "trip" << int(C::Stop) << 2 << "zz" << no;
    QTest::newRow("trip: cash before the stop, entry row") << "trip" << int(C::Cash) << 2 << "2" << ok;
    QTest::newRow("expense: time 2599, line") << "expense" << int(ExpCol::Time) << 1 << "2599" << ok;
    QTest::newRow("expense: unknown vehicle not registered, line")
        << "expense" << int(ExpCol::Car) << 1 << "zz" << no;
    QTest::newRow("expense: unknown driver not registered, line")
        << "expense" << int(ExpCol::Driver) << 1 << "zz" << no;
    QTest::newRow("expense: unknown route not registered, line")
        << "expense" << int(ExpCol::Route) << 1 << "zz" << no;
    QTest::newRow("expense: unknown vehicle not registered, entry row")
        << "expense" << int(ExpCol::Car) << 2 << "zz" << no;
    QTest::newRow("expense: time 2599, entry row") << "expense" << int(ExpCol::Time) << 2 << "2599" << ok;
}

void TestRefusedCell::refusalSaidInARealBox()
{
    QFETCH(QString, window);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QKeySequence, answer);
    const std::unique_ptr<Side> side = openSide(window);
    QCOMPARE(side->grid()->store().maxRows(), 2);
    const QStringList rows = side->rows();
    const QString stored = side->stored();
    QVERIFY(!stored.isEmpty());
    const int changes = changesSoFar();
    side->clickCell(col, row);

    RealMessageBoxes boxes;
    Typist clerk(40);
    clerk.queue(typed + "\n").queueKey(answer);
    QVERIFY(clerk.drain());
    QCOMPARE(boxes.shown(), 1);
    QCOMPARE(side->rows(), rows);
    QVERIFY(side->grid()->isAncestorOf(focusedEditor()));
    QVERIFY(focusedEditor()->text() != typed);

    clerk.queue("\t");
    QVERIFY(clerk.drain());
    QCOMPARE(boxes.shown(), 1);
    QCOMPARE(changesSoFar(), changes);
    QCOMPARE(side->stored(), stored);
    QCOMPARE(side->rows(), rows);
    QCOMPARE(side->testApp().messages().count(), 0);
}

// Cash refused on the entry row, then the other computer writes the same
// voucher just before this one stores the stop typed next: the line is
// stored without the refused value beside the other's change, and the
// grid and the strip show the voucher as stored.
void TestRefusedCell::otherComputerWritesAfterARefusal_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("lines");   // stored afterwards
    const QString sums = "; UPDATE sale_m SET sumqnt = (SELECT ifnull(SUM(qnt), 0) FROM sale_d WHERE mno = 7),"
                         " sumsubtot = (SELECT ifnull(SUM(subtot), 0) FROM sale_d WHERE mno = 7),"
                         " sumcash = (SELECT ifnull(SUM(cash), 0) FROM sale_d WHERE mno = 7),"
                         " sumtotal = (SELECT ifnull(SUM(total), 0) FROM sale_d WHERE mno = 7) WHERE sno = 7";
    QTest::newRow("line updated")
        << "UPDATE sale_d SET cash = 3000, total = 5000 WHERE mno = 7 AND seq = 1" + sums
        << QStringList{"1 S1 08:05 1000 2 2000 3000 5000", "2 S3 09:10 0 0 0 0 0"};
    QTest::newRow("line added")
        << "INSERT INTO sale_d (mno, seq, stcode, stime, price, qnt, subtot, cash, total)"
           " VALUES (7, 2, 'S2', '08:30', 500, 1, 500, 100, 600)" + sums
        << QStringList{"1 S1 08:05 1000 2 2000 2000 4000", "2 S2 08:30 500 1 500 100 600",
                       "3 S3 09:10 0 0 0 0 0"};
    QTest::newRow("line deleted") << "DELETE FROM sale_d WHERE mno = 7 AND seq = 1" + sums
                                  << QStringList{"1 S3 09:10 0 0 0 0 0"};
}

void TestRefusedCell::otherComputerWritesAfterARefusal()
{
    QFETCH(QString, change);
    QFETCH(QStringList, lines);
    TripSide trip;
    GridStore& s = trip.grid()->store();
    trip.clickCell(C::Cash, 2);
    trip.typeInGrid("2", Qt::Key_Return);
    QCOMPARE(trip.testApp().messages().count(), 1);
    QCOMPARE(s.text(C::Cash, 2), QString());

    OtherComputer other(trip.testApp().mainDbPath());
    other.before("BEGIN IMMEDIATE", [&](Connection& c) { c.execScript(change); });
    trip.typeInGrid("s3", Qt::Key_Return);
    QVERIFY(other.allRan());
    QCOMPARE(other.busy + other.failed, 0);
    QCOMPARE(storedLines(7), lines);
    QCOMPARE(storedSums(7), lineSums(7));
    QCOMPARE(tripGridLines(s, trip.window()->engine()), storedLines(7));
    QCOMPARE(trip.stripSums(), storedSums(7));
    QCOMPARE(trip.testApp().messages().count(), 1);
}

QTEST_MAIN(TestRefusedCell)
#include "test_refusedcell.moc"
