#include "core/AppError.h"
#include "core/db/Connection.h"
#include "support/TestApp.h"

#include <QTest>
#include <sqlite3.h>

// A statement that rewrites pages its transaction has already changed keeps
// their earlier content in its statement journal, in memory up to a size and
// in a temporary file beyond it. However large that journal grows, the
// statement is stored, or undone alone when it fails, as any other is.
class TestStatementJournal : public QObject {
    Q_OBJECT
    // Of 1,000 characters each: some 24 MiB of pages, a statement journal
    // larger than any the program has held in memory.
    static constexpr int Rows = 24000;
    std::unique_ptr<TestApp> t;
    std::unique_ptr<Connection> c;

    qint64 number(const QString& sql) { return c->query(sql).first().toLongLong(); }

    // Runs one statement; a refusal is told and changes -1 rows.
    long exec(const QString& sql)
    {
        try {
            return c->exec(sql);
        } catch (const AppError& e) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(e.description()));
            return -1;
        }
    }

    // Every note as the rewrite with the letter left it.
    qint64 notesRewrittenWith(const char* letter)
    {
        return c->query("SELECT COUNT(*) FROM note WHERE v = ? || substr(printf('%01000d', id), 2)",
                        {QString::fromLatin1(letter)})
            .first()
            .toLongLong();
    }

private slots:
    // A transaction that has rewritten every note once, each rewrite counted
    // beside by a trigger as the day summary counts the vouchers.
    void init()
    {
        t = std::make_unique<TestApp>();
        QVERIFY(t->openMainDb());
        c = Connection::open(t->mainDbPath());
        c->exec("CREATE TABLE note (id INTEGER PRIMARY KEY, v TEXT NOT NULL)");
        c->exec("CREATE TABLE note_rewrites (n INTEGER NOT NULL)");
        c->exec("INSERT INTO note_rewrites VALUES (0)");
        c->exec("CREATE TRIGGER note_rewritten AFTER UPDATE ON note"
                " BEGIN UPDATE note_rewrites SET n = n + 1; END");
        c->exec("WITH RECURSIVE i(id) AS (SELECT 1 UNION ALL SELECT id + 1 FROM i WHERE id < ?)"
                " INSERT INTO note SELECT id, printf('%01000d', id) FROM i",
                {Rows});
        QVERIFY(number("SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()")
                > 20 * 1024 * 1024);
        c->exec("BEGIN");
        QCOMPARE(exec("UPDATE note SET v = 'x' || substr(v, 2)"), long(Rows));
    }
    void cleanup()
    {
        c.reset();
        t.reset();
    }

    void secondRewriteOfEveryPageIsStored()
    {
        QCOMPARE(exec("UPDATE note SET v = 'y' || substr(v, 2)"), long(Rows));
        // The transaction goes on.
        QCOMPARE(exec("UPDATE note SET v = 'z' || substr(v, 2) WHERE id <= 10"), 10L);
        c->exec("COMMIT");
        QCOMPARE(notesRewrittenWith("y"), qint64(Rows - 10));
        QCOMPARE(notesRewrittenWith("z"), qint64(10));
        QCOMPARE(number("SELECT n FROM note_rewrites"), qint64(2 * Rows + 10));
        QCOMPARE(c->query("PRAGMA integrity_check").first().toString(), QString("ok"));
    }

    // Refused at its last note, the rewrite is undone from its journal, the
    // trigger's counts with it, and what came before in the transaction stays.
    void secondRewriteRefusedAtTheEndIsUndoneAlone()
    {
        try {
            c->exec("UPDATE note SET v = CASE WHEN id = ? THEN NULL ELSE 'y' || substr(v, 2) END",
                    {Rows});
            QFAIL("a null was stored");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), long(SQLITE_CONSTRAINT_NOTNULL));
        }
        QCOMPARE(exec("UPDATE note SET v = 'z' || substr(v, 2) WHERE id <= 10"), 10L);
        c->exec("COMMIT");
        QCOMPARE(notesRewrittenWith("x"), qint64(Rows - 10));
        QCOMPARE(notesRewrittenWith("z"), qint64(10));
        QCOMPARE(number("SELECT n FROM note_rewrites"), qint64(Rows + 10));
        QCOMPARE(c->query("PRAGMA integrity_check").first().toString(), QString("ok"));
    }
};

QTEST_MAIN(TestStatementJournal)
#include "test_statementjournal.moc"
