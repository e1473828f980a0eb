#include "support/RealMessageBoxes.h"
#include "support/Typist.h"
#include "vouchers/TripWindowFixture.h"

#include "platform/grid/GridModel.h"

#include <QLineEdit>
#include <QTest>

namespace C = TripCol;

// A value the trip voucher refuses, typed by keys into a stored voucher as
// the clerk reopens it: whatever key ended the edit and wherever the refusal
// puts the clerk next, the cell shows its old text again, the sums strip the
// stored sums, and nothing refused is written with the next line.
class TestRefusedCell : public QObject, private TripWindowFixture {
    Q_OBJECT
private slots:
    void init() { openTripWindow(); }
    void cleanup() { closeTripWindow(); }

    void entryRowValueBeforeItsStop_data();
    void entryRowValueBeforeItsStop();
    void refusalSaidInARealBox_data();
    void refusalSaidInARealBox();

private:
    // Voucher 7 as stored: line 1 S1 at 08:05 (the route says 08:00), fare
    // 1000, 2 tickets, cash 2000; shown in the window.
    long showStoredVoucher()
    {
        app().conn()->execScript(QStringLiteral(
            "INSERT INTO sale_m (sno, writer, dealdate, csno, cacode, dvcode, totkm, regdate,"
            " sumqnt, sumsubtot, sumcash, sumtotal)"
            " VALUES (7, '01', '2026-12-14', 1, 'C1', 'D1', 12.5, '2026-12-14', 2, 2000, 2000, 4000);"
            "INSERT INTO sale_d (mno, seq, stcode, stime, price, qnt, subtot, cash, total)"
            " VALUES (7, 1, 'S1', '08:05', 1000, 2, 2000, 2000, 4000);"));
        m_w->DispData(7);
        QCoreApplication::processEvents();
        return m_w->lblCode->text().toLong();
    }
    void clickCell(int col, int row)
    {
        GridView* g = m_w->spList;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->gridModel().index(row - 1, col - 1)).center());
        QCoreApplication::processEvents();
    }
    // Every row's cells as the grid shows them, the entry row's included.
    QStringList gridRows() const
    {
        GridStore& s = m_w->spList->store();
        s.recalc();
        QStringList out;
        for (int r = 1; r <= s.maxRows(); ++r) {
            QStringList cells;
            for (int c = C::Stop; c <= C::Seq; ++c)
                cells << s.text(c, r);
            out << cells.join('|');
        }
        return out;
    }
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

// Fare, tickets or cash typed into the entry row before its stop, the edit
// ended by each key that ends one: "정류장코드를 먼저 입력하세요.", and the
// stop typed next makes a line without the refused value.
void TestRefusedCell::entryRowValueBeforeItsStop_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("end");
    const std::pair<const char*, Qt::Key> ends[] = {
        {"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab}, {"Up", Qt::Key_Up}};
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
    const long sno = showStoredVoucher();
    QCOMPARE(sno, 7L);
    const QStringList line1{"1 S1 08:05 1000 2 2000 2000 4000"};
    GridStore& s = m_w->spList->store();
    QCOMPARE(s.maxRows(), 2);
    QCOMPARE(stripSums(), storedSums(sno));

    clickCell(col, 2);
    m_app->messages().clear();
    typeInGrid(value, Qt::Key(end));
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, QString("정류장코드를 먼저 입력하세요."));
    QCOMPARE(s.text(col, 2), QString());
    if (QLineEdit* ed = editor(); ed && m_w->spList->isAncestorOf(ed))
        QVERIFY(ed->text() != value);
    QCOMPARE(stripSums(), storedSums(sno));
    QCOMPARE(storedLines(sno), line1);
    QCOMPARE(storedSums(sno), QString("2|2000|2000|4000"));

    // The clerk is on the entry row's stop: the stop typed next is a line
    // of its own.
    QCOMPARE(s.activeCol(), int(C::Stop));
    QCOMPARE(s.activeRow(), 2);
    typeInGrid("s3", Qt::Key_Return);
    QCOMPARE(storedLines(sno), (QStringList{line1[0], "2 S3 09:10 0 0 0 0 0"}));
    QCOMPARE(storedSums(sno), QString("2|2000|2000|4000"));
    QCOMPARE(stripSums(), storedSums(sno));
    QCOMPARE(tripGridLines(s, m_w->engine()), storedLines(sno));
    QCOMPARE(m_app->messages().count(), 1);
}

// Each refusal of the window said in a real box, which takes the focus
// while it shows and gives it back to the grid as it closes: the row shows
// what it showed before, and leaving the cell afterwards without typing
// looks nothing up and writes nothing.
void TestRefusedCell::refusalSaidInARealBox_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QKeySequence>("answer");
    const QKeySequence ok(Qt::Key_Return), no(Qt::Key_Escape);
    QTest::newRow("time 2599, line") << int(C::Time) << 1 << "2599" << ok;
    QTest::newRow("stop not on the route, line") << int(C::Stop) << 1 << "s9" << ok;
    QTest::newRow("unknown stop not registered, line") << int(C::Stop) << 1 << "zz" << no;
    QTest::newRow("stop not on the route, entry row") << int(C::Stop) << 2 << "s9" << ok;
    QTest::newRow("unknown stop not registered, entry row") << int(C::Stop) << 2 << "zz" << no;
    QTest::newRow("cash before the stop, entry row") << int(C::Cash) << 2 << "2" << ok;
}

void TestRefusedCell::refusalSaidInARealBox()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QKeySequence, answer);
    const long sno = showStoredVoucher();
    QCOMPARE(sno, 7L);
    const QStringList rows = gridRows();
    const QStringList lines = storedLines(sno);
    const int changes = changesSoFar();
    clickCell(col, row);

    RealMessageBoxes boxes;
    Typist clerk(40);
    clerk.queue(typed + "\n").queueKey(answer);
    QVERIFY(clerk.drain());
    QCOMPARE(boxes.shown(), 1);
    QCOMPARE(gridRows(), rows);
    QCOMPARE(stripSums(), storedSums(sno));
    QVERIFY(m_w->spList->isAncestorOf(editor()));
    QVERIFY(editor()->text() != typed);

    clerk.queue("\t");
    QVERIFY(clerk.drain());
    QCOMPARE(boxes.shown(), 1);
    QCOMPARE(changesSoFar(), changes);
    QCOMPARE(storedLines(sno), lines);
    QCOMPARE(gridRows(), rows);
}

QTEST_MAIN(TestRefusedCell)
#include "test_refusedcell.moc"
