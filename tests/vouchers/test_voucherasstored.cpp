#include "ExpenseWindowFixture.h"
#include "vouchers/OtherComputer.h"
#include "vouchers/TripWindowFixture.h"

#include "controls/DateBox.h"
#include "controls/DateParts.h"
#include "controls/FrmCalendar.h"
#include "controls/HCDate.h"
#include "core/db/DataAccess.h"
#include "support/ModalDialog.h"
#include "support/RealMessageBoxes.h"
#include "support/Typist.h"
#include "vouchers/expense/ExpenseVoucher.h"
#include "vouchers/lists/VoucherListWindow.h"
#include "vouchers/lists/VoucherLists.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QCalendarWidget>
#include <QTableView>
#include <QTest>

// Both entry windows with another computer on the same database file: the
// voucher on screen is the voucher as stored, header included, after every
// write and every refusal; the date of a stored voucher is written once, when
// its edit ends; a line delete or a voucher that the other computer keeps
// from this one is said once, plainly.
namespace {

// One entry window as these tests reach it.
class Side {
public:
    virtual ~Side() = default;
    virtual TestApp& testApp() = 0;
    virtual QWidget* window() = 0;
    virtual HCDate* date() = 0;
    virtual QLabel* code() = 0;
    virtual GridView* grid() = 0;
    virtual VoucherLineEngine& engine() = 0;
    virtual QString entryForm() const = 0;
    virtual QString listForm() const = 0;
    virtual QString headerTable() const = 0;
    virtual QString lineTable() const = 0;
    virtual QString word() const = 0;
    // The number column of a line and the field it writes.
    virtual int amountCol() const = 0;
    virtual QString amountField() const = 0;
    // A stored voucher with one line, written as the program writes it.
    virtual void addVoucher(long sno, const QString& date) = 0;
    // The header as the boxes show it and as it is stored.
    virtual QString shownHeader() = 0;
    virtual QString storedHeader(long sno) = 0;

    // Shows the voucher as its list does: the clerk is at the date box.
    void show(long sno)
    {
        ShowVoucherInEntryForm(entryForm(), sno);
        QCoreApplication::processEvents();
    }
    QString stored(const QString& sql) { return GetSQLValue(sql).toString(); }
    QString storedDate(long sno)
    {
        return stored(QString("SELECT dealdate FROM %1 WHERE sno = %2").arg(headerTable()).arg(sno));
    }
    long lineCount(long sno)
    {
        return GetRecordCount(lineTable(), QString("mno = %1").arg(sno));
    }
    // The grid given the focus on a cell (setting up, before the keys).
    void focusCell(int col, int row)
    {
        grid()->setFocus();
        grid()->store().setActiveCell(col, row);
        QCoreApplication::processEvents();
    }
};

class TripSide : public Side, public TripWindowFixture {
public:
    TripSide() { openTripWindow(); }
    ~TripSide() override { closeTripWindow(); }
    TestApp& testApp() override { return *m_app; }
    QWidget* window() override { return m_w; }
    HCDate* date() override { return m_w->hdField0; }
    QLabel* code() override { return m_w->lblCode; }
    GridView* grid() override { return m_w->spList; }
    VoucherLineEngine& engine() override { return m_w->engine(); }
    QString entryForm() const override { return "FSSale_save"; }
    QString listForm() const override { return "FSSale_sel"; }
    QString headerTable() const override { return "sale_m"; }
    QString lineTable() const override { return "sale_d"; }
    QString word() const override { return "운행전표"; }
    int amountCol() const override { return TripCol::Price; }
    QString amountField() const override { return "price"; }
    void addVoucher(long sno, const QString& date) override
    {
        ExecSQL(QString("INSERT INTO sale_m (sno, writer, dealdate, csno, cacode, dvcode, totkm, regdate,"
                        " sumqnt, sumsubtot, sumcash, sumtotal)"
                        " VALUES (%1, '01', '%2', 1, 'C1', 'D1', 12.5, '%2', 2, 2000, 0, 2000)")
                    .arg(sno)
                    .arg(date));
        ExecSQL(QString("INSERT INTO sale_d (mno, seq, stcode, stime, price, qnt, subtot, cash, total, bigo)"
                        " VALUES (%1, 1, 'S1', '08:00', 1000, 2, 2000, 0, 2000, '')")
                    .arg(sno));
    }
    QString shownHeader() override
    {
        return QStringList{m_w->hdField0->text(), m_w->ufRute->code(), m_w->ufCar->code(), m_w->ufDriv->code()}
            .join('|');
    }
    QString storedHeader(long sno) override
    {
        return row(QString("SELECT dealdate, csno, cacode, dvcode FROM sale_m WHERE sno = %1").arg(sno));
    }
};

class ExpenseSide : public Side {
public:
    ExpenseSide() : f(std::make_unique<ExpenseWindowFixture>())
    {
        QApplication::setActiveWindow(&f->main->window());
        m_w = f->openExpense();
    }
    TestApp& testApp() override { return *f->t; }
    QWidget* window() override { return m_w; }
    HCDate* date() override { return m_w->hdField0; }
    QLabel* code() override { return m_w->lblCode; }
    GridView* grid() override { return m_w->spList; }
    VoucherLineEngine& engine() override { return m_w->voucher(); }
    QString entryForm() const override { return "FSExp_save"; }
    QString listForm() const override { return "FSExp_sel"; }
    QString headerTable() const override { return "expense_m"; }
    QString lineTable() const override { return "expense_d"; }
    QString word() const override { return "여비지출"; }
    int amountCol() const override { return ExpCol::Amount; }
    QString amountField() const override { return "total"; }
    void addVoucher(long sno, const QString& date) override
    {
        ExecSQL(QString("INSERT INTO expense_m (sno, writer, dealdate, regdate) VALUES (%1, '01', '%2', '%2')")
                    .arg(sno)
                    .arg(date));
        ExecSQL(QString("INSERT INTO expense_d (mno, seq, cacode, dvcode, csno, stime, remarks, total)"
                        " VALUES (%1, 1, 'C01', 'D01', 5, '09:00', '식대', 300)")
                    .arg(sno));
    }
    QString shownHeader() override { return m_w->hdField0->text(); }
    QString storedHeader(long sno) override { return storedDate(sno); }

private:
    std::unique_ptr<ExpenseWindowFixture> f;
    QPointer<FSExp_save> m_w;
};

} // namespace

class TestVoucherAsStored : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void dateIsWrittenOnceWhenItsEditEnds_data();
    void dateIsWrittenOnceWhenItsEditEnds();
    void refusedDateShowsTheStoredDate_data();
    void refusedDateShowsTheStoredDate();
    void dateTypedAtOnceAfterItsBoxReplacesIt_data();
    void dateTypedAtOnceAfterItsBoxReplacesIt();
    void dateIsWrittenWhenItsWindowClosesInactive_data();
    void dateIsWrittenWhenItsWindowClosesInactive();
    void headerChangedElsewhereShowsAfterALineWrite_data();
    void headerChangedElsewhereShowsAfterALineWrite();
    void failedLineDeleteIsSaidOnce_data();
    void failedLineDeleteIsSaidOnce();
    void voucherThatCannotBeReadNowLeavesTheWindow_data();
    void voucherThatCannotBeReadNowLeavesTheWindow();

private:
    // The window of the row's engine, over a fresh database.
    Side& open();
    // While another computer holds the database this computer waits briefly.
    static void waitBriefly();
    // One row for each entry window.
    static void addEngineRows();

    std::unique_ptr<Side> m_s;
};

Side& TestVoucherAsStored::open()
{
    QFETCH(QString, engine);
    if (engine == "trip")
        m_s = std::make_unique<TripSide>();
    else
        m_s = std::make_unique<ExpenseSide>();
    return *m_s;
}

void TestVoucherAsStored::waitBriefly()
{
    app().conn()->setBusyTimeout(100);
    Connection::setBusyPause([](int) {});
}

void TestVoucherAsStored::addEngineRows()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("trip") << "trip";
    QTest::newRow("expense") << "expense";
}

void TestVoucherAsStored::cleanup()
{
    Connection::setBusyPause({});
    m_s.reset();
}

void TestVoucherAsStored::dateIsWrittenOnceWhenItsEditEnds_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("end");
    for (const char* engine : {"trip", "expense"})
        for (const char* end : {"Tab", "Enter", "새전표 Alt+N", "닫기 Alt+C", "the calendar"})
            QTest::newRow(qPrintable(QString("%1: %2").arg(engine, end))) << QString(engine) << QString(end);
}

// Eight digits typed at once over a stored voucher's date, then the key that
// ends the edit: one UPDATE of the header, no date on the way stored. (The
// calendar, opened on the typed date, gives the next day.)
void TestVoucherAsStored::dateIsWrittenOnceWhenItsEditEnds()
{
    QFETCH(QString, end);
    Side& s = open();
    s.addVoucher(1, "2026-12-14");
    s.show(1);
    QCOMPARE(QApplication::focusWidget(), s.date()->meDate());
    OtherComputer other(s.testApp().mainDbPath());   // its trace counts this computer's statements
    const QString update = QString("UPDATE %1 SET dealdate").arg(s.headerTable());
    QPointer<QWidget> w = s.window();
    QString written = "2025-01-01";

    QVERIFY(Typist::now("20250101"));
    QCOMPARE(s.date()->text(), QString("2025-01-01"));
    QCOMPARE(other.statementsStartingWith(update), 0);
    QCOMPARE(s.storedDate(1), QString("2026-12-14"));
    if (end == "Tab") {
        QVERIFY(Typist::now("\t"));
    } else if (end == "Enter") {
        QVERIFY(Typist::now("\n"));
    } else if (end.endsWith("Alt+N")) {
        QVERIFY(Typist::now(QKeySequence(Qt::ALT | Qt::Key_N)));
        QTRY_COMPARE(s.code()->text(), QString());
    } else if (end.endsWith("Alt+C")) {
        QVERIFY(Typist::now(QKeySequence(Qt::ALT | Qt::Key_C)));
        QTRY_VERIFY(!w);
    } else {
        WhenModal pick([](QWidget* cal) {
            auto* days = qobject_cast<FrmCalendar*>(cal)->MonthView1()->findChild<QTableView*>();
            QTest::keyClick(days, Qt::Key_Right);
            QTest::keyClick(days, Qt::Key_Return);
        });
        QTest::mouseClick(s.date()->cmdCaln(), Qt::LeftButton);
        QVERIFY(pick.seen());
        written = "2025-01-02";
        QCOMPARE(s.date()->text(), written);
    }
    QCOMPARE(other.statementsStartingWith(update), 1);
    QCOMPARE(s.storedDate(1), written);
    QCOMPARE(s.testApp().messages().count(), 0);
}

void TestVoucherAsStored::refusedDateShowsTheStoredDate_data()
{
    addEngineRows();
}

// The other computer holds the database (it cannot even be read): the date
// typed is refused with one box, and the box shows the stored date again.
void TestVoucherAsStored::refusedDateShowsTheStoredDate()
{
    Side& s = open();
    s.addVoucher(1, "2026-12-14");
    s.show(1);
    OtherComputer other(s.testApp().mainDbPath());
    other.conn().exec("BEGIN EXCLUSIVE");
    waitBriefly();
    auto& messages = s.testApp().messages();
    messages.clear();

    QVERIFY(Typist::now("20250101\t"));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, QString("다른 컴퓨터가 데이터베이스를 사용하고 있어 입력한 값을 저장하지 못했습니다.\r\n"
                                           "잠시 후 다시 입력하세요."));
    QCOMPARE(s.date()->text(), QString("2026-12-14"));
    QCOMPARE(other.statementsStartingWith(QString("UPDATE %1 SET dealdate").arg(s.headerTable())), 1);
    other.conn().exec("ROLLBACK");
    QCOMPARE(s.storedDate(1), QString("2026-12-14"));
    QCOMPARE(messages.count(), 1);
}

void TestVoucherAsStored::dateTypedAtOnceAfterItsBoxReplacesIt_data()
{
    addEngineRows();
}

// A date that does not exist, Tab: the box "날짜입력 확인", answered with
// Enter; the corrected date typed at once replaces the wrong one, and Tab
// writes it.
void TestVoucherAsStored::dateTypedAtOnceAfterItsBoxReplacesIt()
{
    Side& s = open();
    s.addVoucher(1, "2026-12-14");
    s.show(1);
    RealMessageBoxes boxes;
    Typist clerk(40);
    clerk.queue("20261340\t").queue("\n").queue("20261209\t");
    QVERIFY(clerk.drain());
    QCOMPARE(boxes.shown(), 1);
    QCOMPARE(s.date()->text(), QString("2026-12-09"));
    QCOMPARE(s.storedDate(1), QString("2026-12-09"));
}

void TestVoucherAsStored::dateIsWrittenWhenItsWindowClosesInactive_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("closed");
    QTest::addColumn<bool>("held");   // the other computer holds the database
    for (const char* engine : {"trip", "expense"}) {
        for (const char* closed : {"the voucher window", "every child window", "the main window"})
            QTest::newRow(qPrintable(QString("%1: %2").arg(engine, closed)))
                << QString(engine) << QString(closed) << false;
        QTest::newRow(qPrintable(QString("%1: every child window, database held").arg(engine)))
            << QString(engine) << QString("every child window") << true;
    }
}

// A date typed over a stored voucher's, then another program's window
// becomes the active one, and the window is closed from there: the date is
// written once, or refused with its one box.
void TestVoucherAsStored::dateIsWrittenWhenItsWindowClosesInactive()
{
    QFETCH(QString, closed);
    QFETCH(bool, held);
    Side& s = open();
    s.addVoucher(1, "2026-12-14");
    s.show(1);
    OtherComputer other(s.testApp().mainDbPath());
    if (held) {
        other.conn().exec("BEGIN EXCLUSIVE");
        waitBriefly();
    }
    QVERIFY(Typist::now("20250101"));
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QVERIFY(!s.window()->isActiveWindow());

    QPointer<QWidget> w = s.window();
    if (closed == "the voucher window")
        QVERIFY(UnloadForm(w));
    else if (closed == "every child window")
        UnloadFormsExcept("frmMain");
    else
        QVERIFY(s.window()->window()->close());
    QCoreApplication::processEvents();
    QCOMPARE(other.statementsStartingWith(QString("UPDATE %1 SET dealdate").arg(s.headerTable())), 1);
    if (held)
        other.conn().exec("ROLLBACK");
    QCOMPARE(s.storedDate(1), QString(held ? "2026-12-14" : "2025-01-01"));
    QCOMPARE(s.testApp().messages().count(), held ? 1 : 0);
}

void TestVoucherAsStored::headerChangedElsewhereShowsAfterALineWrite_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("change");   // the other computer's header change
    QTest::addColumn<QString>("when");     // just before this computer's statement holding this
    QTest::addColumn<QString>("typed");    // "stop": s3 into the entry row; "line stop": s3 over line 1's
                                           // stop; "amount": 700 over line 1's amount
    QTest::addColumn<bool>("stored");
    QTest::newRow("trip: route changed, then a stop it does not serve")
        << "trip" << "csno = 2, totkm = 30" << "station" << "stop" << false;
    QTest::newRow("trip: route changed just before the new line is stored")
        << "trip" << "csno = 2, totkm = 30" << "BEGIN IMMEDIATE" << "stop" << false;
    QTest::newRow("trip: route changed just before a line's stop is stored")
        << "trip" << "csno = 2, totkm = 30" << "BEGIN IMMEDIATE" << "line stop" << false;
    QTest::newRow("trip: vehicle changed, then a fare") << "trip" << "cacode = 'C2'" << "BEGIN IMMEDIATE"
                                                        << "amount" << true;
    QTest::newRow("trip: date changed, then a fare") << "trip" << "dealdate = '2026-12-01'" << "BEGIN IMMEDIATE"
                                                     << "amount" << true;
    QTest::newRow("trip: date changed, then a stop") << "trip" << "dealdate = '2026-12-01'" << "BEGIN IMMEDIATE"
                                                     << "stop" << true;
    QTest::newRow("expense: date changed, then an amount")
        << "expense" << "dealdate = '2026-12-01'" << "BEGIN IMMEDIATE" << "amount" << true;
}

// The other computer changes the header while this one types a line: the
// line's checks take the header as stored, and afterwards the boxes show it.
void TestVoucherAsStored::headerChangedElsewhereShowsAfterALineWrite()
{
    QFETCH(QString, change);
    QFETCH(QString, when);
    QFETCH(QString, typed);
    QFETCH(bool, stored);
    Side& s = open();
    s.addVoucher(1, "2026-12-14");
    s.show(1);
    const QString header = s.shownHeader();
    const QString lineBefore = row(QString("SELECT * FROM %1 WHERE mno = 1 AND seq = 1").arg(s.lineTable()));
    OtherComputer other(s.testApp().mainDbPath());
    auto& messages = s.testApp().messages();
    messages.clear();

    if (typed == "amount")
        s.focusCell(s.amountCol(), 1);
    else
        s.focusCell(TripCol::Stop, typed == "stop" ? s.grid()->store().maxRows() : 1);
    other.before(when, [&](Connection& c) {
        c.exec(QString("UPDATE %1 SET %2 WHERE sno = 1").arg(s.headerTable(), change));
    });
    QVERIFY(Typist::now(typed == "amount" ? "700\n" : "s3\n"));
    QCoreApplication::processEvents();
    QVERIFY(other.allRan());
    QCOMPARE(other.busy + other.failed, 0);

    QVERIFY(s.storedHeader(1) != header);
    QCOMPARE(s.shownHeader(), s.storedHeader(1));
    // Showing the header took the clerk nowhere: the keys go on in the grid.
    QVERIFY(s.grid()->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == s.grid());
    if (stored) {
        QCOMPARE(messages.count(), 0);
        if (typed == "amount")
            QCOMPARE(s.stored(QString("SELECT %1 FROM %2 WHERE mno = 1 AND seq = 1").arg(s.amountField(),
                                                                                        s.lineTable())),
                     QString("700"));
        else
            QCOMPARE(s.lineCount(1), 2L);
    } else {
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, QString("해당 코스노선에 존재하지 않는 정류장입니다."));
        QCOMPARE(s.lineCount(1), 1L);
        QCOMPARE(row(QString("SELECT * FROM %1 WHERE mno = 1 AND seq = 1").arg(s.lineTable())), lineBefore);
    }
}

void TestVoucherAsStored::failedLineDeleteIsSaidOnce_data()
{
    addEngineRows();
}

// F4 → 예 while the other computer takes the database first: one box says
// the line was not deleted and why; the line stays on screen and stored.
void TestVoucherAsStored::failedLineDeleteIsSaidOnce()
{
    Side& s = open();
    s.addVoucher(1, "2026-12-14");
    s.show(1);
    s.focusCell(s.amountCol(), 1);
    OtherComputer other(s.testApp().mainDbPath());
    other.before("BEGIN IMMEDIATE", [](Connection& c) { c.exec("BEGIN EXCLUSIVE"); });
    waitBriefly();
    auto& messages = s.testApp().messages();
    messages.clear();
    messages.queueAnswer(MsgYes);

    QVERIFY(Typist::now(QKeySequence(Qt::Key_F4)));
    QVERIFY(other.allRan());
    QCOMPARE(other.busy, 0);
    other.conn().exec("ROLLBACK");
    // The question, then one box.
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.last().text, QString("다른 컴퓨터가 데이터베이스를 사용하고 있어 내역을 삭제하지 못했습니다.\r\n"
                                           "잠시 후 다시 삭제하세요."));
    QCOMPARE(s.lineCount(1), 1L);
    QCOMPARE(s.engine().GetRowSeq(1), 1L);
}

void TestVoucherAsStored::voucherThatCannotBeReadNowLeavesTheWindow_data()
{
    addEngineRows();
}

// A voucher chosen in its list while the other computer holds the database:
// the box says it cannot be read now; the window keeps the voucher it showed.
void TestVoucherAsStored::voucherThatCannotBeReadNowLeavesTheWindow()
{
    Side& s = open();
    s.addVoucher(1, "2026-12-13");
    s.addVoucher(2, "2026-12-14");
    s.show(1);
    const QString header = s.shownHeader();
    OpenVoucherList(s.listForm());
    auto* list = qobject_cast<VoucherListWindow*>(FormRegistry::instance().loadedInstance(s.listForm()));
    QVERIFY(list);
    GridStore& rows = list->spList->store();
    int second = 0;
    for (int r = 1; r <= rows.maxRows(); ++r)
        if (long(rows.number(2, r)) == 2)
            second = r;
    QVERIFY(second > 0);
    list->spList->setFocus();
    rows.setActiveCell(1, second);
    QCoreApplication::processEvents();
    OtherComputer other(s.testApp().mainDbPath());
    other.before("SELECT", [](Connection& c) { c.exec("BEGIN EXCLUSIVE"); });
    waitBriefly();
    auto& messages = s.testApp().messages();
    messages.clear();

    QVERIFY(Typist::now("\n"));
    QVERIFY(other.allRan());
    QCOMPARE(other.busy, 0);
    other.conn().exec("ROLLBACK");
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text,
             QString("다른 컴퓨터가 데이터베이스를 사용하고 있어 %1 자료를 지금 읽을 수 없습니다.\r\n"
                     "잠시 후 다시 선택하세요.")
                 .arg(s.word()));
    QCOMPARE(s.code()->text(), QString("1"));
    QCOMPARE(s.shownHeader(), header);
    QCOMPARE(s.grid()->store().maxRows(), 2);
    QCOMPARE(s.engine().GetRowSeq(1), 1L);
    QCOMPARE(s.storedDate(1), QString("2026-12-13"));
}

QTEST_MAIN(TestVoucherAsStored)
#include "test_voucherasstored.moc"
