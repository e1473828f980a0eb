/*
 * Tests the trip voucher's cell-by-cell saving with no window: TripLineEngine sits on an EntryGrid
 * over a bare GridView, reads the header from a TripHeaderState and finds stops through
 * FakeStopSearch. init gives each test a fresh database holding the trip masters and an empty
 * voucher with one entry row. Each test commits cells through commitCell, reads the EditOutcome
 * and the recorded messages, and compares the grid, the stored lines and the header sums. Some
 * tests add SQLite triggers that abort chosen writes, or use an OtherComputer connection, to check
 * that refused or interleaved writes still leave the grid equal to the database.
 */
#include "support/TestApp.h"
#include "vouchers/OtherComputer.h"
#include "vouchers/TripFixture.h"

#include "core/db/DataAccess.h"
#include "gridservices/entrygrid/EntryGrid.h"
#include "platform/grid/GridView.h"
#include "vouchers/trip/TripLineEngine.h"

#include <QRandomGenerator>
#include <QTest>

namespace C = TripCol;

// The trip voucher's cell-by-cell saving without its window: a line grid,
// the header as a plain state, the stop search as a fake, and the database
// checked after every cell.
class TestTripLines : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstCellSavesHeaderThenLinesAndSumsFollow();
    void fareBeforeStopIsRefusedAndALineWithoutStopIsShown();
    void stopNotOnTheRouteOrNotChosenWritesNothing();
    void stopChangeRewritesTheTime();
    void timesNormalise_data();
    void timesNormalise();
    void refusedWritesPutTheRowBack();
    void missingHeaderKeysSaveNothing();
    void lineDeleteAsksAndLeavesOneEntryRow();
    void displayWritesNothingAndShowsEveryLine();
    void headerFieldsWriteTheirOwnColumns();
    void courseStopTimeIsTheFirstByLineOrder();
    void randomEditsKeepSumsAndGridEqualToTheDatabase();
    void anotherComputerBetweenLineAndSumsCannotMakeThemDrift();
    void refusedSumsKeepNothingOfTheLine();
    void staleFareOnScreenNeverStoresAWrongAmount();
    void amountsBeyondTheirColumnAreRefused_data();
    void amountsBeyondTheirColumnAreRefused();

private:
    QStringList gridLines() const;
    void newVoucher();

    // Owns the test application and its main database; cleanup resets it last, after everything
    // that uses the database.
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<GridView> m_view;
    std::unique_ptr<EntryGrid> m_grid;
    std::unique_ptr<TripLineEngine> m_engine;
    // The sums strip: column 5 holds the ticket sum, 6 the amount sum and 8 the total, as the
    // tests below read them.
    GridStore m_strip;
    // The test changes this state after the engine is built, and the engine sees the change, as
    // missingHeaderKeysSaveNothing shows.
    TripHeaderState m_header;
    // The fake's offerForEmpty answers an empty search, and words records each searched word.
    FakeStopSearch m_stops;
};

// Order matters: the database opens before the masters are added, the grid needs its view, and the
// engine needs the grid and the header. The sums strip and the stop lookup are attached before the
// first voucher.
void TestTripLines::init()
{
    m_app = std::make_unique<TestApp>();
    QVERIFY(m_app->openMainDb());
    addTripMasters();
    // Stored as sale_m's writer, which the first test expects to read back as 01.
    app().gUserCode = QStringLiteral("01");
    m_view = std::make_unique<GridView>();
    m_grid = std::make_unique<EntryGrid>(*m_view);
    m_header = TripHeaderState();
    m_stops = FakeStopSearch();
    m_engine = std::make_unique<TripLineEngine>(*m_grid, m_header);
    m_engine->designGrid();
    // The strip starts with no rows of its own.
    m_strip.setMaxRows(0);
    m_engine->setSumsStrip(m_strip);
    // The lambda calls through this, so changes a test makes to m_stops after init still reach the
    // engine.
    m_engine->setStopLookup([this](const QString& w, QString& code) { return m_stops(w, code); });
    newVoucher();
}

// Reset in reverse order of dependence: the engine uses the grid, the grid uses the view, and all
// of them use the application's database.
void TestTripLines::cleanup()
{
    m_engine.reset();
    m_grid.reset();
    m_view.reset();
    m_app.reset();
}

void TestTripLines::newVoucher()
{
    m_engine->newVoucher();
}

// Puts the grid rows in storedLines' form, so a test can compare the screen and the database with
// one QCOMPARE.
QStringList TestTripLines::gridLines() const
{
    return tripGridLines(m_grid->store(), *m_engine);
}

// Walks one voucher from the first stop to two lines, checking the header row, each stored line
// and the four sums, stored in the order tickets, amount, cash, total.
void TestTripLines::firstCellSavesHeaderThenLinesAndSumsFollow()
{
    GridStore& s = m_grid->store();
    QCOMPARE(s.maxRows(), 1);
    // Calling CheckFirstRow again on an empty voucher adds no second entry row.
    m_engine->CheckFirstRow();   // ready again: still one entry row
    QCOMPARE(s.maxRows(), 1);

    // The first stop also saves the header: writer 01, the date, route 1, car C1 with driver D1,
    // and a distance of 12.5.
    QCOMPARE(m_grid->commitCell(C::Stop, 1, "s1"), EditOutcome::Kept);
    QVERIFY(m_engine->voucherNo() > 0);
    QCOMPARE(row(QString("SELECT writer, dealdate, bigo, csno, cacode, dvcode, totkm, regdate FROM sale_m WHERE sno = %1")
                     .arg(m_engine->voucherNo())),
             QString("01|2026-12-14||1|C1|D1|12.5|2026-12-14"));
    QCOMPARE(storedLines(m_engine->voucherNo()), QStringList{"1 S1 08:00 0 0 0 0 0"});
    QCOMPARE(s.text(C::StopName, 1), QString("터미널"));
    QCOMPARE(s.text(C::Seq, 1), QString("1"));
    QCOMPARE(s.maxRows(), 2);
    QCOMPARE(s.activeCol(), int(C::Price));
    QCOMPARE(storedSums(m_engine->voucherNo()), QString("0|0|0|0"));

    // A fare with no tickets keeps the amount at 0, so the sums do not change.
    m_grid->commitCell(C::Price, 1, "1000");
    QCOMPARE(storedSums(m_engine->voucherNo()), QString("0|0|0|0"));
    m_grid->commitCell(C::Qnt, 1, "3");
    // Amount = fare × tickets = 1000 × 3 = 3000; with no cash yet the total is 3000.
    QCOMPARE(storedLines(m_engine->voucherNo()), QStringList{"1 S1 08:00 1000 3 3000 0 3000"});
    QCOMPARE(storedSums(m_engine->voucherNo()), QString("3|3000|0|3000"));
    m_grid->commitCell(C::Cash, 1, "500");
    QCOMPARE(storedLines(m_engine->voucherNo()), QStringList{"1 S1 08:00 1000 3 3000 500 3500"});
    QCOMPARE(storedSums(m_engine->voucherNo()), QString("3|3000|500|3500"));

    // A second line is inserted and added to the sums at once.
    m_grid->commitCell(C::Stop, 2, "S2");
    m_grid->commitCell(C::Price, 2, "1200");
    m_grid->commitCell(C::Qnt, 2, "2");
    QCOMPARE(storedSums(m_engine->voucherNo()), QString("5|5400|500|5900"));
    QCOMPARE(gridLines(), storedLines(m_engine->voucherNo()));
    QCOMPARE(m_strip.text(5, 1), QString("5"));
    QCOMPARE(m_strip.text(8, 1), QString("5900"));
    // The strip stores 5900 but shows it with a thousands separator.
    QCOMPARE(m_strip.displayText(8, 1), QString("5,900"));

    // Leaving a cell unchanged writes nothing.
    const int before = changesSoFar();
    m_grid->commitCell(C::Price, 2, "1200");
    // The stop is committed again unchanged, with the fourth argument set, and still nothing is
    // written.
    m_grid->commitCell(C::Stop, 1, "S1", true);
    QCOMPARE(changesSoFar(), before);
}

// Shows that a line cannot begin without its stop, and that a stored line with an empty stop code
// can still be shown and given one.
void TestTripLines::fareBeforeStopIsRefusedAndALineWithoutStopIsShown()
{
    GridStore& s = m_grid->store();
    // A line begins with its stop: fare, tickets, cash or time typed first
    // are refused, and nothing is stored.
    for (int col : {C::Price, C::Qnt, C::Cash, C::Time}) {
        m_app->messages().clear();
        QCOMPARE(m_grid->commitCell(col, 1, "5"), EditOutcome::Refused);
        QCOMPARE(m_app->messages().count(), 1);
        QCOMPARE(m_app->messages().last().text, QString("정류장코드를 먼저 입력하세요."));
        QCOMPARE(s.text(col, 1), QString());
        QCOMPARE(s.activeCol(), int(C::Stop));
    }
    // A refused first cell never creates the header, so there is still no voucher number.
    QCOMPARE(m_engine->voucherNo(), 0L);
    QCOMPARE(GetRecordCount("sale_d"), 0L);

    // A line stored without a stop (by an older program) is shown with an
    // empty name, and its stop chosen afterwards updates the same line.
    m_grid->commitCell(C::Stop, 1, "S1");
    const long sno = m_engine->voucherNo();
    // Writes straight to sale_d, bypassing the engine, and then sets the sums by hand, so
    // DispDetail has a stop-less line to load.
    ExecSQL(QString("INSERT INTO sale_d (mno, seq, stcode, stime, price, qnt, subtot, cash, total)"
                    " VALUES (%1, 2, '', '', 1000, 2, 2000, 0, 2000)").arg(sno));
    TripVoucherData::RecalcMasterSum(sno);
    m_engine->DispDetail(false);
    // Two lines plus the entry row.
    QCOMPARE(s.maxRows(), 3);
    QCOMPARE(s.text(C::Stop, 2), QString());
    QCOMPARE(s.text(C::StopName, 2), QString());
    QCOMPARE(m_strip.text(8, 1), QString("2000"));
    m_grid->commitCell(C::Stop, 2, "S3");
    // The time 09:10 comes from S3's place on the route; fare and tickets stay as they were.
    QCOMPARE(storedLines(sno).last(), QString("2 S3 09:10 1000 2 2000 0 2000"));
    QCOMPARE(s.maxRows(), 3);
}

// Shows that an off-route stop or a cancelled search leaves the cell as it was and writes nothing.
void TestTripLines::stopNotOnTheRouteOrNotChosenWritesNothing()
{
    GridStore& s = m_grid->store();
    m_grid->commitCell(C::Stop, 1, "S1");
    const int before = changesSoFar();
    m_app->messages().clear();

    QCOMPARE(m_grid->commitCell(C::Stop, 1, "S9"), EditOutcome::Refused);
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, QString("해당 코스노선에 존재하지 않는 정류장입니다."));
    // An off-route stop is reported with an information icon.
    QCOMPARE(m_app->messages().last().icon, MsgIcon::Information);
    QCOMPARE(s.text(C::Stop, 1), QString("S1"));
    QCOMPARE(s.text(C::StopName, 1), QString("터미널"));
    QCOMPARE(s.text(C::Time, 1), QString("08:00"));
    QCOMPARE(s.activeCol(), int(C::Stop));

    // Nothing chosen (cancelled picker): old text back, no message.
    QCOMPARE(m_grid->commitCell(C::Stop, 1, "nothing"), EditOutcome::Refused);
    QCOMPARE(s.text(C::Stop, 1), QString("S1"));
    QCOMPARE(m_app->messages().count(), 1);

    // The same on the entry row: no line, the row stays empty.
    QCOMPARE(m_grid->commitCell(C::Stop, 2, "S9"), EditOutcome::Refused);
    QCOMPARE(s.text(C::Stop, 2), QString());
    QCOMPARE(s.text(C::StopName, 2), QString());
    QCOMPARE(changesSoFar(), before);

    // Enter on the empty stop cell searches over all stops.
    m_stops.offerForEmpty = "S2";
    // Passing an empty stop with the fourth argument set makes the fake search with an empty word,
    // and it offers S2.
    QCOMPARE(m_grid->commitCell(C::Stop, 2, QString(), true), EditOutcome::Kept);
    QCOMPARE(m_stops.words.last(), QString());
    QCOMPARE(storedLines(m_engine->voucherNo()).last(), QString("2 S2 08:30 0 0 0 0 0"));
}

// A new stop sets its route time over the 08:05 typed earlier; fare and tickets do not change, so
// the sums do not either.
void TestTripLines::stopChangeRewritesTheTime()
{
    m_grid->commitCell(C::Stop, 1, "S1");
    m_grid->commitCell(C::Price, 1, "900");
    m_grid->commitCell(C::Qnt, 1, "1");
    m_grid->commitCell(C::Time, 1, "0805");
    const QString sums = storedSums(m_engine->voucherNo());
    m_grid->commitCell(C::Stop, 1, "S3");
    QCOMPARE(storedLines(m_engine->voucherNo()), QStringList{"1 S3 09:10 900 1 900 0 900"});
    QCOMPARE(storedSums(m_engine->voucherNo()), sums);
}

// Typed times become HH:MM: three digits read as H:MM, one digit as a whole hour. 2599 is out of
// range, so the stop's 08:00 stays and the message names [25:99]. 12:345 also keeps 08:00, with no
// message. An emptied cell stores an empty time.
void TestTripLines::timesNormalise_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("930") << "930" << "09:30" << "";
    QTest::newRow("0930") << "0930" << "09:30" << "";
    QTest::newRow("09:30") << "09:30" << "09:30" << "";
    QTest::newRow("9") << "9" << "09:00" << "";
    QTest::newRow("2599") << "2599" << "08:00" << "[25:99]";
    QTest::newRow("12:345") << "12:345" << "08:00" << "";
    QTest::newRow("emptied") << "" << "" << "";
}

void TestTripLines::timesNormalise()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    m_grid->commitCell(C::Stop, 1, "S1");
    m_app->messages().clear();
    m_grid->commitCell(C::Time, 1, typed);
    QCOMPARE(m_grid->store().text(C::Time, 1), stored);
    // Field 2 of a stored line is its time.
    QCOMPARE(storedLines(m_engine->voucherNo()).first().section(' ', 2, 2), stored);
    if (message.isEmpty())
        QCOMPARE(m_app->messages().count(), 0);
    else
        QVERIFY(m_app->messages().last().text.startsWith(message + "는 시간형식이 아닙니다."));
}

// The triggers abort an update to a fare of 666, an insert of stop S3 and an update to stop S2, so
// each kind of write can be refused in turn.
void TestTripLines::refusedWritesPutTheRowBack()
{
    GridStore& s = m_grid->store();
    app().conn()->execScript(
        "CREATE TRIGGER no666 BEFORE UPDATE ON sale_d WHEN NEW.price = 666"
        " BEGIN SELECT RAISE(ABORT, 'refused'); END;"
        "CREATE TRIGGER nos3 BEFORE INSERT ON sale_d WHEN NEW.stcode = 'S3'"
        " BEGIN SELECT RAISE(ABORT, 'refused'); END;"
        "CREATE TRIGGER nos9 BEFORE UPDATE ON sale_d WHEN NEW.stcode = 'S2'"
        " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // A refused insert of the first line: the header stays, the row is empty.
    m_app->messages().clear();
    // The header is saved before the line insert, so after the refusal the voucher exists with no
    // lines and zero sums.
    QCOMPARE(m_grid->commitCell(C::Stop, 1, "S3"), EditOutcome::Refused);
    QVERIFY(m_engine->voucherNo() > 0);
    QCOMPARE(m_app->messages().count(), 1);   // one failure, one box
    QVERIFY(m_app->messages().last().text.contains("refused"));
    QCOMPARE(s.text(C::Stop, 1), QString());
    QCOMPARE(s.text(C::StopName, 1), QString());
    QCOMPARE(s.maxRows(), 1);
    QCOMPARE(storedLines(m_engine->voucherNo()), QStringList());
    QCOMPARE(storedSums(m_engine->voucherNo()), QString("0|0|0|0"));

    m_grid->commitCell(C::Stop, 1, "S1");
    m_grid->commitCell(C::Price, 1, "1000");
    m_grid->commitCell(C::Qnt, 1, "2");
    m_app->messages().clear();
    // A refused update: the data layer's box, the fare and amount back.
    QCOMPARE(m_grid->commitCell(C::Price, 1, "666"), EditOutcome::Refused);
    QCOMPARE(m_app->messages().count(), 1);
    QVERIFY(m_app->messages().last().text.startsWith("Error "));
    QCOMPARE(s.text(C::Price, 1), QString("1000"));
    QCOMPARE(s.text(C::Amount, 1), QString("2000"));
    QCOMPARE(m_strip.text(6, 1), QString("2000"));
    QCOMPARE(gridLines(), storedLines(m_engine->voucherNo()));
    QCOMPARE(storedSums(m_engine->voucherNo()), lineSums(m_engine->voucherNo()));

    // A refused stop change: code, name and time come back.
    QCOMPARE(m_grid->commitCell(C::Stop, 1, "S2"), EditOutcome::Refused);
    QCOMPARE(s.text(C::Stop, 1), QString("S1"));
    QCOMPARE(s.text(C::StopName, 1), QString("터미널"));
    QCOMPARE(s.text(C::Time, 1), QString("08:00"));
    QCOMPARE(gridLines(), storedLines(m_engine->voucherNo()));
}

// The header is missing its driver, so the first stop is refused before anything is written and no
// voucher number is taken.
void TestTripLines::missingHeaderKeysSaveNothing()
{
    m_header.driver.clear();   // the driver box was typed into after the row came
    const int before = changesSoFar();
    QCOMPARE(m_grid->commitCell(C::Stop, 1, "S1"), EditOutcome::Refused);
    QCOMPARE(m_app->messages().last().text,
             QString("코스노선, 차량번호, 기사코드중 입력되지 않은 자료가 있습니다."));
    QCOMPARE(m_grid->store().text(C::Stop, 1), QString());
    QCOMPARE(m_engine->voucherNo(), 0L);
    QCOMPARE(changesSoFar(), before);
}

// Covers deleting with no saved line, on the entry row, answered No and answered Yes, down to an
// empty voucher.
void TestTripLines::lineDeleteAsksAndLeavesOneEntryRow()
{
    GridStore& s = m_grid->store();
    // Nothing saved yet: only the message.
    s.setActiveCell(1, 1);
    m_engine->deleteActiveLine();
    QCOMPARE(m_app->messages().last().text, QString("삭제할 행을 먼저 선택하세요."));

    for (int i = 1; i <= 3; ++i) {
        m_grid->commitCell(C::Stop, i, QString("S%1").arg(i));
        m_grid->commitCell(C::Price, i, "1000");
        m_grid->commitCell(C::Qnt, i, QString::number(i));
    }
    // Three lines at 1000 with 1, 2 and 3 tickets: 6 tickets and 6000.
    QCOMPARE(storedSums(m_engine->voucherNo()), QString("6|6000|0|6000"));
    s.setActiveCell(1, 4);   // the entry row
    m_engine->deleteActiveLine();
    QCOMPARE(m_app->messages().last().text, QString("삭제할 행을 먼저 선택하세요."));

    s.setActiveCell(1, 2);
    // The queued No answers the confirmation; the question is checked, and all three lines are
    // still stored.
    m_app->messages().queueAnswer(MsgNo);
    m_engine->deleteActiveLine();
    const MessageRequest q = m_app->messages().last();
    QCOMPARE(q.text, QString("선택된 내역을 삭제하시겠습니까?"));
    QCOMPARE(q.title, QString("전표내역 삭제"));
    QCOMPARE(q.defaultButton, 1);   // No
    QCOMPARE(storedLines(m_engine->voucherNo()).size(), 3);
    QCOMPARE(s.settings().operationMode, 0);

    m_app->messages().queueAnswer(MsgYes);
    m_engine->deleteActiveLine();
    QCOMPARE(storedLines(m_engine->voucherNo()),
             (QStringList{"1 S1 08:00 1000 1 1000 0 1000", "3 S3 09:10 1000 3 3000 0 3000"}));
    QCOMPARE(storedSums(m_engine->voucherNo()), QString("4|4000|0|4000"));
    QCOMPARE(s.maxRows(), 3);
    QCOMPARE(m_engine->GetRowSeq(3), 0L);
    QCOMPARE(m_strip.text(8, 1), QString("4000"));

    // The highest line deleted: its number is handed out again.
    s.setActiveCell(1, 2);
    m_app->messages().queueAnswer(MsgYes);
    m_engine->deleteActiveLine();
    m_grid->commitCell(C::Stop, 2, "S2");
    QCOMPARE(s.text(C::Seq, 2), QString("2"));
    // Deleting rows 2 and then 1 leaves only the entry row, and every strip sum shows 0.
    for (int r : {2, 1}) {
        s.setActiveCell(1, r);
        m_app->messages().queueAnswer(MsgYes);
        m_engine->deleteActiveLine();
    }
    QCOMPARE(s.maxRows(), 1);
    QCOMPARE(storedSums(m_engine->voucherNo()), QString("0|0|0|0"));
    QCOMPARE(m_strip.text(8, 1), QString("0"));
    QCOMPARE(m_strip.text(5, 1), QString("0"));
}

// Shows that loading the lines writes nothing, and that a line whose stop has no name is still
// shown and counted.
void TestTripLines::displayWritesNothingAndShowsEveryLine()
{
    m_grid->commitCell(C::Stop, 1, "S1");
    m_grid->commitCell(C::Qnt, 1, "2");
    m_grid->commitCell(C::Stop, 2, "S2");
    // A line whose stop is gone from the stop table still shows and counts.
    app().conn()->exec("UPDATE sale_d SET stcode = 'GONE', price = 500, qnt = 2, subtot = 1000, total = 1000 WHERE seq = 2");
    TripVoucherData::RecalcMasterSum(m_engine->voucherNo());
    const int before = changesSoFar();
    m_engine->DispDetail(false);
    QCOMPARE(changesSoFar(), before);
    GridStore& s = m_grid->store();
    QCOMPARE(s.maxRows(), 3);
    QCOMPARE(s.text(C::Stop, 2), QString("GONE"));
    QCOMPARE(s.text(C::StopName, 2), QString());
    QCOMPARE(gridLines(), storedLines(m_engine->voucherNo()));
    QCOMPARE(m_strip.text(6, 1), QString("1000"));
    // After loading, the active row is the entry row below the two lines.
    QCOMPARE(s.activeRow(), 3);
}

// Each UpdateMaster call changes only its own sale_m column; writer and sumtotal keep their
// earlier values.
void TestTripLines::headerFieldsWriteTheirOwnColumns()
{
    m_grid->commitCell(C::Stop, 1, "S1");
    const long sno = m_engine->voucherNo();
    using H = TripVoucherData::HeaderField;
    QCOMPARE(TripVoucherData::UpdateMaster(sno, H::DealDate, "2026-12-01"), LineWrite::Done);
    QCOMPARE(TripVoucherData::UpdateMaster(sno, H::Route, 2), LineWrite::Done);
    QCOMPARE(TripVoucherData::UpdateMaster(sno, H::Distance, 30.25), LineWrite::Done);
    QCOMPARE(TripVoucherData::UpdateMaster(sno, H::Car, "C2"), LineWrite::Done);
    QCOMPARE(TripVoucherData::UpdateMaster(sno, H::Driver, "D2"), LineWrite::Done);
    QCOMPARE(row(QString("SELECT dealdate, csno, totkm, cacode, dvcode, writer, sumtotal FROM sale_m WHERE sno = %1")
                     .arg(sno)),
             QString("2026-12-01|2|30.25|C2|D2|01|0"));
}

// Stop S9 appears twice on route 1; the lookup returns the time at the lower seq (0, 06:40), not
// the earlier-inserted seq 9. Route 2 has no S9, so it returns false.
void TestTripLines::courseStopTimeIsTheFirstByLineOrder()
{
    app().conn()->exec("INSERT INTO course_d (mno, seq, stcode, stime) VALUES (1, 9, 'S9', '18:00')");
    app().conn()->exec("INSERT INTO course_d (mno, seq, stcode, stime) VALUES (1, 0, 'S9', '06:40')");
    QString t;
    QVERIFY(TripVoucherData::GetCourseStopTime(1, "S9", t));
    QCOMPARE(t, QString("06:40"));
    QVERIFY(!TripVoucherData::GetCourseStopTime(2, "S9", t));
    QVERIFY(TripVoucherData::GetCourseStopTime(1, "s2", t));   // codes ignore letter case
    QCOMPARE(t, QString("08:30"));
}

// A fixed seed makes every run repeat the same edits. Rows are drawn from 1 to maxRows, so the
// entry row gets edits too.
void TestTripLines::randomEditsKeepSumsAndGridEqualToTheDatabase()
{
    // Random sequences of inserts, changes, deletes and writes the database
    // refuses (a fare of 13 on insert or update): after every step the
    // header sums equal the lines and the grid equals the stored lines.
    app().conn()->execScript(
        "CREATE TRIGGER no13i BEFORE INSERT ON sale_d WHEN NEW.price = 13"
        " BEGIN SELECT RAISE(ABORT, 'refused'); END;"
        "CREATE TRIGGER no13u BEFORE UPDATE ON sale_d WHEN NEW.price = 13"
        " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    QRandomGenerator rng(20261214);
    GridStore& s = m_grid->store();
    // S9 and XX are not stops on the route, so some stop edits are refused.
    const QStringList stops{"S1", "S2", "S3", "S9", "XX"};
    const int prices[] = {0, 13, 500, 1000, 1250};
    for (int round = 0; round < 6; ++round) {
        newVoucher();
        for (int step = 0; step < 60; ++step) {
            const int rows = s.maxRows();
            const int r = 1 + int(rng.bounded(rows));
            const int kind = int(rng.bounded(6));
            // Deletes run only once a voucher exists; about one in four is answered No.
            if (kind == 0 && m_engine->voucherNo() != 0) {
                s.setActiveCell(1, r);
                m_app->messages().queueAnswer(rng.bounded(4) == 0 ? MsgNo : MsgYes);
                m_engine->deleteActiveLine();
            } else if (kind == 1) {
                m_grid->commitCell(C::Stop, r, stops[int(rng.bounded(stops.size()))]);
            } else if (kind == 2) {
                m_grid->commitCell(C::Price, r, QString::number(prices[rng.bounded(5)]));
            } else if (kind == 3) {
                // Tickets range from -2 to 9, so negative counts are tried too.
                m_grid->commitCell(C::Qnt, r, QString::number(int(rng.bounded(12)) - 2));
            } else if (kind == 4) {
                m_grid->commitCell(C::Cash, r, QString::number(int(rng.bounded(5)) * 700));
            } else {
                // Times run from 600 to 2399, which includes values such as 675 and 2450 that are
                // not valid times.
                m_grid->commitCell(C::Time, r, QString::number(600 + int(rng.bounded(1800))));
            }
            // Cleared at each step so that unanswered messages do not pile up between checks.
            m_app->messages().clear();
            if (m_engine->voucherNo() == 0)
                continue;
            QCOMPARE(storedSums(m_engine->voucherNo()), lineSums(m_engine->voucherNo()));
            QCOMPARE(gridLines(), storedLines(m_engine->voucherNo()));
            // The last row is always the unsaved entry row, and the row above it, if any, is a
            // stored line.
            QCOMPARE(m_engine->GetRowSeq(s.maxRows()), 0L);   // one entry row, at the end
            QVERIFY(s.maxRows() < 2 || m_engine->GetRowSeq(s.maxRows() - 1) != 0);
            // Recalculated before the strip's total is compared with the stored total.
            s.recalc();
            QCOMPARE(m_strip.text(8, 1), storedSums(m_engine->voucherNo()).section('|', 3, 3));
        }
    }
}

// Another connection changes the voucher just before this computer's header update, and the sums
// must still equal the lines.
void TestTripLines::anotherComputerBetweenLineAndSumsCannotMakeThemDrift()
{
    m_grid->commitCell(C::Stop, 1, "S1");
    const long sno = m_engine->voucherNo();
    // The other computer adds a line and sets the sums from the lines, just
    // before this computer's header statement.
    OtherComputer other(m_app->mainDbPath());
    // Builds the other computer's write: a line of 100 × 5 = 500 at the given seq, then the sums
    // reset from all the lines.
    auto addLine = [sno](int seq) {
        return [sno, seq](Connection& c) {
            c.exec(QString("INSERT INTO sale_d (mno, seq, stcode, price, qnt, subtot, total)"
                           " VALUES (%1, %2, 'S2', 100, 5, 500, 500)").arg(sno).arg(seq));
            c.exec(QString("UPDATE sale_m SET sumqnt = (SELECT SUM(qnt) FROM sale_d WHERE mno = %1),"
                           " sumsubtot = (SELECT SUM(subtot) FROM sale_d WHERE mno = %1),"
                           " sumtotal = (SELECT SUM(total) FROM sale_d WHERE mno = %1) WHERE sno = %1").arg(sno));
        };
    };
    // The hook runs when this connection is about to send a statement starting with UPDATE sale_m.
    other.before("UPDATE sale_m", addLine(10));
    m_grid->commitCell(C::Qnt, 1, "2");   // an update, then the sums
    QVERIFY(other.allRan());
    QCOMPARE(storedSums(sno), lineSums(sno));
    // The other computer's line shows at once, above the entry row.
    QCOMPARE(gridLines(), storedLines(sno));
    other.before("UPDATE sale_m", addLine(11));
    m_grid->commitCell(C::Stop, m_grid->store().maxRows(), "S2");   // an insert, then the sums
    QVERIFY(other.allRan());
    QCOMPARE(other.failed, 0);
    QCOMPARE(storedSums(sno), lineSums(sno));
    // This computer held the database: the other one was told to wait.
    QCOMPARE(other.busy, 2);
    QCOMPARE(gridLines(), storedLines(sno));
}

// A trigger refuses sums with 7 tickets, and the line change behind those sums is undone with
// them.
void TestTripLines::refusedSumsKeepNothingOfTheLine()
{
    m_grid->commitCell(C::Stop, 1, "S1");
    m_grid->commitCell(C::Price, 1, "1000");
    const long sno = m_engine->voucherNo();
    app().conn()->exec("CREATE TRIGGER nosum7 BEFORE UPDATE ON sale_m WHEN NEW.sumqnt = 7"
                       " BEGIN SELECT RAISE(ABORT, 'sums refused'); END");
    m_app->messages().clear();
    QCOMPARE(m_grid->commitCell(C::Qnt, 1, "7"), EditOutcome::Refused);
    QVERIFY(m_app->messages().last().text.contains("sums refused"));
    // The 7 tickets are not kept: the line still shows fare 1000 with 0 tickets and amount 0.
    QCOMPARE(storedLines(sno), QStringList{"1 S1 08:00 1000 0 0 0 0"});
    QCOMPARE(storedSums(sno), lineSums(sno));
    QCOMPARE(gridLines(), storedLines(sno));
    // The same for a new line: neither it nor its sums.
    m_grid->commitCell(C::Qnt, 2, "7");
    QCOMPARE(storedLines(sno).size(), 1);
    QCOMPARE(m_grid->store().text(C::Qnt, 2), QString());
    QCOMPARE(storedSums(sno), lineSums(sno));
}

// Another computer raises the stored fare to 1200. Tickets of 3 are then stored as 1200 × 3 =
// 3600, not the screen's 1000 × 3, and the grid takes the stored values.
void TestTripLines::staleFareOnScreenNeverStoresAWrongAmount()
{
    m_grid->commitCell(C::Stop, 1, "S1");
    m_grid->commitCell(C::Price, 1, "1000");
    m_grid->commitCell(C::Qnt, 1, "1");
    const long sno = m_engine->voucherNo();
    OtherComputer other(m_app->mainDbPath());
    other.conn().exec(QString("UPDATE sale_d SET price = 1200, subtot = 1200, total = 1200 WHERE mno = %1").arg(sno));
    // This screen still shows 1000; the tickets change.
    QCOMPARE(m_grid->commitCell(C::Qnt, 1, "3"), EditOutcome::Kept);
    QCOMPARE(storedLines(sno), QStringList{"1 S1 08:00 1200 3 3600 0 3600"});
    QCOMPARE(gridLines(), storedLines(sno));
    QCOMPARE(storedSums(sno), lineSums(sno));
    QCOMPARE(m_strip.text(8, 1), QString("3600"));
}

// Each entry is column=value, or row:column=value for a row other than 1. Every case ends by going
// past 999,999,999,999: 999999999999 × 99, -2 × 999999999999, a total of 999999999999 plus 1 cash,
// or two lines whose totals add up to 999999999999 + 1.
void TestTripLines::amountsBeyondTheirColumnAreRefused_data()
{
    // Cells typed in turn into the first line; the last one is refused.
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("fare, then tickets") << QStringList{"1=S1", "4=999999999999", "5=99"};
    QTest::newRow("tickets, then fare") << QStringList{"1=S1", "5=99", "4=999999999999"};
    QTest::newRow("negative") << QStringList{"1=S1", "5=-2", "4=999999999999"};
    QTest::newRow("cash over the total") << QStringList{"1=S1", "4=999999999999", "5=1", "7=1"};
    QTest::newRow("sums over the lines")
        << QStringList{"1=S1", "4=999999999999", "5=1", "2:1=S2", "2:4=1", "2:5=1"};
}

// before is taken ahead of each commit, so it ends up holding the lines as they were before the
// last, refused cell. Messages are cleared each time, so only that cell's message is counted.
void TestTripLines::amountsBeyondTheirColumnAreRefused()
{
    QFETCH(QStringList, cells);
    GridStore& s = m_grid->store();
    EditOutcome outcome = EditOutcome::Kept;
    QStringList before;
    int row = 1;
    for (const QString& cell : cells) {
        row = cell.contains(':') ? cell.section(':', 0, 0).toInt() : 1;
        const int col = cell.section(':', -1).section('=', 0, 0).toInt();
        if (m_engine->voucherNo())
            before = storedLines(m_engine->voucherNo());
        m_app->messages().clear();
        outcome = m_grid->commitCell(col, row, cell.section('=', 1));
    }
    QCOMPARE(outcome, EditOutcome::Refused);
    QCOMPARE(m_app->messages().count(), 1);
    QVERIFY(m_app->messages().last().text.contains("999,999,999,999"));
    QCOMPARE(storedLines(m_engine->voucherNo()), before);
    QCOMPARE(gridLines(), storedLines(m_engine->voucherNo()));
    QCOMPARE(storedSums(m_engine->voucherNo()), lineSums(m_engine->voucherNo()));
    QCOMPARE(m_engine->GetRowSeq(s.maxRows()), 0L);
}

// QTEST_MAIN supplies main, and the .moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestTripLines)
#include "test_triplines.moc"
