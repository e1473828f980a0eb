#include "core/db/Connection.h"
#include "core/db/StatementCache.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTest>
#include <sqlite3.h>

// The connection keeps each statement it prepares for the next run of the
// same text; every run must behave as on a statement prepared anew.
class TestKeptStatements : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> t;
    std::unique_ptr<Connection> c;

    // The statements of the connection that are still being run.
    static int running(sqlite3* db)
    {
        int n = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
            n += sqlite3_stmt_busy(s) ? 1 : 0;
        return n;
    }

    static QStringList codes(const QueryResult& r)
    {
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.value(i, 0).toString();
        return out;
    }

private slots:
    void init()
    {
        t = std::make_unique<TestApp>();
        QVERIFY(t->openMainDb());
        c = Connection::open(t->mainDbPath());
        c->exec("INSERT INTO station (code, stname) VALUES ('01', '시청'), ('02', '역전'), ('03', '터미널')");
    }
    void cleanup()
    {
        c.reset();
        t.reset();
    }

    // One text run again and again with other values gives each run's own
    // rows: nothing of one run (its values, its place in the rows) reaches
    // the next.
    void eachRunHasItsOwnValues()
    {
        const QString sql = "SELECT code, ? FROM station WHERE code >= ? ORDER BY code";
        struct Case {
            QVariant tag;
            QString from;
            QStringList codes;
        };
        const Case cases[] = {{"가", "02", {"02", "03"}},
                              {QVariant(), "01", {"01", "02", "03"}},
                              {qint64(7), "04", {}},
                              {QByteArray("\x00\x01", 2), "03", {"03"}}};
        for (const Case& k : cases) {
            const QueryResult r = c->query(sql, {k.tag, k.from});
            QCOMPARE(codes(r), k.codes);
            if (!k.codes.isEmpty())
                QCOMPARE(r.value(0, 1), k.tag);
        }
        // A query left after its first row by a throwing callback starts
        // from the first row next time.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 c->step(sql, {1, "01"}, nullptr,
                                         [](const RowView&) { throw std::runtime_error("stop"); }));
        QCOMPARE(codes(c->query(sql, {1, "01"})), (QStringList{"01", "02", "03"}));
        QCOMPARE(running(c->handle()), 0);

        // An action statement counts its own changes each run.
        const QString upd = "UPDATE station SET bigo = ? WHERE code <= ?";
        QCOMPARE(c->exec(upd, {"a", "02"}), 2L);
        QCOMPARE(c->exec(upd, {"b", "01"}), 1L);
        QCOMPARE(c->query("SELECT bigo FROM station ORDER BY code").value(1, 0).toString(), QString("a"));
    }

    // A statement still being stepped is not handed out again: a query of
    // the same text inside its rows runs on a statement of its own.
    void statementInUseIsNotReused()
    {
        const QString sql = "SELECT code FROM station ORDER BY code";
        c->query(sql);   // kept before the outer run takes it
        QStringList outer;
        QList<QStringList> inner;
        c->step(sql, {}, nullptr, [&](const RowView& row) {
            const auto v = row.value(0);
            outer << QString::fromUtf8(v.bytes, v.size);
            inner << codes(c->query(sql));
        });
        QCOMPARE(outer, (QStringList{"01", "02", "03"}));
        QCOMPARE(inner.size(), 3);
        QCOMPARE(inner.last(), outer);
        QCOMPARE(running(c->handle()), 0);
        QCOMPARE(codes(c->query(sql)), outer);
    }

    // A column added by this connection or by another computer: the next
    // run of a kept statement has it, also when it gives no row.
    void schemaChangeInBetween_data()
    {
        QTest::addColumn<bool>("other");
        QTest::newRow("this connection") << false;
        QTest::newRow("another connection") << true;
    }
    void schemaChangeInBetween()
    {
        QFETCH(bool, other);
        const QString sql = "SELECT * FROM station WHERE code = ?";
        const int before = int(c->query(sql, {"01"}).columns.size());
        QStringList stepped;
        c->step(sql, {"01"}, [&](const QStringList& cols) { stepped = cols; }, nullptr);
        QCOMPARE(int(stepped.size()), before);

        std::unique_ptr<Connection> writer = other ? Connection::open(t->mainDbPath()) : nullptr;
        (other ? *writer : *c).exec("ALTER TABLE station ADD COLUMN note TEXT NOT NULL DEFAULT '새'");

        const QueryResult r = c->query(sql, {"01"});
        QCOMPARE(int(r.columns.size()), before + 1);
        QCOMPARE(r.columns.last(), QString("note"));
        QCOMPARE(r.value(0, before), QVariant(QString("새")));
        QCOMPARE(int(c->query(sql, {"none"}).columns.size()), before + 1);
        c->step(sql, {"none"}, [&](const QStringList& cols) { stepped = cols; }, nullptr);
        QCOMPARE(stepped.last(), QString("note"));

        // A table gone fails the kept statement as it would a new one.
        (other ? *writer : *c).exec("DROP TABLE station");
        QVERIFY_THROWS_EXCEPTION(AppError, c->query(sql, {"01"}));
    }

    // A run that fails part-way (a row that overflows, a key already taken)
    // leaves nothing running: the same statement runs again, and the
    // transaction around it can still be committed.
    void errorMidStepLeavesStatementUsable()
    {
        const QString sql =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
            " SELECT CASE WHEN i = 3 THEN abs(-9223372036854775807 - 1) ELSE i END FROM n";
        QVERIFY_THROWS_EXCEPTION(AppError, c->query(sql, {5}));
        QCOMPARE(running(c->handle()), 0);
        QCOMPARE(c->query(sql, {2}).rowCount(), 2);
        long seen = -1;
        QVERIFY_THROWS_EXCEPTION(AppError, seen = c->step(sql, {4}, nullptr, nullptr));
        QCOMPARE(seen, -1L);
        QCOMPARE(c->step(sql, {2}, nullptr, nullptr), 2L);

        const QString ins = "INSERT INTO station (code, stname) VALUES (?, ?)";
        c->exec("BEGIN IMMEDIATE");
        try {
            c->exec(ins, {"01", "중복"});
            QFAIL("a key already taken was written");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), long(SQLITE_CONSTRAINT_PRIMARYKEY));
        }
        QCOMPARE(c->exec(ins, {"04", "공항"}), 1L);
        c->exec("COMMIT");
        QCOMPARE(running(c->handle()), 0);
        // A wrong count of values is refused before the statement runs, and
        // the statement runs with the right count afterwards.
        QVERIFY_THROWS_EXCEPTION(AppError, c->exec(ins, {"05"}));
        QCOMPARE(c->exec(ins, {"05", "항구"}), 1L);
        QCOMPARE(codes(c->query("SELECT code FROM station ORDER BY code")),
                 (QStringList{"01", "02", "03", "04", "05"}));
    }

    // Closing the connection finalizes what it kept: the file is let go.
    void closingLetsTheFileGo()
    {
        c->query("SELECT * FROM station");
        c->exec("UPDATE station SET bigo = ''");
        QVERIFY(c->keptStatements() > 0);
        const auto openHandles = [&] {
            int n = 0;
            const QString db = QFileInfo(t->mainDbPath()).canonicalFilePath();
            for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::Files | QDir::System))
                n += fd.symLinkTarget() == db ? 1 : 0;
            return n;
        };
        QVERIFY(openHandles() > 0);
        c.reset();
        t.reset();   // the program's connection too
        t = std::make_unique<TestApp>();
        QCOMPARE(openHandles(), 0);
    }

    // The kept statements are bounded: the least recently used one not in
    // use goes, a second statement of a text already kept is let go.
    void cacheKeepsAtMostItsCapacity()
    {
        sqlite3* db = c->handle();
        const auto prepared = [&](const char* sql) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
            return s;
        };
        const auto all = [&] {
            QSet<sqlite3_stmt*> out;
            for (sqlite3_stmt* p = sqlite3_next_stmt(db, nullptr); p; p = sqlite3_next_stmt(db, p))
                out.insert(p);
            return out;
        };
        const auto alive = [&](sqlite3_stmt* s) { return all().contains(s); };
        const QSet<sqlite3_stmt*> before = all();
        {
            StatementCache cache(db, 2);
            sqlite3_stmt* a = prepared("SELECT 1");
            sqlite3_stmt* b = prepared("SELECT 2");
            cache.give("SELECT 1", a);
            cache.give("SELECT 2", b);
            QCOMPARE(cache.take("SELECT 1"), a);   // a in use, b the oldest free
            sqlite3_stmt* c3 = prepared("SELECT 3");
            cache.give("SELECT 3", c3);
            QVERIFY(!alive(b));
            QCOMPARE(cache.size(), 2);
            QCOMPARE(cache.take("SELECT 1"), nullptr);   // still in use
            sqlite3_stmt* a2 = prepared("SELECT 1");
            cache.give("SELECT 1", a2);   // the one in use stays kept
            QVERIFY(!alive(a2));
            cache.give("SELECT 1", a);
            QCOMPARE(cache.take("SELECT 1"), a);
            cache.give("SELECT 1", a);
            QVERIFY(alive(a) && alive(c3));
        }
        QCOMPARE(all(), before);   // the cache's statements went with it
        // Through the connection: many texts, each still right.
        for (int i = 0; i < 300; ++i)
            QCOMPARE(c->query(QString("SELECT %1").arg(i)).first().toInt(), i);
        QVERIFY(c->keptStatements() <= 64);
    }
};

QTEST_MAIN(TestKeptStatements)
#include "test_keptstatements.moc"
