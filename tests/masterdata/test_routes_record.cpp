/*
 * Tests RouteRecord and RouteStopRows on a bare GridStore, with no window. init opens the main
 * database, sets user 01 as the writer, collects transient notices, and stores three stations,
 * routes 1 to 3 with route 2 closed, and route 1's stops at seq 1, 2 and 5. type() mimics the
 * grid's edit: it writes the new text and then calls cellEdited with the old text and whether the
 * text changed. lookup() builds a StopLookup that records each text it is asked about and answers
 * a fixed code and name. DispRec loads a stored route into a header and the rows, SaveRec writes
 * the header and the rows according to their states, and deleteRow asks before taking a row out;
 * the tests check the messages, row states, seqs and stored rows after each step.
 */
#include "support/TestApp.h"

#include "core/db/DataAccess.h"
#include "gridservices/GridNotice.h"
#include "masterdata/routes/RouteRecord.h"
#include "masterdata/routes/RouteStopRows.h"
#include "platform/grid/GridStore.h"

#include <QTest>

// A route's header and stop rows without a window: the display code, the
// proposed route number, row states, seq numbering, the immediate delete of a
// stored stop, the duplicate question and failed writes.
class TestRoutesRecord : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<TestApp>();
        QVERIFY(m_app->openMainDb());
        // The stored writer is taken from this user code.
        app().gUserCode = QStringLiteral("01");
        // Notices are collected into m_notices instead of being shown.
        setTransientNoticeHandler([this](const QString& t, int) { m_notices << t; });
        Connection& c = *app().conn();
        c.exec("INSERT INTO station (code, stname) VALUES ('01', '시청'), ('02', '역전'), "
               "('03', '터미널')");
        // Route 1 (course 5, route 3) with stored seq 1, 2 and 5.
        c.exec("INSERT INTO course_m (sn, code1, code2, code3, csname, hidden) VALUES "
               "(1, 5, 3, '05-3', '순환', 0), (2, 5, 9, '05-9', '폐선', 1), "
               "(3, 7, 1, '07-1', '직행', 0)");
        // Seq 5 after 2 leaves a gap, so new rows have to follow the largest seq, not the row
        // count.
        c.exec("INSERT INTO course_d (mno, seq, stcode, stime) VALUES (1, 1, '01', '08:00'), "
               "(1, 2, '02', '08:30'), (1, 5, '03', '09:00')");
        m_grid = std::make_unique<GridStore>();
        m_rows = std::make_unique<RouteStopRows>(*m_grid);
        // After design and clear, the grid holds one blank entry row, which the tests type into as
        // row 1.
        m_rows->design();
        m_rows->clear();
    }
    void cleanup()
    {
        // The handler captures this, so it is removed before the objects it reaches are destroyed.
        setTransientNoticeHandler(nullptr);
        m_rows.reset();
        m_grid.reset();
        m_app.reset();
        m_notices.clear();
        m_looked.clear();
    }

    void displayCode_data();
    void displayCode();
    void proposalCountsOpenRoutesOnly();
    void editStatesAndBlankRow();
    void refusedEditsPutTheOldTextBack();
    void enterOnEmptyStopCellLooksOverAllStops();
    void newRowsFollowTheLargestSeqAndEditsUpdateBySeq();
    void newRouteStoresHeaderAndStops();
    void duplicateQuestion();
    void failedStopRowFailsTheSaveAndIsWrittenAgain();
    void rowWithoutStopIsFound();
    void deleteRow();

private:
    RouteStopRows::StopLookup lookup(const QString& code, const QString& name)
    {
        // An empty code makes the lookup return false, meaning nothing was chosen; each call
        // appends the searched text to m_looked, so the tests can see whether the lookup ran and
        // with what.
        return [this, code, name](const QString& text, QString& c, QString& n) {
            m_looked << text;
            c = code;
            n = name;
            return !code.isEmpty();
        };
    }
    // Types into a cell as the grid's edit does, then ends the edit.
    RouteStopRows::EditOutcome type(int col, int row, const QString& text,
                                    const RouteStopRows::StopLookup& find = {})
    {
        const QString old = m_grid->text(col, row);
        m_grid->setText(col, row, text);
        // old != text is the changed flag, and false means no Enter, so a cell typed back to its
        // own text ends as Ignored.
        return m_rows->cellEdited(col, row, old, old != text, false, find);
    }
    QStringList storedStops(long mno)
    {
        QStringList out;
        // One string per stored stop in seq order; an empty time leaves a trailing colon.
        const QueryResult r = app().conn()->query(
            "SELECT seq, stcode, stime FROM course_d WHERE mno = ? ORDER BY seq", {qlonglong(mno)});
        for (int i = 0; i < r.rowCount(); ++i)
            out << QStringLiteral("%1:%2:%3").arg(r.value(i, 0).toString(), r.value(i, 1).toString(),
                                                 r.value(i, 2).toString());
        return out;
    }
    RouteHeader header(const QString& course, const QString& route)
    {
        RouteHeader h;
        h.course = course;
        h.route = route;
        // Only the course and route vary between calls; the name and the 12.5 distance are fixed.
        h.name = QStringLiteral("새 노선");
        h.distance = 12.5;
        return h;
    }

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<GridStore> m_grid;
    std::unique_ptr<RouteStopRows> m_rows;
    QStringList m_notices;
    QStringList m_looked;
};

void TestRoutesRecord::displayCode_data()
{
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("code3");
    // The course is padded to two digits and the route printed as a number, so 5 and 007 give
    // 05-7, and a three-digit course such as 123 is kept whole.
    QTest::newRow("one digit") << "5" << "3" << "05-3";
    QTest::newRow("three digits") << "123" << "7" << "123-7";
    QTest::newRow("leading zeros typed") << "5" << "007" << "05-7";
    QTest::newRow("two-digit route") << "3" << "12" << "03-12";
}

void TestRoutesRecord::displayCode()
{
    QFETCH(QString, course);
    QFETCH(QString, route);
    QFETCH(QString, code3);
    // RouteNumber turns the typed text into a number first, which drops leading zeros before the
    // code is built.
    QCOMPARE(RouteDisplayCode(RouteNumber(course), RouteNumber(route)), code3);
}

void TestRoutesRecord::proposalCountsOpenRoutesOnly()
{
    // Course 5 has open route 3 and closed route 9, so the proposal is 4, one past the largest
    // open route; course 8 has none and gets 1.
    QCOMPARE(ProposeRouteNo(5), 4L);   // route 9 of course 5 is closed
    QCOMPARE(ProposeRouteNo(7), 2L);
    QCOMPARE(ProposeRouteNo(8), 1L);
}

void TestRoutesRecord::editStatesAndBlankRow()
{
    RouteRecord rec;
    RouteHeader h;
    // DispRec loads sn 1 into m_nCode, m_sCode2, the header and the rows: three stops plus the
    // blank row 4 in state I, with row 3 carrying stored seq 5.
    QVERIFY(rec.DispRec(1, h, *m_rows));
    QCOMPARE(rec.m_nCode, 1L);
    QCOMPARE(rec.m_sCode2, QString("05-3"));
    QCOMPARE(h.course, QString("5"));
    QCOMPARE(m_rows->stopCount(), 3);
    QCOMPARE(m_grid->maxRows(), 4);
    QCOMPARE(m_rows->state(4), QString("I"));
    QCOMPARE(m_rows->seq(3), 5L);

    // A stored row edited becomes "E"; an edit that changes nothing is ignored.
    QCOMPARE(type(RouteStopRows::Time, 2, "0845"), RouteStopRows::EditOutcome::Accepted);
    QCOMPARE(m_rows->text(RouteStopRows::Time, 2), QString("08:45"));
    QCOMPARE(m_rows->state(2), QString("E"));
    QCOMPARE(type(RouteStopRows::Time, 1, "08:00"), RouteStopRows::EditOutcome::Ignored);
    QCOMPARE(m_rows->state(1), QString());

    // The blank row's first entry keeps it "I" and adds a new blank row.
    QCOMPARE(type(RouteStopRows::Code, 4, "터", lookup("03", QStringLiteral("터미널") + QChar(0) + "x")),
             RouteStopRows::EditOutcome::Accepted);
    QCOMPARE(m_rows->text(RouteStopRows::Name, 4), QString("터미널"));
    QCOMPARE(m_rows->state(4), QString("I"));
    QCOMPARE(m_grid->maxRows(), 5);
    QCOMPARE(m_rows->state(5), QString("I"));
    // An emptied time is accepted as empty.
    QCOMPARE(type(RouteStopRows::Time, 1, ""), RouteStopRows::EditOutcome::Accepted);
    QCOMPARE(m_rows->state(1), QString("E"));
}

void TestRoutesRecord::refusedEditsPutTheOldTextBack()
{
    RouteRecord rec;
    RouteHeader h;
    QVERIFY(rec.DispRec(1, h, *m_rows));
    // Clearing a stored stop's code: the lookup chooses nothing.
    QCOMPARE(type(RouteStopRows::Code, 1, "", lookup("", "")), RouteStopRows::EditOutcome::Refused);
    QCOMPARE(m_looked, QStringList{""});
    QCOMPARE(m_rows->text(RouteStopRows::Code, 1), QString("01"));
    QCOMPARE(m_rows->state(1), QString());
    // An invalid time.
    QCOMPARE(type(RouteStopRows::Time, 2, "2599"), RouteStopRows::EditOutcome::Refused);
    QCOMPARE(m_rows->text(RouteStopRows::Time, 2), QString("08:30"));
    QCOMPARE(m_rows->state(2), QString());
    QCOMPARE(m_grid->maxRows(), 4);
}

void TestRoutesRecord::enterOnEmptyStopCellLooksOverAllStops()
{
    const int row = m_grid->maxRows();
    // The cell is unchanged and there is no Enter, so nothing happens and the lookup is never
    // called.
    QCOMPARE(m_rows->cellEdited(RouteStopRows::Code, row, "", false, false, lookup("01", "시청")),
             RouteStopRows::EditOutcome::Ignored);
    QVERIFY(m_looked.isEmpty());
    // Enter on the same empty cell runs the lookup with an empty text, takes its answer, and adds
    // a new blank row.
    QCOMPARE(m_rows->cellEdited(RouteStopRows::Code, row, "", false, true, lookup("01", "시청")),
             RouteStopRows::EditOutcome::Accepted);
    QCOMPARE(m_looked, QStringList{""});
    QCOMPARE(m_rows->text(RouteStopRows::Code, row), QString("01"));
    QCOMPARE(m_grid->maxRows(), row + 1);
}

void TestRoutesRecord::newRowsFollowTheLargestSeqAndEditsUpdateBySeq()
{
    RouteRecord rec;
    rec.mode = 2;
    RouteHeader h;
    QVERIFY(rec.DispRec(1, h, *m_rows));
    // Rows 4 and 5 are new stops, and row 3, seq 5, gets a new time.
    type(RouteStopRows::Code, 4, "역", lookup("02", "역전"));
    type(RouteStopRows::Time, 4, "930");
    type(RouteStopRows::Code, 5, "시", lookup("01", "시청"));
    type(RouteStopRows::Time, 3, "1425");
    // A name containing quotes must be stored exactly as given.
    h.name = QStringLiteral("순환 '2'");
    QVERIFY(rec.SaveRec(h, *m_rows));
    // New rows take seqs 6 and 7 after 5, row 3 is updated through seq 5, and seqs 1 and 2 keep
    // their rows.
    QCOMPARE(storedStops(1), (QStringList{"1:01:08:00", "2:02:08:30", "5:03:14:25", "6:02:09:30",
                                          "7:01:"}));
    for (int row = 1; row <= m_rows->stopCount(); ++row)
        QCOMPARE(m_rows->state(row), QString());
    QCOMPARE(GetSQLValue("SELECT csname FROM course_m WHERE sn = 1").toString(), h.name);
    // Saving in edit mode keeps the stored display code.
    QCOMPARE(GetSQLValue("SELECT code3 FROM course_m WHERE sn = 1").toString(), QString("05-3"));
}

void TestRoutesRecord::newRouteStoresHeaderAndStops()
{
    RouteRecord rec;
    rec.mode = 1;
    type(RouteStopRows::Code, 1, "시", lookup("01", "시청"));
    // A time of 7 is stored as 07:00.
    type(RouteStopRows::Time, 1, "7");
    // Route 004 is stored as 4 and shown as 05-4.
    RouteHeader h = header("5", "004");
    h.hidden = true;
    QVERIFY(rec.SaveRec(h, *m_rows));
    QVERIFY(rec.m_nCode > 3);
    QCOMPARE(rec.m_sCode2, QString("05-4"));
    const QueryResult r = app().conn()->query(
        "SELECT writer, code1, code2, code3, totkm, regdate, hidden FROM course_m WHERE sn = ?",
        {qlonglong(rec.m_nCode)});
    QCOMPARE(r.value(0, 0).toString(), QString("01"));
    QCOMPARE(r.value(0, 1).toInt(), 5);
    QCOMPARE(r.value(0, 2).toInt(), 4);
    QCOMPARE(r.value(0, 3).toString(), QString("05-4"));
    QCOMPARE(r.value(0, 4).toDouble(), 12.5);
    QCOMPARE(r.value(0, 5).toString(), QString("2026-12-14"));
    QCOMPARE(r.value(0, 6).toInt(), 1);
    QCOMPARE(storedStops(rec.m_nCode), QStringList{"1:01:07:00"});
    // A new route that duplicates nothing is saved without a single message.
    QCOMPARE(m_app->messages().count(), 0);
}

void TestRoutesRecord::duplicateQuestion()
{
    // An open route 5-3 exists: No stores nothing, Yes a second route.
    type(RouteStopRows::Code, 1, "시", lookup("01", "시청"));
    RouteRecord rec;
    rec.mode = 1;
    // No answers the duplicate question, so SaveRec returns false and stores nothing.
    m_app->messages().queueAnswer(MsgNo);
    QVERIFY(!rec.SaveRec(header("5", "03"), *m_rows));
    // The question shows the route as typed, 03, while the check itself matched it against route
    // 3.
    QCOMPARE(m_app->messages().last().text,
             QString("『5 - 03』는 이미 존재하는 코스노선입니다.\r\n그래도, 저장 하시겠습니까?"));
    QCOMPARE(m_app->messages().last().defaultButton, 1);
    QCOMPARE(GetRecordCount("course_m"), 3L);
    m_app->messages().queueAnswer(MsgYes);
    // Yes stores a second route with course 5 and route 3.
    QVERIFY(rec.SaveRec(header("5", "3"), *m_rows));
    QCOMPARE(GetRecordCount("course_m", "code1 = 5 AND code2 = 3"), 2L);

    // A closed route's numbers and the edited route itself ask nothing.
    m_app->messages().clear();
    RouteRecord other;
    other.mode = 1;
    // The rows are cleared, so the new record saves a one-stop route of its own.
    m_rows->clear();
    type(RouteStopRows::Code, 1, "시", lookup("01", "시청"));
    QVERIFY(other.SaveRec(header("5", "9"), *m_rows));
    RouteRecord edit;
    edit.mode = 2;
    RouteHeader h;
    // Route 3 is loaded and saved unchanged, and its own numbers raise no question.
    QVERIFY(edit.DispRec(3, h, *m_rows));
    QVERIFY(edit.SaveRec(h, *m_rows));
    QCOMPARE(m_app->messages().count(), 0);
}

void TestRoutesRecord::failedStopRowFailsTheSaveAndIsWrittenAgain()
{
    // A stop row the database refuses: the save fails and says so, the row
    // keeps its state, the stored rows are not stored twice, and the header
    // of the new route is not inserted a second time on the next save.
    app().conn()->exec("CREATE TRIGGER refuse_02 BEFORE INSERT ON course_d WHEN NEW.stcode = '02'"
                       " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    RouteRecord rec;
    rec.mode = 1;
    type(RouteStopRows::Code, 1, "시", lookup("01", "시청"));
    type(RouteStopRows::Code, 2, "역", lookup("02", "역전"));
    type(RouteStopRows::Code, 3, "터", lookup("03", "터미널"));
    // The header gets its sn before the stop rows are written; row 2 fails while rows 1 and 3 are
    // stored.
    QVERIFY(!rec.SaveRec(header("8", "1"), *m_rows));
    const long sn = rec.m_nCode;
    QVERIFY(sn > 0);
    auto& shown = m_app->messages().shown();
    QCOMPARE(shown.size(), 2);
    // The database error comes first, then the save-failure message.
    QVERIFY(shown[0].text.startsWith("Error "));
    QCOMPARE(shown[1].text, QString("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
    QCOMPARE(m_rows->state(1), QString());
    QCOMPARE(m_rows->state(2), QString("I"));
    QCOMPARE(m_rows->state(3), QString());
    // Rows 1 and 3 are stored as seqs 1 and 3, and seq 2 stays unused.
    QCOMPARE(storedStops(sn), (QStringList{"1:01:", "3:03:"}));

    app().conn()->exec("DROP TRIGGER refuse_02");
    m_app->messages().clear();
    // The retry keeps m_nCode, so no second header is inserted, and only row 2, still in state I,
    // is written; it gets seq 4, one past 3.
    QVERIFY(rec.SaveRec(header("8", "1"), *m_rows));
    QCOMPARE(rec.m_nCode, sn);
    QCOMPARE(GetRecordCount("course_m", "code1 = 8"), 1L);
    QCOMPARE(storedStops(sn), (QStringList{"1:01:", "3:03:", "4:02:"}));
    QCOMPARE(m_app->messages().count(), 0);

    // An update that finds no row (deleted meanwhile) fails the same way.
    app().conn()->exec("DELETE FROM course_d WHERE mno = ? AND seq = 1", {qlonglong(sn)});
    type(RouteStopRows::Time, 1, "0600");
    QVERIFY(!rec.SaveRec(header("8", "1"), *m_rows));
    // An update that matches no row fails the save, and the row keeps E for the next attempt.
    QCOMPARE(m_rows->state(1), QString("E"));
}

void TestRoutesRecord::rowWithoutStopIsFound()
{
    // 0 means none was found; the fresh grid holds only the blank row, which is not counted.
    QCOMPARE(m_rows->firstRowWithoutStop(), 0);
    type(RouteStopRows::Code, 1, "시", lookup("01", "시청"));
    type(RouteStopRows::Time, 2, "0900");
    QCOMPARE(m_rows->stopCount(), 2);
    // Row 2 has a time but no stop, while the blank row 3 is left out.
    QCOMPARE(m_rows->firstRowWithoutStop(), 2);
}

void TestRoutesRecord::deleteRow()
{
    RouteRecord rec;
    rec.mode = 2;
    RouteHeader h;
    QVERIFY(rec.DispRec(1, h, *m_rows));
    auto& msgs = m_app->messages();

    // The trailing blank row needs no delete.
    QVERIFY(!m_rows->deleteRow(4));
    QCOMPARE(msgs.last().text, QString("마지막 줄은 빈줄이므로 삭제가 필요없습니다."));

    // No keeps the stop; Yes takes the row out, and the stored stop stays
    // until the route is saved.
    msgs.queueAnswer(MsgNo);
    QVERIFY(!m_rows->deleteRow(2));
    QCOMPARE(msgs.last().text, QString("선택된 [역전] 정류장을 정말로 삭제 하시겠습니까?"));
    // This question's default button index is 0, unlike the duplicate question's 1.
    QCOMPARE(msgs.last().defaultButton, 0);
    QCOMPARE(m_grid->maxRows(), 4);
    msgs.queueAnswer(MsgYes);
    QVERIFY(m_rows->deleteRow(2));
    QCOMPARE(m_grid->maxRows(), 3);
    // The rows move up, so row 2 now holds stop 03 and the blank row becomes row 3.
    QCOMPARE(m_rows->text(RouteStopRows::Code, 2), QString("03"));
    QCOMPARE(m_rows->state(3), QString("I"));
    QCOMPARE(storedStops(1).size(), 3);

    // Showing the route again (the dialog closed without saving) forgets
    // the delete: the stop is still there.
    QVERIFY(rec.DispRec(1, h, *m_rows));
    QCOMPARE(m_grid->maxRows(), 4);
    QCOMPARE(storedStops(1).size(), 3);

    // An unsaved row touches no table; a save deletes the stored stop taken
    // out, by its seq, also when another computer deleted it meanwhile.
    msgs.queueAnswer(MsgYes);
    // Seq 2 is taken out, a new stop is typed into row 3 and taken out again, and then seq 5 is
    // taken out, leaving only seqs 2 and 5 pending.
    QVERIFY(m_rows->deleteRow(2));
    type(RouteStopRows::Code, 3, "역", lookup("02", "역전"));
    msgs.queueAnswer(MsgYes);
    QVERIFY(m_rows->deleteRow(3));
    QCOMPARE(m_grid->maxRows(), 3);
    msgs.queueAnswer(MsgYes);
    QVERIFY(m_rows->deleteRow(2));
    // Seq 5 is deleted outside the record first; the save's delete of it then finds no row and
    // still succeeds without a message.
    app().conn()->exec("DELETE FROM course_d WHERE mno = 1 AND seq = 5");
    const int shown = msgs.count();
    QVERIFY(rec.SaveRec(h, *m_rows));
    QCOMPARE(storedStops(1), (QStringList{"1:01:08:00"}));
    QCOMPARE(msgs.count(), shown);
    // The save empties the list of pending deleted seqs.
    QVERIFY(m_rows->deletedSeqs().empty());
}

QTEST_MAIN(TestRoutesRecord)
#include "test_routes_record.moc"
