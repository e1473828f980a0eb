/*
 * Exercises the database access layer through Qt Test, with a fresh TestApp made in init and
 * dropped in cleanup, so no test sees another's connection, busy hook or queued answers. Message
 * boxes are recorded by t->messages() instead of being shown, which lets a test check a box's
 * text, title and icon and queue the answer to a question before the call that asks it. The lock
 * tests open a second Connection on the same file and hold a transaction there. The hook passed to
 * Connection::setBusyPause runs at each pause of the wait, where it watches the pointer and input
 * hold and ends the other transaction when the wait should succeed. The rest covers recordsets,
 * stored rows, StepRecords callbacks, code generators and the extra SQL functions that statements
 * call.
 */
#include "core/db/DataAccess.h"
#include "core/db/DatabaseCreator.h"
#include "core/UserPassword.h"
#include "platform/InputHold.h"
#include "platform/Launcher.h"
#include "platform/PasswordHash.h"
#include "platform/UserNotice.h"
#include "support/TestApp.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {
// Exact text of the box ExecSQL shows when a write fails because another connection holds the
// lock; the lock tests compare the whole text, so any change to the message must be made here too.
const QString busyWriteText = QStringLiteral(
    "다른 컴퓨터가 데이터베이스를 사용하고 있어 입력한 값을 저장하지 못했습니다.\r\n잠시 후 다시 입력하세요.");

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    // Keeps a reference to the caller's counter, so that counter must outlive this filter; once
    // installed, every event the widget receives passes through eventFilter first.
    PaintCounter(QWidget* w, int& count) : m_count(count) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++m_count;
        // Returning false passes the paint on to the widget, so counting never stops it from
        // drawing.
        return false;
    }

private:
    int& m_count;
};
}

// Qt Test runs init before and cleanup after each private slot, and each _data slot supplies the
// rows for the test of the same name.
class TestDataAccess : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> t;

    // Setup helper: a negative count from ExecSQL fails the test, with the statement as the
    // message; the QVERIFY2 failure returns from this helper only.
    void exec(const QString& sql) { QVERIFY2(ExecSQL(sql) >= 0, qPrintable(sql)); }

private slots:
    void init()
    {
        // Every test starts from a new TestApp whose main database is already open.
        t = std::make_unique<TestApp>();
        QVERIFY(t->openMainDb());
    }
    void cleanup()
    {
        // Clears the busy-pause hook before the app goes, because several tests install lambdas
        // that capture their locals by reference, and a hook left in place would call into the
        // stack of a test that has finished.
        Connection::setBusyPause({});
        t.reset();
    }

    void openFailsOnMissingOrForeignFileAndCreatesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        // An empty content means no file is written, so this row opens a path that does not exist.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a database") << QByteArray("this is plain text, not a database file at all");
    }
    void openFailsOnMissingOrForeignFileAndCreatesNothing()
    {
        QFETCH(QByteArray, content);
        // Closes the main database first, so the failed open is checked with no connection in
        // place.
        CloseDB();
        const QString file = t->path("DBS/other.db");
        if (!content.isEmpty())
            QVERIFY(writeFile(file, content));
        // Clearing the recorded boxes makes the count of one below belong to this open alone.
        t->messages().clear();
        QVERIFY(!OpenDB(file, QString()));
        QCOMPARE(t->messages().count(), 1);
        const MessageRequest box = t->messages().last();
        QVERIFY(box.text.startsWith("DB 연결 실패\r\n"));
        QVERIFY(box.text.contains(" : "));
        QCOMPARE(box.title, QString("오류"));
        QCOMPARE(box.icon, MsgIcon::Exclamation);
        // A failed open leaves the file system as it was: the missing file is not created, and the
        // written file stays.
        QCOMPARE(QFile::exists(file), !content.isEmpty());
        // After the failure no connection remains on the app.
        QVERIFY(app().conn() == nullptr);
    }

    void componentQuestionAnswers()
    {
        CloseDB();
        // Stub version string, which the question quotes back in its text.
        setComponentVersionSource([] { return QStringLiteral("1.5.0"); });
        // The recording launcher collects the addresses it is asked to open, so the test can check
        // them without opening anything.
        RecordingLauncher launcher;
        t->context().setLauncher(launcher);
        t->settings().save("Tessara", "Config", "MDAC_URL", "https://example.invalid/mdac");

        // Yes opens the configured web address, and the open still fails.
        t->messages().queueAnswer(MsgYes);
        QVERIFY(!OpenDB(t->mainDbPath(), QString()));
        QCOMPARE(launcher.opened, QStringList{"https://example.invalid/mdac"});
        const MessageRequest q = t->messages().last();
        QCOMPARE(q.title, QString("MDAC누락"));
        QCOMPARE(q.buttons, MsgButtons::YesNoCancel);
        QCOMPARE(q.icon, MsgIcon::Question);
        QVERIFY(q.text.contains("(현재Ver:1.5.0)\r\n"));

        // Only a web address is opened.
        t->settings().save("Tessara", "Config", "MDAC_URL", "file:///etc/passwd");
        t->messages().queueAnswer(MsgYes);
        QVERIFY(!OpenDB(t->mainDbPath(), QString()));
        // The list still holds one entry, because the non-web address was refused with a box that
        // names it.
        QCOMPARE(launcher.opened.size(), 1);
        QCOMPARE(t->messages().last().text, QString("웹 주소가 올바르지 않습니다.\r\nfile:///etc/passwd"));

        // No fails the open and saves no skip setting, so the question comes back on the next
        // open.
        t->messages().queueAnswer(MsgNo);
        QVERIFY(!OpenDB(t->mainDbPath(), QString()));
        QVERIFY(!t->settings().contains("Tessara", "Config", "MDAC_SKIP"));

        // Cancel lets the open go on and stores the skip setting as "1".
        t->messages().queueAnswer(MsgCancel);
        QVERIFY(OpenDB(t->mainDbPath(), QString()));
        QCOMPARE(t->settings().value("Tessara", "Config", "MDAC_SKIP"), QString("1"));

        CloseDB();
        t->messages().clear();
        // With the skip stored, a new open asks nothing.
        QVERIFY(OpenDB(t->mainDbPath(), QString()));
        QCOMPARE(t->messages().count(), 0);
    }

    void realLibraryVersionAsksNothing()
    {
        // Only the first character is read as the major number, and it must be at least 3 for the
        // open in init to have asked nothing.
        QVERIFY(GetMDACVersion().left(1).toInt() >= 3);
        QCOMPARE(t->messages().count(), 0);
    }

    void databasePasswordIsChecked()
    {
        // SQLText doubles any quote in the hash text, so the literal stays one value.
        exec("UPDATE dbinfo SET pwdhash = '" + SQLText(UserPassword::hash("secret")) + "'");
        CloseDB();
        QVERIFY(!OpenDB(t->mainDbPath(), "wrong"));
        QVERIFY(!OpenDB(t->mainDbPath(), ""));
        QVERIFY(t->messages().last().text.startsWith("DB 연결 실패"));
        // The failure box must not echo the password that was typed.
        QVERIFY(!t->messages().last().text.contains("wrong"));
        // "SECRET" is accepted against the hash of "secret", so the check does not depend on
        // letter case.
        QVERIFY(OpenDB(t->mainDbPath(), "SECRET"));
    }

    void openRecordsetErrorBoxes()
    {
        Recordset rs;
        const QString bad = "SELECT nosuchcolumn FROM driver";
        // A bad column gives -1 and a single box whose text ends with a carriage return and the
        // statement.
        QCOMPARE(OpenRecordset(rs, bad), -1L);
        QCOMPARE(t->messages().count(), 1);
        const MessageRequest box = t->messages().last();
        QCOMPARE(box.title, QString("ERROR"));
        QCOMPARE(box.icon, MsgIcon::Information);
        QVERIFY(box.text.endsWith("\r" + bad));
        QVERIFY(box.text.contains("nosuchcolumn"));
        // The failed open leaves the recordset closed, and the test passes only if both
        // CloseAdoObject calls on it return without throwing.
        QVERIFY(!rs.isOpen());
        CloseAdoObject(rs);
        CloseAdoObject(rs);

        CloseDB();
        // With no connection OpenRecordset still returns -1, with its own title and the statement
        // after a carriage return.
        QCOMPARE(OpenRecordset(rs, "SELECT * FROM driver"), -1L);
        QCOMPARE(t->messages().last().title, QString("MDB 오류"));
        QCOMPARE(t->messages().last().text,
                 QString("Data Base MDB가 선언되지 않았습니다.\rSELECT * FROM driver"));
    }

    void lockedDatabaseIsErrorBusy()
    {
        auto other = Connection::open(t->mainDbPath());
        // The test expects an EXCLUSIVE transaction on the other connection to block the read
        // below as well as the writes.
        other->exec("BEGIN EXCLUSIVE");
        // sqlite3_busy_timeout with 0 replaces any busy handler on the handle, so the blocked
        // statements fail at once instead of waiting.
        sqlite3_busy_timeout(app().conn()->handle(), 0);
        Recordset rs;
        QCOMPARE(OpenRecordset(rs, "SELECT * FROM driver"), -1L);
        QCOMPARE(t->messages().last().title, QString("MDB 오류"));
        // A blocked write returns 0 with the fixed busy text, not SQLite's own message.
        QCOMPARE(ExecSQL("DELETE FROM driver"), 0L);
        QCOMPARE(t->messages().last().text, busyWriteText);
        QCOMPARE(t->messages().last().icon, MsgIcon::Exclamation);
        // Other failures keep their number and description.
        QCOMPARE(ExecSQL("INSERT INTO nosuchtable VALUES (1)"), 0L);
        QVERIFY(t->messages().last().text.startsWith("Error 1: no such table"));
        other->exec("ROLLBACK");
    }

    void waitingForALockShowsTheBusyPointerAndATimeoutSaysWhy()
    {
        auto other = Connection::open(t->mainDbPath());
        other->exec("BEGIN IMMEDIATE");
        // One second of waiting; the hook below is called at each pause.
        app().conn()->setBusyTimeout(1000);
        QList<int> shapes;
        // Records the shape of the override pointer at each pause, or -1 when there is none.
        Connection::setBusyPause([&](int) {
            const QCursor* c = QGuiApplication::overrideCursor();
            shapes << (c ? int(c->shape()) : -1);
            if (shapes.size() == 3)
                other->exec("ROLLBACK");   // the other computer is done
        });
        // The insert succeeds after exactly three pauses, because the third one releases the other
        // transaction.
        QCOMPARE(ExecSQL("INSERT INTO driver (code, name) VALUES ('D7', '칠')"), 1L);
        QCOMPARE(shapes, QList<int>(3, int(Qt::WaitCursor)));
        // Once the statement is done the override pointer is gone.
        QVERIFY(!QGuiApplication::overrideCursor());

        // Held past the time-out: the pointer goes back, the box says why.
        other->exec("BEGIN IMMEDIATE");
        shapes.clear();
        // This hook never releases the lock, so the wait runs to its full time-out.
        Connection::setBusyPause([&](int) { shapes << 0; });
        t->messages().clear();
        // The spent wait makes the DELETE return 0 with the busy text.
        QCOMPARE(ExecSQL("DELETE FROM driver"), 0L);
        QCOMPARE(shapes.size(), 20);   // 1 s in pauses of 50 ms
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(t->messages().last().text, busyWriteText);
        other->exec("ROLLBACK");
    }

    // While it waits the window repaints and the busy pointer shows, and
    // what the user types or clicks through the window system reaches
    // nothing; once the statement is done it goes on, in the order made and
    // where it was made: the keys before the click into the first box, the
    // key after it into the second.
    void inputDuringTheWaitGoesOnAfterItWhileTheWindowRepaints()
    {
        QWidget window;
        auto* first = new QLineEdit(&window);
        auto* second = new QLineEdit(&window);
        second->move(0, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        QWindow* handle = window.windowHandle();
        int paints = 0;
        PaintCounter counter(first, paints);
        int beeps = 0;
        // Counts the beeps for keys refused during the wait; none are expected, because the keys
        // are held and replayed, not refused.
        setRefusedKeyBeepHook([&] { ++beeps; });
        auto other = Connection::open(t->mainDbPath());
        other->exec("BEGIN IMMEDIATE");
        int pauses = 0;
        int paintsInWait = -1;
        QString shownInWait;
        bool waitPointer = false;
        Connection::setBusyPause([&](int) {
            if (++pauses == 1) {
                first->setText("stale");   // a change made before the wait is shown during it
                // Presses enter the window system's queue as real input would, three keys, then a
                // click at the centre of the second box, then a key; none of them may reach a
                // widget while the statement waits.
                for (const QString& key : {QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("0")}) {
                    QWindowSystemInterface::handleKeyEvent(handle, QEvent::KeyPress, key[0].unicode(), {}, key);
                    QWindowSystemInterface::handleKeyEvent(handle, QEvent::KeyRelease, key[0].unicode(), {}, key);
                }
                const QPointF at = second->geometry().center();
                for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                    QWindowSystemInterface::handleMouseEvent(
                        handle, at, handle->mapToGlobal(at),
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, type);
                QWindowSystemInterface::handleKeyEvent(handle, QEvent::KeyPress, Qt::Key_7, {}, "7");
                // Restarts the paint count after the input is posted, so paintsInWait counts only
                // paints made later in the wait.
                paints = 0;
            } else if (pauses == 3) {
                paintsInWait = paints;
                // Read within the wait: the text set before it shows, and no typed key has arrived
                // yet.
                shownInWait = first->text() + '|' + second->text();
                waitPointer = QGuiApplication::overrideCursor()
                              && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
                other->exec("ROLLBACK");   // the other computer is done
            }
        });
        // The update matches no row, so it returns 0, and no box follows because the lock is
        // released before the time-out.
        QCOMPARE(ExecSQL("UPDATE driver SET name = 'x'"), 0L);
        QCOMPARE(pauses, 3);
        QVERIFY(paintsInWait > 0);
        QVERIFY(waitPointer);
        QCOMPARE(shownInWait, QString("stale|"));
        // QTRY waits for the held input to be delivered in order: 6, 0, 0 go after "stale" in the
        // first box, the click moves focus, and 7 goes into the second box.
        QTRY_COMPARE(first->text() + '|' + second->text(), QString("stale600|7"));
        QCOMPARE(beeps, 0);
        QCOMPARE(t->messages().count(), 0);
    }

    // Work queued before a write that waits (a queued call, a zero-time
    // single shot) runs once the write is done, not within its wait: the
    // write waits its time, holding the input and showing the busy pointer
    // throughout, and is stored; the work then finds it stored.
    void queuedWorkRunsAfterTheWaitingStatement_data()
    {
        // Each row is one statement, queued before a waiting write and run after it.
        QTest::addColumn<QString>("queued");
        QTest::newRow("a read") << "SELECT name FROM driver WHERE code = 'D7'";
        QTest::newRow("a write, which would wait too") << "UPDATE driver SET name = '팔' WHERE code = 'D7'";
    }
    void queuedWorkRunsAfterTheWaitingStatement()
    {
        QFETCH(QString, queued);
        auto other = Connection::open(t->mainDbPath());
        other->exec("BEGIN IMMEDIATE");
        // Two seconds of waiting; the release at the fifth pause comes well within it.
        app().conn()->setBusyTimeout(2000);
        int pauses = 0;
        bool heldThroughout = true;
        Connection::setBusyPause([&](int) {
            const QCursor* c = QGuiApplication::overrideCursor();
            // Stays true only if every pause sees both the input hold and the wait cursor.
            heldThroughout = heldThroughout && InputHold::active() && c && c->shape() == Qt::WaitCursor;
            if (++pauses == 5)
                other->exec("ROLLBACK");   // the other computer is done
        });
        // -2 is neither a row count nor the failure value -1, so it shows whether the queued call
        // has run.
        long queuedRows = -2;
        // Posted to the event loop before the write starts; the wait must not run it, even though
        // it lets the window repaint.
        QMetaObject::invokeMethod(qApp, [&] {
            Recordset rs;
            queuedRows = queued.startsWith("SELECT") ? OpenRecordset(rs, queued) : ExecSQL(queued);
        }, Qt::QueuedConnection);
        QCOMPARE(ExecSQL("INSERT INTO driver (code, name) VALUES ('D7', '칠')"), 1L);
        // Still -2 right after the write: the queued work did not run inside the wait.
        QCOMPARE(queuedRows, -2L);
        QCOMPARE(pauses, 5);
        QVERIFY(heldThroughout);
        QVERIFY(!InputHold::active());
        QVERIFY(!QGuiApplication::overrideCursor());
        // When the loop runs, the queued statement finds the inserted row and reads or updates
        // that one row.
        QTRY_COMPARE(queuedRows, 1L);
        // The pause count is unchanged, so the queued write found no lock and did not wait.
        QCOMPARE(pauses, 5);
        QCOMPARE(t->messages().count(), 0);
    }

    // Within the wait (SQLite's busy handler) the waiting connection takes
    // no statement: refused with Busy, the wait going on. A wait of another
    // connection within it ends neither the hold nor the busy pointer nor
    // restarts the time the first waits; and what is thrown within a wait
    // comes out of the statement that waited, its wait ended.
    void withinTheWaitTheConnectionTakesNoStatement()
    {
        auto other = Connection::open(t->mainDbPath());
        other->exec("BEGIN IMMEDIATE");
        auto third = Connection::open(t->mainDbPath());
        // Third waits 100 ms; at 50 ms a pause, its failed wait takes two pauses.
        third->setBusyTimeout(100);
        app().conn()->setBusyTimeout(2000);
        int pauses = 0;
        int thirdsPauses = 0;
        // True while third's statement runs, so the shared hook counts third's pauses apart and
        // leaves pauses, and the release at 5, to the main connection.
        bool inThirdsWait = false;
        long refused = 0;
        long thirdFailed = 0;
        bool heldAfterThirdsWait = false;
        Connection::setBusyPause([&](int) {
            if (inThirdsWait) {
                ++thirdsPauses;
                return;
            }
            // At the main connection's second pause, first tries a statement on that same
            // connection, then starts a write on third, which also waits on the other connection's
            // lock.
            if (++pauses == 2) {
                try {
                    // The main connection is in the middle of its own wait, so this is refused
                    // with Busy and the wait goes on.
                    app().conn()->query("SELECT count(*) FROM driver");
                } catch (const AppError& e) {
                    refused = e.number();
                }
                inThirdsWait = true;
                try {
                    third->exec("INSERT INTO driver (code, name) VALUES ('D8', '팔')");
                } catch (const AppError& e) {
                    thirdFailed = e.number();
                }
                inThirdsWait = false;
                const QCursor* c = QGuiApplication::overrideCursor();
                // After third's wait has ended, the hold and the busy pointer must still be in
                // place for the main connection's wait.
                heldAfterThirdsWait = InputHold::active() && c && c->shape() == Qt::WaitCursor;
            }
            if (pauses == 5)
                other->exec("ROLLBACK");
        });
        QCOMPARE(ExecSQL("INSERT INTO driver (code, name) VALUES ('D7', '칠')"), 1L);
        QCOMPARE(refused, DbErrorNumber::Busy);
        QCOMPARE(thirdFailed, DbErrorNumber::Busy);
        // 100 ms in pauses of 50 ms gives two.
        QCOMPARE(thirdsPauses, 2);
        QVERIFY(heldAfterThirdsWait);
        QCOMPARE(pauses, 5);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(t->messages().count(), 0);

        other->exec("BEGIN IMMEDIATE");
        // This hook throws at the first pause, so the wait ends through the exception.
        Connection::setBusyPause([](int) { throw AppError(1, "thrown within the wait"); });
        long thrown = 0;
        try {
            // Calls exec on the connection directly, so the AppError reaches the test instead of
            // turning into a box.
            app().conn()->exec("DELETE FROM driver");
        } catch (const AppError& e) {
            thrown = e.number();
        }
        QCOMPARE(thrown, 1L);
        // The hold and the pointer are released even when the wait ends by an exception.
        QVERIFY(!InputHold::active());
        QVERIFY(!QGuiApplication::overrideCursor());
        other->exec("ROLLBACK");
        // After the rollback the same connection takes statements again; it deletes the D7 row,
        // the only one, since third's insert failed.
        QCOMPARE(app().conn()->exec("DELETE FROM driver"), 1L);
    }

    void recordsetNavigation()
    {
        // The doubled quote stores It's.
        exec("INSERT INTO station (code, stname) VALUES ('01', '시청'), ('02', '역전'), ('03', 'It''s')");
        Recordset rs;
        Recordset second;
        QCOMPARE(OpenRecordset(rs, "SELECT code AS Code, stname FROM station ORDER BY code"), 3L);
        // A second recordset is open at the same time, with its own position.
        QCOMPARE(OpenRecordset(second, "SELECT code FROM station WHERE code = '02'"), 1L);
        // Field names are matched without regard to case, so the alias Code reads as "CODE" and as
        // "code".
        QCOMPARE(rs.field("CODE").toString(), QString("01"));
        QCOMPARE(second.field("code").toString(), QString("02"));
        // moveNext goes to 02, and find goes on from there to the row of 03.
        rs.moveNext();
        QVERIFY(rs.find("stname = 'It''s'"));
        QCOMPARE(rs.field("code").toString(), QString("03"));
        QVERIFY(!rs.find("code = '01'"));   // searches forward only
        // A find that fails leaves the recordset at EOF.
        QVERIFY(rs.eof());
        rs.moveFirst();
        QVERIFY(rs.find("code = '01'"));

        // No matching row still gives an open recordset, at EOF, with a count of 0.
        QCOMPARE(OpenRecordset(rs, "SELECT * FROM station WHERE code = 'zz'"), 0L);
        QVERIFY(rs.isOpen());
        QVERIFY(rs.eof());
        // Reading a field at EOF throws instead of returning an empty value.
        QVERIFY_THROWS_EXCEPTION(AppError, rs.field("code"));
        QCOMPARE(t->messages().count(), 0);
    }

    // Every kind of value comes back as stored, read by position or whole
    // rows at a time, also where rows fill more than one block of memory and
    // where one row alone is larger than a block.
    void rowsKeepEveryValue()
    {
        // 70000 characters of three bytes each in UTF-8 make 210000 bytes, bound only into row
        // 1500.
        const QString big(70000, QChar(u'가'));
        const QueryResult r = app().conn()->query(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
            " SELECT i, -i * 1099511627776, i + 0.25, NULL, '', '정류장' || i, x'00ff10',"
            " CASE WHEN i = 1500 THEN ? ELSE 'x' END FROM n",
            {big});
        QCOMPARE(r.rowCount(), 3000);
        // Checks the first and second rows, the row that holds the large text, and the last row.
        for (int row : {0, 1, 1499, 2999}) {
            const qint64 i = row + 1;
            QCOMPARE(r.value(row, 0), QVariant(i));
            // Multiplying by 1099511627776 (2 to the 40th) makes the values need more than 32
            // bits.
            QCOMPARE(r.value(row, 1), QVariant(-i * 1099511627776LL));
            QCOMPARE(r.value(row, 2), QVariant(double(i) + 0.25));
            // NULL reads back as an invalid QVariant.
            QVERIFY(!r.value(row, 3).isValid());
            QCOMPARE(r.value(row, 4), QVariant(QString("")));
            QCOMPARE(r.value(row, 5), QVariant(QString("정류장%1").arg(i)));
            QCOMPARE(r.value(row, 6), QVariant(QByteArray("\x00\xff\x10", 3)));
            QCOMPARE(r.value(row, 7).toString(), i == 1500 ? big : QString("x"));

            QueryResult::RawValue raw[8];
            r.readRawRow(row, raw, 8);
            QCOMPARE(raw[1].integer, -i * 1099511627776LL);
            QCOMPARE(raw[2].real, double(i) + 0.25);
            QVERIFY(raw[3].isNull());
            // The empty string keeps its text type code with size 0, while column 3 is null: an
            // empty text is not a null.
            QCOMPARE(raw[4].type, 3);
            QCOMPARE(raw[4].size, 0);
            QCOMPARE(QString::fromUtf8(raw[5].bytes, raw[5].size), QString("정류장%1").arg(i));
            QCOMPARE(QByteArray(raw[6].bytes, raw[6].size), QByteArray("\x00\xff\x10", 3));
            QCOMPARE(QString::fromUtf8(raw[7].bytes, raw[7].size), i == 1500 ? big : QString("x"));
        }
    }

    // Stepping gives the column names first (also with no row), then each
    // row's values as stored, and keeps none of them.
    void stepRecordsGivesEveryRow()
    {
        QStringList columns;
        QList<QList<QVariant>> rows;
        const auto onColumns = [&](const QStringList& c) {
            // No row may arrive before the column names.
            QVERIFY(rows.isEmpty());
            columns = c;
        };
        const auto onRow = [&](const RowView& row) {
            QCOMPARE(row.columnCount(), 6);
            QueryResult::RawValue raw[6];
            row.readRawRow(raw, 6);
            QCOMPARE(row.value(5).type, raw[5].type);
            // Asking for column 6 of a six-column row gives the Null type instead of an error.
            QCOMPARE(row.value(6).type, int(QueryResult::RawValue::Null));   // no such column
            QList<QVariant> values;
            // Copies each raw value into a QVariant within the callback, because StepRecords keeps
            // no row after it.
            values << raw[0].integer << raw[1].real
                   << QString::fromUtf8(raw[2].bytes, raw[2].size)
                   << QByteArray(raw[3].bytes, raw[3].size) << raw[4].isNull()
                   << raw[5].type;
            rows << values;
        };
        const QString sql =
            "WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
            " SELECT i AS No, i + 0.5, ? || i, x'00ff', NULL, '' FROM n";
        // The parameters 7 and 9 bound to the recursion give rows 7, 8 and 9, so 3, and the third
        // parameter is the prefix of each text.
        QCOMPARE(StepRecords(sql, {7, 9, "정류장"}, onColumns, onRow), 3L);
        QCOMPARE(columns.first(), QString("No"));
        QCOMPARE(columns.size(), 6);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], (QList<QVariant>{qint64(7), 7.5, QString("정류장7"),
                                           QByteArray("\x00\xff", 2), true,
                                           int(QueryResult::RawValue::Text)}));
        QCOMPARE(rows[2][0], QVariant(qint64(9)));

        columns.clear();
        rows.clear();
        // With no row, onColumns is still called with the names, and the count is 0.
        QCOMPARE(StepRecords("SELECT code, stname FROM station WHERE code = ?", {"zz"}, onColumns,
                             onRow),
                 0L);
        QCOMPARE(columns, (QStringList{"code", "stname"}));
        QCOMPARE(t->messages().count(), 0);
    }

    // A statement that fails to prepare, to bind or part-way through its
    // rows, or with no connection: the box OpenRecordset shows for it, and -1.
    void stepRecordsFailsAsOpenRecordset_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<SqlParams>("params");
        QTest::addColumn<bool>("connected");
        QTest::newRow("prepare") << "SELECT nosuchcolumn FROM driver" << SqlParams{} << true;
        // Two values for one placeholder, so binding fails.
        QTest::newRow("parameters") << "SELECT ? FROM driver" << SqlParams{1, 2} << true;
        // abs of the smallest 64-bit integer overflows in SQLite, so the statement fails at i = 3,
        // after two rows were given.
        QTest::newRow("third row")
            << "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5)"
               " SELECT CASE WHEN i = 3 THEN abs(-9223372036854775807 - 1) ELSE i END FROM n"
            << SqlParams{} << true;
        QTest::newRow("no connection") << "SELECT * FROM driver" << SqlParams{} << false;
    }
    void stepRecordsFailsAsOpenRecordset()
    {
        QFETCH(QString, sql);
        QFETCH(SqlParams, params);
        QFETCH(bool, connected);
        if (!connected)
            CloseDB();
        Recordset rs;
        // The box OpenRecordset shows for this case becomes the expected one.
        QCOMPARE(OpenRecordset(rs, sql, params), -1L);
        const MessageRequest expected = t->messages().last();
        t->messages().clear();
        int seen = 0;
        // StepRecords must return -1 and show that same box exactly once.
        QCOMPARE(StepRecords(sql, params, nullptr, [&](const RowView&) { ++seen; }), -1L);
        QCOMPARE(t->messages().count(), 1);
        const MessageRequest box = t->messages().last();
        QCOMPARE(box.text, expected.text);
        QCOMPARE(box.title, expected.title);
        QCOMPARE(box.icon, expected.icon);
        QVERIFY(box.text.endsWith("\r" + sql));
        // Only the third-row case reaches the callback, for rows 1 and 2.
        QCOMPARE(seen, QTest::currentDataTag() == QByteArray("third row") ? 2 : 0);
    }

    // What a callback throws is the caller's: it goes through without a box,
    // and the statement is finished all the same.
    void stepRecordsPassesCallbackThrowsOn()
    {
        exec("INSERT INTO station (code, stname) VALUES ('01', '시청'), ('02', '역전')");
        // An AppError thrown from the row callback comes out of StepRecords and shows no box.
        QVERIFY_THROWS_EXCEPTION(AppError, StepRecords("SELECT code FROM station", {}, nullptr,
                                                       [](const RowView&) {
                                                           throw AppError(13, "형식");
                                                       }));
        // An exception of another type thrown from the column callback also comes through.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 StepRecords("SELECT code FROM station", {},
                                             [](const QStringList&) {
                                                 throw std::runtime_error("columns");
                                             },
                                             nullptr));
        QCOMPARE(t->messages().count(), 0);
        // Goes over every prepared statement on the handle; none is still mid-step, so each
        // statement was finished despite the throw.
        for (sqlite3_stmt* s = sqlite3_next_stmt(app().conn()->handle(), nullptr); s;
             s = sqlite3_next_stmt(app().conn()->handle(), s))
            QVERIFY(!sqlite3_stmt_busy(s));
        // Both callbacks may be null, and the row count is still returned.
        QCOMPARE(StepRecords("SELECT code FROM station", {}, nullptr, nullptr), 2L);
    }

    // Rows made in memory read back as a statement's rows would, also past
    // one block of memory; a type the result does not know reads as Null.
    void resultFromMemoryRows()
    {
        const QByteArray big(70000, 'x');
        const QByteArray name = QString("정류장").toUtf8();
        QueryResult made;
        made.columns = QStringList{"n", "d", "t", "b", "z"};
        for (int i = 0; i < 3000; ++i) {
            QueryResult::RawValue row[5];
            row[0].type = QueryResult::RawValue::Integer;
            row[0].integer = -qint64(i) * 1099511627776LL;
            row[1].type = QueryResult::RawValue::Float;
            row[1].real = i + 0.25;
            row[2].type = QueryResult::RawValue::Text;
            // Row 1500 gets the 70000-byte text; the rest share the short name.
            const QByteArray& text = i == 1500 ? big : name;
            row[2].bytes = text.constData();
            row[2].size = int(text.size());
            row[3].type = QueryResult::RawValue::Blob;
            row[3].bytes = "\x00\xff";
            // Odd rows hold two bytes and even rows an empty blob.
            row[3].size = i % 2 ? 2 : 0;
            // Only row 0 gets type 9, which the result does not know; it reads as Null like the
            // other rows of this column.
            row[4].type = i == 0 ? 9 : QueryResult::RawValue::Null;
            made.appendRow(row);
        }
        Recordset rs;
        // The recordset takes the result by move.
        rs.open(std::move(made));
        QCOMPARE(rs.recordCount(), 3000L);
        for (int i : {0, 1, 1500, 2999}) {
            rs.move(i);
            QCOMPARE(rs.field("N"), QVariant(-qint64(i) * 1099511627776LL));
            QCOMPARE(rs.field("d"), QVariant(i + 0.25));
            QCOMPARE(rs.field("t").toString(), i == 1500 ? QString(big) : QString("정류장"));
            // A blob of size 0 reads back as an empty QByteArray.
            QCOMPARE(rs.field("b"), QVariant(i % 2 ? QByteArray("\x00\xff", 2) : QByteArray()));
            QVERIFY(!rs.field("z").isValid());
        }
    }

    void getSqlValue()
    {
        // No row gives an empty QString, not an invalid QVariant.
        QCOMPARE(GetSQLValue("SELECT stname FROM station"), QVariant(QString()));
        exec("INSERT INTO course_m (code1, code2, totkm) VALUES (1, 2, 12.5)");
        QCOMPARE(GetSQLValue("SELECT totkm FROM course_m").toDouble(), 12.5);
        // MAX over an empty table is NULL, which also comes back as an empty QString, so no row
        // and NULL look the same to a caller.
        QCOMPARE(GetSQLValue("SELECT MAX(sno) FROM sale_m"), QVariant(QString()));
        // Unlike ExecSQL, GetSQLValue throws on a failed statement.
        QVERIFY_THROWS_EXCEPTION(AppError, GetSQLValue("SELECT * FROM nosuchtable"));
    }

    void execSql()
    {
        // An update that matches nothing returns 0 and shows no box.
        QCOMPARE(ExecSQL("UPDATE station SET stname = 'x' WHERE code = 'none'"), 0L);
        QCOMPARE(t->messages().count(), 0);

        exec("INSERT INTO station (code, stname) VALUES ('01', 'a')");
        // Bound parameters keep the quote as it is, with no escaping by the caller.
        QCOMPARE(ExecSQL("UPDATE station SET stname = ? WHERE code = ?", SqlParams{"b'c", "01"}), 1L);
        QCOMPARE(GetSQLValue("SELECT stname FROM station WHERE code = '01'").toString(), QString("b'c"));

        QCOMPARE(ExecSQL("INSERT INTO nosuch VALUES (1)"), 0L);
        QVERIFY(t->messages().last().text.startsWith("Error 1: no such table"));
        // The failure box carries the title Tessara and no icon.
        QCOMPARE(t->messages().last().title, QString("Tessara"));
        QCOMPARE(t->messages().last().icon, MsgIcon::None);

        const int before = t->messages().count();
        // The second argument set to true suppresses the box, and with the third also true the
        // failure throws instead.
        QCOMPARE(ExecSQL("INSERT INTO nosuch VALUES (1)", true), 0L);
        QCOMPARE(t->messages().count(), before);
        QVERIFY_THROWS_EXCEPTION(AppError, ExecSQL("INSERT INTO nosuch VALUES (1)", true, true));

        // A trailing second statement never runs.
        QCOMPARE(ExecSQL("UPDATE station SET stname = 'z'; DELETE FROM station"), 0L);
        QCOMPARE(GetRecordCount("station"), 1L);
        // The name is unchanged, so the UPDATE before the semicolon did not run either: the whole
        // call failed.
        QCOMPARE(GetSQLValue("SELECT stname FROM station").toString(), QString("b'c"));
    }

    void readOnlyDatabaseMessage()
    {
        CloseDB();
        // Opens the file read-only and installs that connection as the app's connection.
        app().setConn(Connection::open(t->mainDbPath(), Connection::Mode::ReadOnly));
        QCOMPARE(ExecSQL("INSERT INTO station (code) VALUES ('01')"), 0L);
        QCOMPARE(t->messages().last().text,
                 QString("읽기전용으로 DB가 열렸기 때문에 쓰기를 할 수 없습니다."));
    }

    void systemUserNeedsAHash()
    {
        CloseDB();
        const QString file = t->path("DBS/new.db");
        DatabaseCreator::create(file, schemaDir() + "/schema.sql");
        // A hash hook that returns an empty string makes addSystemUser fail with a description.
        PasswordHash::setHashHook([](const QString&) { return QString(); });
        bool failed = false;
        try {
            DatabaseCreator::addSystemUser(file, "PASS1234");
        } catch (const AppError& e) {
            failed = !e.description().isEmpty();
        }
        // The hook is reset before any assertion, so a failed check cannot leave the empty hash in
        // place.
        PasswordHash::setHashHook({});
        QVERIFY(failed);
        QVERIFY(OpenDB(file, QString()));
        // The failed add leaves no user row behind.
        QCOMPARE(GetRecordCount("local_user"), 0L);

        CloseDB();
        DatabaseCreator::addSystemUser(file, "PASS1234");
        QVERIFY(OpenDB(file, QString()));
        // The password stored as PASS1234 verifies with pass1234.
        QVERIFY(UserPassword::verify(GetSQLValue("SELECT loginpwd FROM local_user").toString(), "pass1234"));
    }

    void newDatabaseIsForOwnerAndGroupOnly_data()
    {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 077") << 077;
        QTest::newRow("umask 0") << 0;
    }

    void newDatabaseIsForOwnerAndGroupOnly()
    {
        QFETCH(int, mask);
        // Each row uses its own folder, so the folder is created again under each mask.
        const QString folder = t->path(QString("new%1/DBS").arg(mask));
        // umask is process-wide, so it is changed around the create only and restored at once.
        const mode_t was = umask(mode_t(mask));
        DatabaseCreator::create(folder + "/dbMain.db", schemaDir() + "/schema.sql");
        umask(was);
        auto modeOf = [](const QString& path) {
            struct stat st {};
            return stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        // With masks 0, 022 and 077 alike the folder is 0770 and the file 0660, so the creator
        // does not leave the modes to the umask.
        QCOMPARE(modeOf(folder), 0770);
        QCOMPARE(modeOf(folder + "/dbMain.db"), 0660);
        // The second database of the folder.
        DatabaseCreator::create(folder + "/dbPost.db", schemaDir() + "/post_schema.sql");
        QCOMPARE(modeOf(folder + "/dbPost.db"), 0660);
    }

    void codeGenerators()
    {
        // An empty table gives 1, and a table with no codes gives "01" at width 2.
        QCOMPARE(GetNextNo("sale_d", "seq", "mno = 1"), 1L);
        QCOMPARE(GetNextCode("station", "code", 2), QString("01"));
        exec("INSERT INTO station (code) VALUES ('01'), ('07'), ('A1'), ('123')");
        // 'A1' is not a number and '123' does not count, so 07 is the highest code and the next is
        // 08.
        QCOMPARE(GetNextCode("station", "code", 2), QString("08"));
        exec("INSERT INTO station (code) VALUES ('99')");
        // After 99 the next value is wider than 2 and comes back as 100.
        QCOMPARE(GetNextCode("station", "code", 2), QString("100"));

        exec("INSERT INTO driver (code) VALUES ('D001'), ('D017'), ('X999')");
        // Only codes after the prefix D count: D017 gives D018, and X999 is ignored.
        QCOMPARE(GetNextPrefixCode("driver", "code", 4, "D"), QString("D018"));
        // A lowercase prefix also matches D017, and the result keeps the prefix as it was typed.
        QCOMPARE(GetNextPrefixCode("driver", "code", 4, "d"), QString("d018"));
        // A prefix as long as the width leaves no digits, so the prefix alone is returned.
        QCOMPARE(GetNextPrefixCode("driver", "code", 4, "ABCD"), QString("ABCD"));
        // No code has the prefix, so numbering starts at 001.
        QCOMPARE(GetNextPrefixCode("driver", "code", 4, "Q"), QString("Q001"));
        QCOMPARE(t->messages().count(), 0);

        // A typed wildcard matches only itself.
        exec("INSERT INTO driver (code) VALUES ('AB05'), ('A_01')");
        // The underscore matches only itself, so AB05 is ignored and A_01 gives A_02.
        QCOMPARE(GetNextPrefixCode("driver", "code", 4, "A_"), QString("A_02"));
        QCOMPARE(GetNextPrefixCode("driver", "code", 4, "%"), QString("%001"));
        QCOMPARE(GetNextPrefixCode("driver", "code", 4, "'"), QString("'001"));

        exec("INSERT INTO local_user (code) VALUES ('00'), ('99')");
        // Unlike GetNextCode, an overflow past the width returns an empty string and shows a box
        // naming table and column.
        QCOMPARE(GetNextPrefixCode("local_user", "code", 2, ""), QString());
        QCOMPARE(t->messages().last().text,
                 QString("해당 순번이 최대값을 넘어 자동으로 값을 구할 수가 없습니다.(local_user.code)"));
        QCOMPARE(t->messages().last().icon, MsgIcon::Information);
    }

    // ISNUMERIC and the code generator read a code by the same rule: what
    // the one counts as a number the other can go on from.
    void numberRuleOfCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<QString>("next");
        QTest::newRow("plain") << "0041" << true << "0042";
        // The blanks are dropped, so 12 gives 13, padded to 0013.
        QTest::newRow("blanks") << " 12 " << true << "0013";
        // The separator is ignored, so 123 gives 0124.
        QTest::newRow("separator") << "1,23" << true << "0124";
        // &H1F is 31, so the next is 32.
        QTest::newRow("hex") << "&H1F" << true << "0032";
        // &O17 is 15, so the next is 16.
        QTest::newRow("octal") << "&O17" << true << "0016";
        // A trailing minus makes -5; the next is -4, with the sign before the padding.
        QTest::newRow("sign behind") << "005-" << true << "-0004";
        QTest::newRow("sign before") << "+007" << true << "0008";
        // 1E02 is 100, and 2d01 is 20, so the next values are 101 and 21.
        QTest::newRow("exponent") << "1E02" << true << "0101";
        QTest::newRow("exponent D") << "2d01" << true << "0021";
        QTest::newRow("fraction") << "12.5" << true << "0013";
        // A code that is not numeric counts as no code, so numbering starts at 0001.
        QTest::newRow("letters") << "12AB" << false << "0001";
        QTest::newRow("two signs") << "-12-" << false << "0001";
        QTest::newRow("separator first") << ",123" << false << "0001";
    }
    void numberRuleOfCodes()
    {
        QFETCH(QString, code);
        QFETCH(bool, numeric);
        QFETCH(QString, next);
        QCOMPARE(ExecSQL("INSERT INTO station (code) VALUES (?)", SqlParams{code}), 1L);
        QCOMPARE(GetSQLValue("SELECT ISNUMERIC(code) FROM station").toInt(), numeric ? 1 : 0);
        QCOMPARE(GetNextCode("station", "code", 4), next);
        QCOMPARE(t->messages().count(), 0);
    }

    void sqlTextAndDuplicates()
    {
        // SQLText cuts the text at the first NUL character.
        QCOMPARE(SQLText(QString("ab") + QChar(0) + "cd"), QString("ab"));
        QCOMPARE(SQLText("O'Neil"), QString("O''Neil"));
        // LikeEscape puts a backslash before %, _ and the backslash itself.
        QCOMPARE(LikeEscape("5%_\\"), QString("5\\%\\_\\\\"));

        exec("INSERT INTO local_user (code, loginid) VALUES ('01', 'Kim')");
        // The comparison ignores case, so KIM finds Kim.
        QVERIFY(IsDupValue("local_user", "loginid", "KIM"));
        // The extra condition leaves out row 01 itself.
        QVERIFY(!IsDupValue("local_user", "loginid", "KIM", "code <> '01'"));
        // The quotes in the value are kept as part of the text, so it matches no row.
        QVERIFY(!IsDupValue("local_user", "loginid", "x' OR '1'='1"));

        t->messages().queueAnswer(MsgNo);
        // With asking on, the answer No makes the value count as a duplicate.
        QVERIFY(IsDupValue("local_user", "loginid", "kim", "", true, "아이디"));
        const MessageRequest q = t->messages().last();
        QCOMPARE(q.text, QString("『kim』는 이미 등록된 아이디입니다.\r\n\r\n그래도, 등록하시겠습니까?"));
        QCOMPARE(q.title, QString("동일 아이디 발견"));
        QCOMPARE(q.defaultButton, 1);
        t->messages().queueAnswer(MsgYes);
        // Yes lets it through, and the given display name 김 replaces the value in the question
        // text.
        QVERIFY(!IsDupValue("local_user", "loginid", "kim", "", true, "아이디", "김"));
        QVERIFY(t->messages().last().text.startsWith("『김』"));

        exec("INSERT INTO course_m (code1, code2) VALUES (3, 12)");
        QVERIFY(ExistsNumValue("course_m", "code2", 12, "code1 = 3"));
        QVERIFY(!ExistsNumValue("course_m", "code2", 12, "code1 = 4"));
    }

    void identityAndCascades()
    {
        exec("INSERT INTO sale_m (writer, dealdate) VALUES ('00', '2026-12-14')");
        // GetIdentity gives the number given to the last inserted sale_m row.
        const long first = GetIdentity();
        QCOMPARE(first, 1L);
        exec("INSERT INTO sale_d (mno, seq, qnt) VALUES (1, 1, 3), (1, 2, 4)");
        // Deleting the master row also deletes its detail rows.
        exec("DELETE FROM sale_m WHERE sno = 1");
        QCOMPARE(GetRecordCount("sale_d"), 0L);
        exec("INSERT INTO sale_m (writer, dealdate) VALUES ('00', '2026-12-14')");
        QCOMPARE(GetIdentity(), 2L);   // numbers are never reused

        exec("INSERT INTO course_m (code1, code2) VALUES (1, 1)");
        exec("INSERT INTO course_d (mno, seq, stcode) VALUES (1, 1, '01')");
        exec("INSERT INTO expense_m (writer) VALUES ('00')");
        exec("INSERT INTO expense_d (mno, seq) VALUES (1, 1)");
        exec("DELETE FROM course_m");
        exec("DELETE FROM expense_m");
        // The course and expense details go with their masters in the same way.
        QCOMPARE(GetRecordCount("course_d") + GetRecordCount("expense_d"), 0L);
    }

    void jetRulesInStatements()
    {
        exec("INSERT INTO station (code, stname) VALUES ('ab', '서울역'), ('AC', '12'), ('ad', ' 1,234.5 ')");
        // = compares without regard to case, so 'AB' finds 'ab'.
        QCOMPARE(GetRecordCount("station", "code = 'AB'"), 1L);
        QCOMPARE(GetSQLValue("SELECT MAX(code) FROM station").toString(), QString("ad"));
        // LEN counts characters, giving 3 for a text of 9 UTF-8 bytes.
        QCOMPARE(GetSQLValue("SELECT LEN(stname) FROM station WHERE code = 'ab'").toInt(), 3);
        // LEFT is quoted so it is read as the function's name; it takes 2 characters.
        QCOMPARE(GetSQLValue("SELECT \"LEFT\"(stname, 2) FROM station WHERE code = 'ab'").toString(),
                 QString("서울"));
        // '12' and ' 1,234.5 ' are numeric, and 서울역 is not.
        QCOMPARE(GetRecordCount("station", "ISNUMERIC(stname)"), 2L);
        QCOMPARE(GetSQLValue("SELECT WEEKDAY('2026-12-13')").toInt(), 1);   // a Sunday
        // Days are numbered from 1 for Sunday to 7.
        QCOMPARE(GetSQLValue("SELECT WEEKDAY('2026-12-19')").toInt(), 7);
        // A time after the date is ignored.
        QCOMPARE(GetSQLValue("SELECT WEEKDAY('2026-12-14 10:00')").toInt(), 2);
        // An impossible date, a malformed one, an empty string and NULL all give NULL.
        for (const char* notADate : {"'2026-02-30'", "'20x6-12-13'", "''", "NULL"})
            QCOMPARE(GetSQLValue(QString("SELECT WEEKDAY(%1) IS NULL").arg(notADate)).toInt(), 1);
        // ISNUMERIC of NULL is 0, not NULL.
        QCOMPARE(GetSQLValue("SELECT ISNUMERIC(NULL)").toInt(), 0);
    }
};

// QTEST_MAIN makes the application object that the widget, cursor and window tests need.
QTEST_MAIN(TestDataAccess)
#include "test_dataaccess.moc"
