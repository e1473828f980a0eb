#include "support/TestApp.h"
#include "vouchers/TripFixture.h"

#include "app/db/DataAccess.h"
#include "gridservices/entrygrid/EntryGrid.h"
#include "platform/grid/GridView.h"
#include "vouchers/trip/TripLineEngine.h"

#include <QRandomGenerator>
#include <QTest>

using C = TripLineEngine::Col;

// The trip voucher's cell-by-cell saving without its window: a line grid,
// the header as a plain state, the stop search as a fake, and the database
// checked after every cell.
class TestTripLines : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstCellSavesHeaderThenLinesAndSumsFollow();
    void fareBeforeStopSavesALineShownWithoutStopName();
    void stopNotOnTheRouteOrNotChosenWritesNothing();
    void stopChangeRewritesTheTime();
    void timesNormalise_data();
    void timesNormalise();
    void refusedWritesPutTheRowBack();
    void missingHeaderKeysSaveNothing();
    void lineDeleteAsksAndLeavesOneEntryRow();
    void displayWritesNothingAndShowsEveryLine();
    void headerColumnsOutsideTheListAreNotWritten();
    void courseStopTimeIsTheFirstByLineOrder();
    void randomEditsKeepSumsAndGridEqualToTheDatabase();

private:
    QStringList gridLines() const;
    void newVoucher();

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<GridView> m_view;
    std::unique_ptr<EntryGrid> m_grid;
    std::unique_ptr<TripLineEngine> m_engine;
    GridStore m_strip;
    TripHeaderState m_header;
    FakeStopSearch m_stops;
};

void TestTripLines::init()
{
    m_app = std::make_unique<TestApp>();
    QVERIFY(m_app->openMainDb());
    addTripMasters();
    app().gUserCode = QStringLiteral("01");
    m_view = std::make_unique<GridView>();
    m_grid = std::make_unique<EntryGrid>(*m_view);
    m_header = TripHeaderState();
    m_stops = FakeStopSearch();
    m_engine = std::make_unique<TripLineEngine>(*m_grid, m_header);
    m_engine->designGrid();
    m_strip.setMaxRows(0);
    m_engine->setSumsStrip(m_strip);
    m_engine->setStopLookup([this](const QString& w, QString& code) { return m_stops(w, code); });
    newVoucher();
}

void TestTripLines::cleanup()
{
    m_engine.reset();
    m_grid.reset();
    m_view.reset();
    m_app.reset();
}

void TestTripLines::newVoucher()
{
    m_header.sno = 0;
    m_engine->clearLines();
    m_engine->CheckFirstRow();
}

// The saved lines of the grid as storedLines() writes them.
QStringList TestTripLines::gridLines() const
{
    GridStore& s = m_grid->store();
    s.recalc();
    QStringList out;
    for (int r = 1; r <= s.maxRows(); ++r) {
        if (m_engine->GetRowSeq(r) == 0)
            continue;
        QStringList parts{s.text(C::ColSeq, r), s.text(C::ColStop, r), s.text(C::ColTime, r)};
        for (int c : {C::ColPrice, C::ColQnt, C::ColAmount, C::ColCash, C::ColTotal})
            parts << QString::number(qint64(s.number(c, r)));
        out << parts.join(' ');
    }
    return out;
}

void TestTripLines::firstCellSavesHeaderThenLinesAndSumsFollow()
{
    GridStore& s = m_grid->store();
    QCOMPARE(s.maxRows(), 1);
    m_engine->CheckFirstRow();   // ready again: still one entry row
    QCOMPARE(s.maxRows(), 1);

    QCOMPARE(m_grid->commitCell(C::ColStop, 1, "s1"), EditOutcome::Kept);
    QVERIFY(m_header.sno > 0);
    QCOMPARE(row(QString("SELECT writer, dealdate, bigo, csno, cacode, dvcode, totkm, regdate FROM sale_m WHERE sno = %1")
                     .arg(m_header.sno)),
             QString("01|2026-12-14||1|C1|D1|12.5|2026-12-14"));
    QCOMPARE(storedLines(m_header.sno), QStringList{"1 S1 08:00 0 0 0 0 0"});
    QCOMPARE(s.text(C::ColStopName, 1), QString("터미널"));
    QCOMPARE(s.text(C::ColSeq, 1), QString("1"));
    QCOMPARE(s.maxRows(), 2);
    QCOMPARE(s.activeCol(), int(C::ColPrice));
    QCOMPARE(storedSums(m_header.sno), QString("0|0|0|0"));

    m_grid->commitCell(C::ColPrice, 1, "1000");
    QCOMPARE(storedSums(m_header.sno), QString("0|0|0|0"));
    m_grid->commitCell(C::ColQnt, 1, "3");
    QCOMPARE(storedLines(m_header.sno), QStringList{"1 S1 08:00 1000 3 3000 0 3000"});
    QCOMPARE(storedSums(m_header.sno), QString("3|3000|0|3000"));
    m_grid->commitCell(C::ColCash, 1, "500");
    QCOMPARE(storedLines(m_header.sno), QStringList{"1 S1 08:00 1000 3 3000 500 3500"});
    QCOMPARE(storedSums(m_header.sno), QString("3|3000|500|3500"));

    // A second line is inserted and added to the sums at once.
    m_grid->commitCell(C::ColStop, 2, "S2");
    m_grid->commitCell(C::ColPrice, 2, "1200");
    m_grid->commitCell(C::ColQnt, 2, "2");
    QCOMPARE(storedSums(m_header.sno), QString("5|5400|500|5900"));
    QCOMPARE(gridLines(), storedLines(m_header.sno));
    QCOMPARE(m_strip.text(5, 1), QString("5"));
    QCOMPARE(m_strip.text(8, 1), QString("5900"));
    QCOMPARE(m_strip.displayText(8, 1), QString("5,900"));

    // Leaving a cell unchanged writes nothing.
    const int before = changesSoFar();
    m_grid->commitCell(C::ColPrice, 2, "1200");
    m_grid->commitCell(C::ColStop, 1, "S1", true);
    QCOMPARE(changesSoFar(), before);
}

void TestTripLines::fareBeforeStopSavesALineShownWithoutStopName()
{
    GridStore& s = m_grid->store();
    m_grid->commitCell(C::ColPrice, 1, "1000");
    QVERIFY(m_header.sno > 0);
    // A line of zeros leaves the sums alone.
    QCOMPARE(storedLines(m_header.sno), QStringList{"1   1000 0 0 0 0"});
    QCOMPARE(storedSums(m_header.sno), QString("0|0|0|0"));
    m_grid->commitCell(C::ColQnt, 1, "2");
    QCOMPARE(storedSums(m_header.sno), QString("2|2000|0|2000"));

    // Shown again, the line without a stop is there, with an empty name.
    m_engine->DispDetail(false);
    QCOMPARE(s.maxRows(), 2);
    QCOMPARE(s.text(C::ColStop, 1), QString());
    QCOMPARE(s.text(C::ColStopName, 1), QString());
    QCOMPARE(m_strip.text(8, 1), QString("2000"));

    // Its stop chosen afterwards updates the same line.
    m_grid->commitCell(C::ColStop, 1, "S3");
    QCOMPARE(storedLines(m_header.sno), QStringList{"1 S3 09:10 1000 2 2000 0 2000"});
    QCOMPARE(s.maxRows(), 2);
}

void TestTripLines::stopNotOnTheRouteOrNotChosenWritesNothing()
{
    GridStore& s = m_grid->store();
    m_grid->commitCell(C::ColStop, 1, "S1");
    const int before = changesSoFar();
    m_app->messages().clear();

    QCOMPARE(m_grid->commitCell(C::ColStop, 1, "S9"), EditOutcome::Refused);
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, QString("해당 코스노선에 존재하지 않는 정류장입니다."));
    QCOMPARE(m_app->messages().last().icon, MsgIcon::Information);
    QCOMPARE(s.text(C::ColStop, 1), QString("S1"));
    QCOMPARE(s.text(C::ColStopName, 1), QString("터미널"));
    QCOMPARE(s.text(C::ColTime, 1), QString("08:00"));
    QCOMPARE(s.activeCol(), int(C::ColStop));

    // Nothing chosen (cancelled picker): old text back, no message.
    QCOMPARE(m_grid->commitCell(C::ColStop, 1, "nothing"), EditOutcome::Refused);
    QCOMPARE(s.text(C::ColStop, 1), QString("S1"));
    QCOMPARE(m_app->messages().count(), 1);

    // The same on the entry row: no line, the row stays empty.
    QCOMPARE(m_grid->commitCell(C::ColStop, 2, "S9"), EditOutcome::Refused);
    QCOMPARE(s.text(C::ColStop, 2), QString());
    QCOMPARE(s.text(C::ColStopName, 2), QString());
    QCOMPARE(changesSoFar(), before);

    // Enter on the empty stop cell searches over all stops.
    m_stops.offerForEmpty = "S2";
    QCOMPARE(m_grid->commitCell(C::ColStop, 2, QString(), true), EditOutcome::Kept);
    QCOMPARE(m_stops.words.last(), QString());
    QCOMPARE(storedLines(m_header.sno).last(), QString("2 S2 08:30 0 0 0 0 0"));
}

void TestTripLines::stopChangeRewritesTheTime()
{
    m_grid->commitCell(C::ColStop, 1, "S1");
    m_grid->commitCell(C::ColPrice, 1, "900");
    m_grid->commitCell(C::ColQnt, 1, "1");
    m_grid->commitCell(C::ColTime, 1, "0805");
    const QString sums = storedSums(m_header.sno);
    m_grid->commitCell(C::ColStop, 1, "S3");
    QCOMPARE(storedLines(m_header.sno), QStringList{"1 S3 09:10 900 1 900 0 900"});
    QCOMPARE(storedSums(m_header.sno), sums);
}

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
    m_grid->commitCell(C::ColStop, 1, "S1");
    m_app->messages().clear();
    m_grid->commitCell(C::ColTime, 1, typed);
    QCOMPARE(m_grid->store().text(C::ColTime, 1), stored);
    QCOMPARE(storedLines(m_header.sno).first().section(' ', 2, 2), stored);
    if (message.isEmpty())
        QCOMPARE(m_app->messages().count(), 0);
    else
        QVERIFY(m_app->messages().last().text.startsWith(message + "는 시간형식이 아닙니다."));
}

void TestTripLines::refusedWritesPutTheRowBack()
{
    GridStore& s = m_grid->store();
    app().conn()->execScript(
        "CREATE TRIGGER no666 BEFORE UPDATE ON sale_d WHEN NEW.price = 666"
        " BEGIN SELECT RAISE(ABORT, 'refused'); END;"
        "CREATE TRIGGER no777 BEFORE INSERT ON sale_d WHEN NEW.price = 777"
        " BEGIN SELECT RAISE(ABORT, 'refused'); END;"
        "CREATE TRIGGER nos9 BEFORE UPDATE ON sale_d WHEN NEW.stcode = 'S2'"
        " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // A refused insert of the first line: the header stays, the row is empty.
    QCOMPARE(m_grid->commitCell(C::ColPrice, 1, "777"), EditOutcome::Refused);
    QVERIFY(m_header.sno > 0);
    QCOMPARE(m_app->messages().last().text, QString("자료 저장중 Detail에서 오류가 발생했습니다."));
    QCOMPARE(s.text(C::ColPrice, 1), QString());
    QCOMPARE(s.maxRows(), 1);
    QCOMPARE(storedLines(m_header.sno), QStringList());
    QCOMPARE(storedSums(m_header.sno), QString("0|0|0|0"));

    m_grid->commitCell(C::ColStop, 1, "S1");
    m_grid->commitCell(C::ColPrice, 1, "1000");
    m_grid->commitCell(C::ColQnt, 1, "2");
    m_app->messages().clear();
    // A refused update: the data layer's box, the fare and amount back.
    QCOMPARE(m_grid->commitCell(C::ColPrice, 1, "666"), EditOutcome::Refused);
    QCOMPARE(m_app->messages().count(), 1);
    QVERIFY(m_app->messages().last().text.startsWith("Error "));
    QCOMPARE(s.text(C::ColPrice, 1), QString("1000"));
    QCOMPARE(s.text(C::ColAmount, 1), QString("2000"));
    QCOMPARE(m_strip.text(6, 1), QString("2000"));
    QCOMPARE(gridLines(), storedLines(m_header.sno));
    QCOMPARE(storedSums(m_header.sno), lineSums(m_header.sno));

    // A refused stop change: code, name and time come back.
    QCOMPARE(m_grid->commitCell(C::ColStop, 1, "S2"), EditOutcome::Refused);
    QCOMPARE(s.text(C::ColStop, 1), QString("S1"));
    QCOMPARE(s.text(C::ColStopName, 1), QString("터미널"));
    QCOMPARE(s.text(C::ColTime, 1), QString("08:00"));
    QCOMPARE(gridLines(), storedLines(m_header.sno));
}

void TestTripLines::missingHeaderKeysSaveNothing()
{
    m_header.driver.clear();   // the driver box was typed into after the row came
    const int before = changesSoFar();
    QCOMPARE(m_grid->commitCell(C::ColPrice, 1, "1000"), EditOutcome::Refused);
    QCOMPARE(m_app->messages().last().text,
             QString("코스노선, 차량번호, 기사코드중 입력되지 않은 자료가 있습니다."));
    QCOMPARE(m_grid->store().text(C::ColPrice, 1), QString());
    QCOMPARE(m_header.sno, 0L);
    QCOMPARE(changesSoFar(), before);
}

void TestTripLines::lineDeleteAsksAndLeavesOneEntryRow()
{
    GridStore& s = m_grid->store();
    // Nothing saved yet: only the message.
    s.setActiveCell(1, 1);
    m_engine->deleteActiveLine();
    QCOMPARE(m_app->messages().last().text, QString("삭제할 행을 먼저 선택하세요."));

    for (int i = 1; i <= 3; ++i) {
        m_grid->commitCell(C::ColStop, i, QString("S%1").arg(i));
        m_grid->commitCell(C::ColPrice, i, "1000");
        m_grid->commitCell(C::ColQnt, i, QString::number(i));
    }
    QCOMPARE(storedSums(m_header.sno), QString("6|6000|0|6000"));
    s.setActiveCell(1, 4);   // the entry row
    m_engine->deleteActiveLine();
    QCOMPARE(m_app->messages().last().text, QString("삭제할 행을 먼저 선택하세요."));

    s.setActiveCell(1, 2);
    m_app->messages().queueAnswer(MsgNo);
    m_engine->deleteActiveLine();
    const MessageRequest q = m_app->messages().last();
    QCOMPARE(q.text, QString("선택된 내역을 삭제하시겠습니까?"));
    QCOMPARE(q.title, QString("전표내역 삭제"));
    QCOMPARE(q.defaultButton, 1);   // No
    QCOMPARE(storedLines(m_header.sno).size(), 3);
    QCOMPARE(s.settings().operationMode, 0);

    m_app->messages().queueAnswer(MsgYes);
    m_engine->deleteActiveLine();
    QCOMPARE(storedLines(m_header.sno),
             (QStringList{"1 S1 08:00 1000 1 1000 0 1000", "3 S3 09:10 1000 3 3000 0 3000"}));
    QCOMPARE(storedSums(m_header.sno), QString("4|4000|0|4000"));
    QCOMPARE(s.maxRows(), 3);
    QCOMPARE(m_engine->GetRowSeq(3), 0L);
    QCOMPARE(m_strip.text(8, 1), QString("4000"));

    // The highest line deleted: its number is handed out again.
    s.setActiveCell(1, 2);
    m_app->messages().queueAnswer(MsgYes);
    m_engine->deleteActiveLine();
    m_grid->commitCell(C::ColStop, 2, "S2");
    QCOMPARE(s.text(C::ColSeq, 2), QString("2"));
    for (int r : {2, 1}) {
        s.setActiveCell(1, r);
        m_app->messages().queueAnswer(MsgYes);
        m_engine->deleteActiveLine();
    }
    QCOMPARE(s.maxRows(), 1);
    QCOMPARE(storedSums(m_header.sno), QString("0|0|0|0"));
    QCOMPARE(m_strip.text(8, 1), QString("0"));
    QCOMPARE(m_strip.text(5, 1), QString("0"));
}

void TestTripLines::displayWritesNothingAndShowsEveryLine()
{
    m_grid->commitCell(C::ColStop, 1, "S1");
    m_grid->commitCell(C::ColQnt, 1, "2");
    m_grid->commitCell(C::ColStop, 2, "S2");
    // A line whose stop is gone from the stop table still shows and counts.
    app().conn()->exec("UPDATE sale_d SET stcode = 'GONE', price = 500, qnt = 2, subtot = 1000, total = 1000 WHERE seq = 2");
    TripVoucherData::RecalcMasterSum(m_header.sno);
    const int before = changesSoFar();
    m_engine->DispDetail(false);
    QCOMPARE(changesSoFar(), before);
    GridStore& s = m_grid->store();
    QCOMPARE(s.maxRows(), 3);
    QCOMPARE(s.text(C::ColStop, 2), QString("GONE"));
    QCOMPARE(s.text(C::ColStopName, 2), QString());
    QCOMPARE(gridLines(), storedLines(m_header.sno));
    QCOMPARE(m_strip.text(6, 1), QString("1000"));
    QCOMPARE(s.activeRow(), 3);
}

void TestTripLines::headerColumnsOutsideTheListAreNotWritten()
{
    m_grid->commitCell(C::ColStop, 1, "S1");
    const long sno = m_header.sno;
    QVERIFY(!TripVoucherData::UpdateMaster(sno, "sumtotal", 99));
    QVERIFY(!TripVoucherData::UpdateMaster(sno, "writer = '02', dvcode", "x"));
    QCOMPARE(row(QString("SELECT writer, sumtotal FROM sale_m WHERE sno = %1").arg(sno)), QString("01|0"));
    QVERIFY(TripVoucherData::UpdateMaster(sno, "dealdate", "2026-12-01"));
    QVERIFY(TripVoucherData::UpdateMaster(sno, "csno", 2));
    QVERIFY(TripVoucherData::UpdateMaster(sno, "totkm", 30.25));
    QVERIFY(TripVoucherData::UpdateMaster(sno, "cacode", "C2"));
    QVERIFY(TripVoucherData::UpdateMaster(sno, "dvcode", "D2"));
    QCOMPARE(row(QString("SELECT dealdate, csno, totkm, cacode, dvcode FROM sale_m WHERE sno = %1").arg(sno)),
             QString("2026-12-01|2|30.25|C2|D2"));
}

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
    const QStringList stops{"S1", "S2", "S3", "S9", "XX"};
    const int prices[] = {0, 13, 500, 1000, 1250};
    for (int round = 0; round < 6; ++round) {
        newVoucher();
        for (int step = 0; step < 60; ++step) {
            const int rows = s.maxRows();
            const int r = 1 + int(rng.bounded(rows));
            const int kind = int(rng.bounded(6));
            if (kind == 0 && m_header.sno != 0) {
                s.setActiveCell(1, r);
                m_app->messages().queueAnswer(rng.bounded(4) == 0 ? MsgNo : MsgYes);
                m_engine->deleteActiveLine();
            } else if (kind == 1) {
                m_grid->commitCell(C::ColStop, r, stops[int(rng.bounded(stops.size()))]);
            } else if (kind == 2) {
                m_grid->commitCell(C::ColPrice, r, QString::number(prices[rng.bounded(5)]));
            } else if (kind == 3) {
                m_grid->commitCell(C::ColQnt, r, QString::number(int(rng.bounded(12)) - 2));
            } else if (kind == 4) {
                m_grid->commitCell(C::ColCash, r, QString::number(int(rng.bounded(5)) * 700));
            } else {
                m_grid->commitCell(C::ColTime, r, QString::number(600 + int(rng.bounded(1800))));
            }
            m_app->messages().clear();
            if (m_header.sno == 0)
                continue;
            QCOMPARE(storedSums(m_header.sno), lineSums(m_header.sno));
            QCOMPARE(gridLines(), storedLines(m_header.sno));
            QCOMPARE(m_engine->GetRowSeq(s.maxRows()), 0L);   // one entry row, at the end
            QVERIFY(s.maxRows() < 2 || m_engine->GetRowSeq(s.maxRows() - 1) != 0);
            s.recalc();
            QCOMPARE(m_strip.text(8, 1), storedSums(m_header.sno).section('|', 3, 3));
        }
    }
}

QTEST_MAIN(TestTripLines)
#include "test_triplines.moc"
