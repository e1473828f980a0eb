#include "ExpenseWindowFixture.h"
#include "OtherComputer.h"
#include "masterdata/MasterFixture.h"
#include "support/GridFill.h"
#include "support/RealMessageBoxes.h"
#include "support/Typist.h"
#include "vouchers/TripWindowFixture.h"

#include "controls/HCText.h"
#include "masterdata/routes/FBRute_save.h"
#include "platform/grid/GridModel.h"

#include <QLineEdit>
#include <QTest>

namespace C = TripCol;
using R = RouteStopRows;

// A value a window with an entry grid refuses, typed by keys into a stored
// voucher as the clerk reopens it (or a stored route): whatever key ended
// the edit and wherever the refusal puts the clerk next, the row shows what
// it showed before (the trip's sums strip the stored sums), and nothing
// refused is written later.
namespace {

// One window with an entry grid over stored lines: a voucher 7 (or route 1)
// with one line, or three, and the entry row after them.
class Side {
public:
    virtual ~Side() = default;
    virtual TestApp& testApp() = 0;
    virtual GridView* grid() = 0;
    // The voucher's lines and sums as stored, one text.
    virtual QString stored() = 0;
    // What is stored, one text a line: the route's stops as the grid holds
    // them until they are saved.
    virtual QStringList lines() = 0;
    // The sums strip's sums and the stored ones, as one text each; empty
    // for a window without a strip.
    virtual QString stripSums() const { return QString(); }
    virtual QString storedSums() const { return QString(); }
    // A box of the window outside the grid that a click gives the focus.
    virtual QWidget* otherControl() = 0;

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
// 2000; lines 2 and 3: S2 08:30 500 x 1 and cash 100, S3 09:10 300 x 1.
class TripSide : public Side, public TripWindowFixture {
public:
    explicit TripSide(int lines = 1)
    {
        openTripWindow();
        const char* const rows[] = {"(7, 1, 'S1', '08:05', 1000, 2, 2000, 2000, 4000)",
                                    "(7, 2, 'S2', '08:30', 500, 1, 500, 100, 600)",
                                    "(7, 3, 'S3', '09:10', 300, 1, 300, 0, 300)"};
        QStringList values;
        for (int i = 0; i < lines; ++i)
            values << rows[i];
        app().conn()->execScript(QStringLiteral(
            "INSERT INTO sale_m (sno, writer, dealdate, csno, cacode, dvcode, totkm, regdate)"
            " VALUES (7, '01', '2026-12-14', 1, 'C1', 'D1', 12.5, '2026-12-14');"
            "INSERT INTO sale_d (mno, seq, stcode, stime, price, qnt, subtot, cash, total) VALUES %1;"
            "UPDATE sale_m SET sumqnt = (SELECT SUM(qnt) FROM sale_d), sumsubtot = (SELECT SUM(subtot) FROM sale_d),"
            " sumcash = (SELECT SUM(cash) FROM sale_d), sumtotal = (SELECT SUM(total) FROM sale_d);")
                                     .arg(values.join(',')));
        m_w->DispData(7);
        QCoreApplication::processEvents();
    }
    ~TripSide() override { closeTripWindow(); }
    TestApp& testApp() override { return *m_app; }
    GridView* grid() override { return m_w->spList; }
    QString stored() override { return storedLines(7).join(',') + " / " + ::storedSums(7); }
    QStringList lines() override { return storedLines(7); }
    FSSale_save* window() const { return m_w; }
    QWidget* otherControl() override { return m_w->ufCar->txtName; }
    using TripWindowFixture::typeInGrid;

    // The strip's tickets, amount, cash and total as storedSums() writes them.
    QString stripSums() const override
    {
        GridStore& strip = m_w->spTotal->store();
        QStringList out;
        for (int c = 5; c <= 8; ++c)
            out << QString::number(qint64(strip.number(c, 1)));
        return out.join('|');
    }
    QString storedSums() const override { return ::storedSums(7); }
};

// Line 1: vehicle C01, driver D01, route 05-3, 09:00, "식대", 300; lines 2
// and 3: C02 at 10:00, "주유", 500, and C01 at 11:00, "통행료", 200.
class ExpenseSide : public Side {
public:
    explicit ExpenseSide(int lines = 1) : f(std::make_unique<ExpenseWindowFixture>())
    {
        QApplication::setActiveWindow(&f->main->window());
        m_w = f->openExpense();
        ExecSQL("INSERT INTO expense_m (sno, writer, dealdate, regdate) VALUES (7, '01', '2026-12-14', '2026-12-14')");
        const char* const rows[] = {"(7, 1, 'C01', 'D01', 5, '09:00', '식대', 300)",
                                    "(7, 2, 'C02', 'D01', 5, '10:00', '주유', 500)",
                                    "(7, 3, 'C01', 'D01', 5, '11:00', '통행료', 200)"};
        for (int i = 0; i < lines; ++i)
            ExecSQL(QStringLiteral("INSERT INTO expense_d (mno, seq, cacode, dvcode, csno, stime, remarks, total)"
                                   " VALUES %1")
                        .arg(QString::fromUtf8(rows[i])));
        m_w->DispData(7);
        QCoreApplication::processEvents();
    }
    TestApp& testApp() override { return *f->t; }
    GridView* grid() override { return m_w->spList; }
    QWidget* otherControl() override { return m_w->hdField0->meDate(); }
    QString stored() override { return lines().join(','); }
    QStringList lines() override
    {
        return GetSQLValue("SELECT group_concat(seq || ' ' || cacode || ' ' || dvcode || ' ' || csno || ' '"
                           " || stime || ' ' || remarks || ' ' || total, ',') FROM"
                           " (SELECT * FROM expense_d WHERE mno = 7 ORDER BY seq)")
            .toString()
            .split(',');
    }

private:
    std::unique_ptr<ExpenseWindowFixture> f;
    QPointer<FSExp_save> m_w;
};

// Route 01-1 in its dialog with stops 01 at 08:00, 02 at 08:30 and 03 at
// 09:00, and the blank row after them.
class RouteSide : public Side {
public:
    RouteSide() : m_app(openMasterApp())
    {
        app().conn()->exec("INSERT INTO course_d (mno, seq, stcode, stime) VALUES "
                           "(1, 1, '01', '08:00'), (1, 2, '02', '08:30'), (1, 3, '03', '09:00')");
        m_dlg = std::make_unique<FBRute_save>();
        m_dlg->SetFormMode(2, nullptr, "1");
        m_dlg->show();
        QApplication::setActiveWindow(m_dlg.get());
        QVERIFY(QTest::qWaitForWindowActive(m_dlg.get()));
    }
    ~RouteSide() override
    {
        m_dlg.reset();
        m_app.reset();
    }
    TestApp& testApp() override { return *m_app; }
    GridView* grid() override { return m_dlg->spList; }
    QWidget* otherControl() override { return m_dlg->htField(FBRute_save::Name)->txtBox(); }
    QString stored() override { return lines().join(','); }
    QStringList lines() override { return rowTexts(grid()->store()); }

private:
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<FBRute_save> m_dlg;
};

std::unique_ptr<Side> openSide(const QString& window, int lines = 1)
{
    if (window == "trip")
        return std::make_unique<TripSide>(lines);
    if (window == "route")
        return std::make_unique<RouteSide>();
    return std::make_unique<ExpenseSide>(lines);
}

} // namespace

class TestRefusedCell : public QObject {
    Q_OBJECT
private slots:
    void refusalHoldsTheKeyThatEndedIt_data();
    void refusalHoldsTheKeyThatEndedIt();
    void entryRowValueBeforeItsStop_data();
    void entryRowValueBeforeItsStop();
    void refusalSaidInARealBox_data();
    void refusalSaidInARealBox();
    void cellRefusalSaidOnce_data();
    void cellRefusalSaidOnce();
    void otherComputerWritesAfterARefusal_data();
    void otherComputerWritesAfterARefusal();
    void otherComputerWritesWhileARefusalIsSaid_data();
    void otherComputerWritesWhileARefusalIsSaid();
};

// A refusal in each entry grid, the edit ended by each key that ends one:
// the key moves nothing, and the clerk is on the refused cell (the entry
// row's stop for a value typed before it). While the reason is up, the row
// and the sums strip show what is stored already. The correction typed
// next lands where the clerk stands: it changes the refused line (or adds
// the entry row's) and no other.
void TestRefusedCell::refusalHoldsTheKeyThatEndedIt_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("declined");   // a lookup's question "register it?" answered No
    QTest::addColumn<QPoint>("refused");   // (col, row) where the clerk is afterwards
    QTest::addColumn<QString>("correction");
    QTest::addColumn<QStringList>("changed");   // the lines from the row on, after the correction
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    struct Refusal {
        const char* name;
        const char* window;
        int col, row;
        const char* typed;
        bool declined;
        QPoint refused;
        const char* correction;
        QStringList changed;
    };
    const Refusal refusals[] = {
        {"trip: stop not on the route, entry row", "trip", C::Stop, 4, "s9", false, {C::Stop, 4}, "s2",
         {"4 S2 08:30 0 0 0 0 0"}},
        {"trip: stop not on the route, line 2", "trip", C::Stop, 2, "s9", false, {C::Stop, 2}, "s3",
         {"2 S3 09:10 500 1 500 100 600"}},
        {"trip: time 2599, line 2", "trip", C::Time, 2, "2599", false, {C::Time, 2}, "0840",
         {"2 S2 08:40 500 1 500 100 600"}},
        {"trip: cash before the stop, entry row", "trip", C::Cash, 4, "2", false, {C::Stop, 4}, "s2",
         {"4 S2 08:30 0 0 0 0 0"}},
        {"trip: fare past the amounts' range, line 2", "trip", C::Price, 2, "999999999999", false,
         {C::Price, 2}, "700", {"2 S2 08:30 700 1 700 100 800"}},
        {"expense: unknown vehicle, line 2", "expense", ExpCol::Car, 2, "zz", true, {ExpCol::Car, 2}, "c01",
         {"2 C01 D01 5 10:00 주유 500"}},
        {"expense: time 9999, line 2", "expense", ExpCol::Time, 2, "9999", false, {ExpCol::Time, 2}, "1030",
         {"2 C02 D01 5 10:30 주유 500"}},
        {"route: unknown stop, stop 2", "route", R::Code, 2, "zz", true, {R::Code, 2}, "01",
         {"01|터미널|08:30||2|E"}},
        {"route: time 2599, stop 2", "route", R::Time, 2, "2599", false, {R::Time, 2}, "0840",
         {"02|시청앞|08:40||2|E"}},
        {"route: unknown stop, blank row", "route", R::Code, 4, "zz", true, {R::Code, 4}, "02",
         {"02|시청앞||||I", "|||||I"}},
        // The grid's first and last cells, where Tab and Shift+Tab leave it.
        {"route: unknown stop, stop 1", "route", R::Code, 1, "zz", true, {R::Code, 1}, "02",
         {"02|시청앞|08:00||1|E"}},
        {"route: time 2599, blank row", "route", R::Time, 4, "2599", false, {R::Time, 4}, "0840",
         {"||08:40|||I", "|||||I"}},
    };
    const std::tuple<const char*, int, int> keys[] = {
        {"Enter", Qt::Key_Return, 0},        {"Tab", Qt::Key_Tab, 0},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier}, {"Up", Qt::Key_Up, 0},
        {"Down", Qt::Key_Down, 0},           {"PgUp", Qt::Key_PageUp, 0},
        {"PgDn", Qt::Key_PageDown, 0},       {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
    };
    for (const Refusal& r : refusals)
        for (const auto& [keyName, key, modifiers] : keys)
            QTest::addRow("%s, %s", r.name, keyName)
                << QString(r.window) << r.col << r.row << QString::fromUtf8(r.typed) << r.declined << r.refused
                << QString(r.correction) << r.changed << key << modifiers;
}

void TestRefusedCell::refusalHoldsTheKeyThatEndedIt()
{
    QFETCH(QString, window);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(bool, declined);
    QFETCH(QPoint, refused);
    QFETCH(QString, correction);
    QFETCH(QStringList, changed);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const std::unique_ptr<Side> side = openSide(window, 3);
    GridView* g = side->grid();
    GridStore& s = g->store();
    QCOMPARE(s.maxRows(), 4);
    const QStringList rows = side->rows();
    const QStringList lines = side->lines();
    const QString sums = side->storedSums();
    QCOMPARE(side->stripSums(), sums);

    // What the screen shows while each box is up, but the lookup's question
    // (the word asked about is in its cell then).
    ScriptedMessageService& messages = side->testApp().messages();
    messages.clear();
    if (declined)
        messages.queueAnswer(MsgNo);
    QStringList underBoxes;
    messages.whenShown([&](const MessageRequest& m) {
        if (m.buttons == MsgButtons::YesNo)
            return;
        underBoxes << (rowTexts(s) == rows ? "rows as stored" : "rows " + rowTexts(s).join(','))
                   << "strip " + side->stripSums();
    });
    side->clickCell(col, row);
    QVERIFY(focusedEditor() && g->isAncestorOf(focusedEditor()));
    for (QChar ch : typed)
        QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCoreApplication::processEvents();
    messages.whenShown({});
    QVERIFY(messages.count() >= 1);
    QStringList expectedUnder;
    for (int i = declined ? 1 : 0; i < messages.count(); ++i)
        expectedUnder << "rows as stored" << "strip " + sums;
    QCOMPARE(underBoxes, expectedUnder);
    QCOMPARE(side->rows(), rows);
    QCOMPARE(side->stripSums(), sums);
    QCOMPARE(QPoint(s.activeCol(), s.activeRow()), refused);
    QVERIFY(focusedEditor() && g->isAncestorOf(focusedEditor()));
    QCOMPARE(g->currentIndex(), g->gridModel().index(refused.y() - 1, refused.x() - 1));

    const int boxes = messages.count();
    for (QChar ch : correction)
        QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(messages.count(), boxes);
    const int at = refused.y() - 1;
    QCOMPARE(side->lines(), lines.mid(0, at) + changed + lines.mid(at + changed.size()));
    QCOMPARE(side->stripSums(), side->storedSums());
}

// The trip voucher: fare, tickets or cash typed into the entry row before
// its stop, the edit ended by each key that ends one or a click:
// "정류장코드를 먼저 입력하세요." over the sums as stored, and the stop typed
// next makes a line without the refused value, after a stop not on the
// route refused in between as well.
void TestRefusedCell::entryRowValueBeforeItsStop_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("end");   // 0: a click on line 1's fare, -1 on the vehicle box
    const std::pair<const char*, int> ends[] = {{"Enter", Qt::Key_Return},
                                                {"Tab", Qt::Key_Tab},
                                                {"Up", Qt::Key_Up},
                                                {"click on a line", 0},
                                                {"click on a header box", -1}};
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
    QStringList stripUnderBoxes;
    messages.whenShown([&](const MessageRequest&) { stripUnderBoxes << trip.stripSums(); });
    if (end > 0) {
        trip.typeInGrid(value, Qt::Key(end));
    } else {
        QTest::keyClicks(focusedEditor(), value);
        if (end == 0) {
            trip.clickCell(C::Price, 1);
        } else {
            QTest::mouseClick(trip.window()->ufCar->txtName, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
    }
    QCOMPARE(stripUnderBoxes, QStringList{storedSums(7)});
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, QString("정류장코드를 먼저 입력하세요."));
    QCOMPARE(s.text(col, 2), QString());
    QCOMPARE(trip.stripSums(), storedSums(7));
    QCOMPARE(storedLines(7), line1);
    QCOMPARE(storedSums(7), QString("2|2000|2000|4000"));

    // A key or a click outside the grid leaves the clerk on the entry row's
    // stop; a click on a line where it was made. The stop typed next is a
    // line of its own.
    if (end != 0) {
        QCOMPARE(s.activeCol(), int(C::Stop));
        QCOMPARE(s.activeRow(), 2);
    } else {
        QCOMPARE(s.activeCol(), int(C::Price));
        QCOMPARE(s.activeRow(), 1);
        trip.clickCell(C::Stop, 2);
    }
    trip.typeInGrid("s9", Qt::Key_Return);
    messages.whenShown({});
    QCOMPARE(stripUnderBoxes, QStringList(2, storedSums(7)));
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.last().text, QString("해당 코스노선에 존재하지 않는 정류장입니다."));
    QCOMPARE(s.text(col, 2), QString());
    QCOMPARE(trip.stripSums(), storedSums(7));
    messages.clear();
    trip.typeInGrid("s3", Qt::Key_Return);
    QCOMPARE(storedLines(7), (QStringList{line1[0], "2 S3 09:10 0 0 0 0 0"}));
    QCOMPARE(storedSums(7), QString("2|2000|2000|4000"));
    QCOMPARE(trip.stripSums(), storedSums(7));
    QCOMPARE(tripGridLines(s, trip.window()->engine()), storedLines(7));
    QCOMPARE(messages.count(), 0);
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

// A value its cell refuses by the cell's own rule (a number past its
// range, a time that is none) on a stored line, the edit ended by a key, by
// a click on another line or by one on a box outside the grid, the reason
// said in a real box and answered with Enter (a time of more than five
// characters is refused in none): one box at most, the clerk still on the
// cell to correct it, with the typed number (a time that is none gives way
// to the old one), and nothing written until the correction, which goes
// into the refused cell and no clicked one.
void TestRefusedCell::cellRefusalSaidOnce_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("kept");   // in the cell after the box
    QTest::addColumn<QString>("correction");
    QTest::addColumn<QString>("corrected");   // line 1 afterwards
    QTest::addColumn<int>("end");   // a key, or a click: 0 on line 3, -1 outside the grid
    const QString amounts = " -999,999,999,999 ~ 999,999,999,999 사이로 입력하세요.";
    const QString noTime = "[25:99]는 시간형식이 아닙니다.\n시:분 방식으로 입력하세요.\n"
                           "예) 14:25 또는 1425\n     01:05 또는 0105 또는 105";
    const std::tuple<const char*, const char*, int, const char*, QString, const char*, const char*, const char*>
        cells[] = {
            {"trip: tickets 150", "trip", C::Qnt, "150", "매수는 -99 ~ 99 사이로 입력하세요.", "150", "3",
             "1 S1 08:05 1000 3 3000 2000 5000"},
            {"trip: a fare of 14 digits", "trip", C::Price, "12345678901234", "단가는" + amounts,
             "12345678901234", "700", "1 S1 08:05 700 2 1400 2000 3400"},
            {"expense: an amount of 14 digits", "expense", ExpCol::Amount, "12345678901234",
             "금액은" + amounts, "12345678901234", "700", "1 C01 D01 5 09:00 식대 700"},
            {"trip: time 25:99", "trip", C::Time, "25:99", noTime, "08:05", "0840",
             "1 S1 08:40 1000 2 2000 2000 4000"},
            {"expense: time 25:99", "expense", ExpCol::Time, "25:99", noTime, "09:00", "1030",
             "1 C01 D01 5 10:30 식대 300"},
            {"route: time 25:99", "route", R::Time, "25:99", noTime, "08:00", "0840", "01|터미널|08:40||1|E"},
            {"trip: time of nine digits", "trip", C::Time, "123456789", "", "08:05", "0930",
             "1 S1 09:30 1000 2 2000 2000 4000"},
            {"trip: time 12:345", "trip", C::Time, "12:345", "", "08:05", "0930",
             "1 S1 09:30 1000 2 2000 2000 4000"},
            {"expense: time of nine digits", "expense", ExpCol::Time, "123456789", "", "09:00", "0930",
             "1 C01 D01 5 09:30 식대 300"},
            {"route: time of nine digits", "route", R::Time, "123456789", "", "08:00", "0930",
             "01|터미널|09:30||1|E"},
        };
    const std::pair<const char*, int> ends[] = {{"Enter", Qt::Key_Return},
                                                {"Tab", Qt::Key_Tab},
                                                {"Down", Qt::Key_Down},
                                                {"click on another line", 0},
                                                {"click outside the grid", -1}};
    for (const auto& [cellName, window, col, typed, reason, kept, correction, corrected] : cells)
        for (const auto& [endName, end] : ends)
            QTest::addRow("%s, %s", cellName, endName)
                << QString(window) << col << QString(typed) << reason << QString(kept) << QString(correction)
                << QString::fromUtf8(corrected) << end;
}

void TestRefusedCell::cellRefusalSaidOnce()
{
    QFETCH(QString, window);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    QFETCH(QString, kept);
    QFETCH(QString, correction);
    QFETCH(QString, corrected);
    QFETCH(int, end);
    const std::unique_ptr<Side> side = openSide(window, 3);
    GridView* g = side->grid();
    const QStringList rows = side->rows();
    const QStringList lines = side->lines();
    const QString stored = side->stored();
    side->clickCell(col, 1);
    QVERIFY(focusedEditor());
    QTest::keyClicks(focusedEditor(), typed);
    QCOMPARE(focusedEditor()->text(), typed);

    {
        RealMessageBoxes boxes;
        Typist clerk;
        if (!reason.isEmpty())
            clerk.queueKey(QKeySequence(Qt::Key_Return));
        if (end == 0) {
            side->clickCell(col, 3);
        } else if (end < 0) {
            QTest::mouseClick(side->otherControl(), Qt::LeftButton);
            QCoreApplication::processEvents();
        } else {
            QTest::keyClick(focusedEditor(), Qt::Key(end));
        }
        QVERIFY(clerk.drain());
        QCoreApplication::processEvents();
        QCOMPARE(boxes.texts(), reason.isEmpty() ? QStringList() : QStringList{reason});
    }
    QVERIFY(focusedEditor() && g->isAncestorOf(focusedEditor()));
    QCOMPARE(focusedEditor()->text(), kept);
    QCOMPARE(QPoint(g->store().activeCol(), g->store().activeRow()), QPoint(col, 1));
    QCOMPARE(side->rows(), rows);
    QCOMPARE(side->stored(), stored);
    QCOMPARE(side->testApp().messages().count(), 0);

    // The correction typed over it goes into the line.
    QTest::keyClicks(focusedEditor(), correction);
    QTest::keyClick(focusedEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(side->lines(), QStringList{corrected} + lines.mid(1));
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

// A time refused on a stored line, and while its reason is up the other
// computer changes the voucher. The correction typed next goes into the
// line as stored then, beside the other computer's change; the grid, the
// strip and the header's sums are what is stored.
void TestRefusedCell::otherComputerWritesWhileARefusalIsSaid_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("lines");   // stored afterwards
    QTest::addColumn<int>("said");   // messages in all
    const QString sums = "; UPDATE sale_m SET sumqnt = (SELECT ifnull(SUM(qnt), 0) FROM sale_d WHERE mno = 7),"
                         " sumsubtot = (SELECT ifnull(SUM(subtot), 0) FROM sale_d WHERE mno = 7),"
                         " sumcash = (SELECT ifnull(SUM(cash), 0) FROM sale_d WHERE mno = 7),"
                         " sumtotal = (SELECT ifnull(SUM(total), 0) FROM sale_d WHERE mno = 7) WHERE sno = 7";
    QTest::newRow("line updated")
        << "UPDATE sale_d SET cash = 3000, total = 5000 WHERE mno = 7 AND seq = 1" + sums
        << QStringList{"1 S1 08:40 1000 2 2000 3000 5000"} << 1;
    QTest::newRow("line added")
        << "INSERT INTO sale_d (mno, seq, stcode, stime, price, qnt, subtot, cash, total)"
           " VALUES (7, 2, 'S2', '08:30', 500, 1, 500, 100, 600)" + sums
        << QStringList{"1 S1 08:40 1000 2 2000 2000 4000", "2 S2 08:30 500 1 500 100 600"} << 1;
    // The corrected line is gone: the correction stores nothing, and says so.
    QTest::newRow("line deleted") << "DELETE FROM sale_d WHERE mno = 7 AND seq = 1" + sums << QStringList{}
                                  << 2;
}

void TestRefusedCell::otherComputerWritesWhileARefusalIsSaid()
{
    QFETCH(QString, change);
    QFETCH(QStringList, lines);
    QFETCH(int, said);
    TripSide trip;
    GridStore& s = trip.grid()->store();
    OtherComputer other(trip.testApp().mainDbPath());
    bool changed = false;
    trip.testApp().messages().whenShown([&](const MessageRequest&) {
        if (!std::exchange(changed, true))
            other.conn().execScript(change);
    });
    trip.clickCell(C::Time, 1);
    trip.typeInGrid("2599", Qt::Key_Return);
    trip.testApp().messages().whenShown({});
    QVERIFY(changed);
    QCOMPARE(trip.testApp().messages().count(), 1);
    QCOMPARE(QPoint(s.activeCol(), s.activeRow()), QPoint(C::Time, 1));

    trip.typeInGrid("0840", Qt::Key_Return);
    QCOMPARE(storedLines(7), lines);
    QCOMPARE(storedSums(7), lineSums(7));
    QCOMPARE(tripGridLines(s, trip.window()->engine()), storedLines(7));
    QCOMPARE(trip.stripSums(), storedSums(7));
    QCOMPARE(trip.testApp().messages().count(), said);
    if (said == 2)
        QVERIFY(trip.testApp().messages().shown().last().text.startsWith(
            QStringLiteral("이 내역은 다른 컴퓨터에서 삭제되어 더 이상 없습니다.")));
}

QTEST_MAIN(TestRefusedCell)
#include "test_refusedcell.moc"
