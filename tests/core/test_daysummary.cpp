#include "core/db/DataAccess.h"
#include "core/db/DaySummary.h"
#include "support/TestApp.h"

#include <QRandomGenerator>
#include <QTest>

// The voucher insert trigger as the previous program made it: it summed the
// voucher's lines through temporary tables, a new voucher's (none) too.
const char* const kPreviousVoucherInsert = R"sql(CREATE TRIGGER sale_day_voucher_insert AFTER INSERT ON sale_m BEGIN
    UPDATE sale_day SET qnt = sale_day.qnt - l.qnt, subtot = sale_day.subtot - l.subtot,
            cash = sale_day.cash - l.cash, total = sale_day.total - l.total,
            lines = sale_day.lines - l.lines
        FROM sale_day_counted AS v,
             (SELECT stcode, SUM(qnt) AS qnt, SUM(subtot) AS subtot, SUM(cash) AS cash,
                     SUM(total) AS total, COUNT(*) AS lines
              FROM sale_d WHERE mno = NEW.sno GROUP BY stcode) AS l
        WHERE v.sno = NEW.sno AND (v.dealdate IS NOT NEW.dealdate OR v.csno IS NOT NEW.csno)
            AND sale_day.dealdate = v.dealdate AND sale_day.csno = v.csno
            AND sale_day.stcode = l.stcode;
    DELETE FROM sale_day WHERE lines = 0 AND (dealdate, csno) = (
        SELECT dealdate, csno FROM sale_day_counted
        WHERE sno = NEW.sno AND (dealdate IS NOT NEW.dealdate OR csno IS NOT NEW.csno));
    INSERT INTO sale_day (dealdate, csno, stcode, qnt, subtot, cash, total, lines)
        SELECT NEW.dealdate, NEW.csno, stcode, SUM(qnt), SUM(subtot), SUM(cash), SUM(total), COUNT(*)
        FROM sale_d WHERE mno = NEW.sno AND NOT EXISTS (
            SELECT 1 FROM sale_day_counted
            WHERE sno = NEW.sno AND dealdate IS NEW.dealdate AND csno IS NEW.csno)
        GROUP BY stcode
        ON CONFLICT (dealdate, csno, stcode) DO UPDATE SET qnt = qnt + excluded.qnt,
            subtot = subtot + excluded.subtot, cash = cash + excluded.cash,
            total = total + excluded.total, lines = lines + excluded.lines;
    INSERT INTO sale_day_counted (sno, dealdate, csno, lines)
        VALUES (NEW.sno, NEW.dealdate, NEW.csno, (SELECT COUNT(*) FROM sale_d WHERE mno = NEW.sno))
        ON CONFLICT (sno) DO UPDATE SET dealdate = excluded.dealdate, csno = excluded.csno,
            lines = excluded.lines;
END)sql";

// The lines' day summary (sale_day) against a GROUP BY over the lines, after
// writes of every kind from the program's connection and from others.
class TestDaySummary : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> t;

    // Rows a write left behind in the summary's notes table, where the
    // database has one.
    static int notesLeft(Connection& c)
    {
        if (c.query("SELECT 1 FROM sqlite_master WHERE name = 'sale_day_replaced'").isEmpty())
            return 0;
        return c.query("SELECT COUNT(*) FROM sale_day_replaced").first().toInt();
    }

    // The summary's table and triggers as sqlite_master holds them.
    static QStringList objects(Connection& c)
    {
        const QueryResult r = c.query(QStringLiteral(
            "SELECT type || ' ' || name || ': ' || sql FROM sqlite_master"
            " WHERE name LIKE 'sale\\_day%' ESCAPE '\\' ORDER BY name"));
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
    }
    void cleanup() { t.reset(); }

    // Random steps through four connections: the program's, a second one as
    // another computer's, one without foreign keys (a writer that leaves
    // lines without their voucher, and brings vouchers back under old
    // numbers) and one with recursive triggers (REPLACE then fires the delete
    // triggers). Rows are replaced by every form of REPLACE, and kept by
    // OR IGNORE and upserts; vouchers are renumbered, moved or given a Null
    // date or route under every conflict form, one row or several (OR FAIL
    // keeps the rows before the one that fails). Every step is checked, the
    // notes table included; some run in a transaction rolled back.
    void summaryEqualsTheLinesAfterEveryStep_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 4u})
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }
    void summaryEqualsTheLinesAfterEveryStep()
    {
        QFETCH(quint32, seed);
        QRandomGenerator rnd(seed);
        Connection& program = *app().conn();
        auto other = Connection::open(t->mainDbPath());
        auto loose = Connection::open(t->mainDbPath());
        loose->exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        auto recursive = Connection::open(t->mainDbPath());
        recursive->exec(QStringLiteral("PRAGMA recursive_triggers=ON"));
        Connection* writers[] = {&program, other.get(), loose.get(), recursive.get()};

        const QStringList days{"2026-03-01", "2026-03-02", "2026-03-09"};
        const QStringList stops{"S1", "s1", "S2", "S3"};   // S1 and s1 are one stop
        auto pick = [&](const QStringList& l) { return l[int(rnd.bounded(l.size()))]; };
        auto number = [&](int below) { return qint64(rnd.bounded(below)); };
        auto anyVoucher = [&](Connection& c) {
            // Now and then a number no voucher has (for the loose writer's orphans).
            return rnd.bounded(8) == 0
                       ? qint64(1 + rnd.bounded(40))
                       : c.query("SELECT sno FROM sale_m ORDER BY sno LIMIT 1"
                                 " OFFSET ? % max(1, (SELECT COUNT(*) FROM sale_m))",
                                 {number(1000)})
                             .first().toLongLong();
        };
        // Some of the lines, the same for the same seed.
        auto someLines = [&](int count) {
            return QString(" WHERE rowid IN (SELECT rowid FROM sale_d ORDER BY rowid LIMIT %1"
                           " OFFSET %2 % max(1, (SELECT COUNT(*) FROM sale_d)))")
                .arg(count).arg(number(1000));
        };

        int summaryRows = 0;
        bool sawOrphans = false;
        for (int step = 0; step < 400; ++step) {
            Connection& c = *writers[rnd.bounded(4)];
            const bool rolledBack = rnd.bounded(10) == 0;
            QString done;
            try {
                if (rolledBack)
                    c.exec("BEGIN");
                switch (rnd.bounded(13)) {
                case 0:
                case 1: {
                    // A voucher, now and then under a number of one deleted.
                    const QVariant sno = rnd.bounded(4) == 0 ? QVariant(1 + number(30)) : QVariant();
                    done = "voucher insert";
                    c.exec("INSERT INTO sale_m (sno, dealdate, csno) VALUES (?, ?, ?)",
                           {sno, pick(days), 1 + number(3)});
                    break;
                }
                case 2:
                case 3: {
                    const qint64 mno = anyVoucher(c);
                    const qint64 q = number(5);
                    done = "line insert";
                    c.exec("INSERT INTO sale_d (mno, seq, stcode, qnt, subtot, cash, total)"
                           " VALUES (?, (SELECT ifnull(MAX(seq), 0) + 1 FROM sale_d WHERE mno = ?),"
                           " ?, ?, ?, ?, ?)",
                           {mno, mno, pick(stops), q, q * 1500, number(3) * 500, q * 1500 + 500});
                    break;
                }
                case 4: {
                    // A line's stop, values or voucher changed, or written unchanged.
                    const int what = int(rnd.bounded(4));
                    done = "line update " + QString::number(what);
                    const QString set = what == 0   ? "stcode = '" + pick(stops) + "'"
                                        : what == 1 ? "qnt = qnt + 1, total = total - 700"
                                        : what == 2 ? "mno = " + QString::number(anyVoucher(c))
                                                    : QString("qnt = qnt, stcode = stcode");
                    c.exec("UPDATE OR IGNORE sale_d SET " + set + someLines(2));
                    break;
                }
                case 5:
                    done = "line delete";
                    c.exec("DELETE FROM sale_d" + someLines(1));
                    break;
                case 6: {
                    // The voucher's date or route changed, or saved as it was.
                    const int what = int(rnd.bounded(3));
                    done = "voucher update " + QString::number(what);
                    const QString set = what == 0   ? "dealdate = '" + pick(days) + "'"
                                        : what == 1 ? "csno = " + QString::number(1 + number(3))
                                                    : QString("dealdate = dealdate, csno = csno, sumqnt = 1");
                    c.exec("UPDATE sale_m SET " + set + " WHERE sno = ?", {anyVoucher(c)});
                    break;
                }
                case 7:
                    done = "voucher delete";
                    c.exec("DELETE FROM sale_m WHERE sno = ?", {anyVoucher(c)});
                    break;
                case 8: {
                    // A line written over a key that is likely taken.
                    static const char* const forms[] = {
                        "INSERT OR REPLACE INTO", "REPLACE INTO", "INSERT OR IGNORE INTO",
                        "INSERT OR FAIL INTO", "INSERT OR ABORT INTO", "INSERT OR ROLLBACK INTO"};
                    const int what = int(rnd.bounded(7));
                    const qint64 q = number(5);
                    const QString conflict = what == 6 ? " ON CONFLICT (mno, seq) DO UPDATE SET"
                                                         " qnt = excluded.qnt, stcode = excluded.stcode"
                                                       : QString();
                    done = QString(what == 6 ? "line upsert" : forms[what]) + " sale_d";
                    c.exec(QString(what == 6 ? "INSERT INTO" : forms[what])
                               + " sale_d (mno, seq, stcode, qnt, subtot, cash, total)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?)" + conflict,
                           {anyVoucher(c), 1 + number(3), pick(stops), q, q * 1500,
                            number(3) * 500, q * 1500 + 500});
                    break;
                }
                case 9: {
                    // Lines moved onto another line's key, or kept where it is taken
                    // (OR FAIL keeping the lines moved before).
                    static const char* const forms[] = {
                        "UPDATE OR REPLACE", "UPDATE OR REPLACE", "UPDATE OR REPLACE",
                        "UPDATE OR IGNORE", "UPDATE OR FAIL", "UPDATE OR ROLLBACK"};
                    const QString form = forms[rnd.bounded(6)];
                    const QString set = rnd.bounded(2) == 0
                                            ? "seq = " + QString::number(1 + number(3))
                                            : QString("mno = %1, seq = %2")
                                                  .arg(anyVoucher(c)).arg(1 + number(3));
                    done = form + " sale_d " + set;
                    c.exec(form + " sale_d SET " + set + someLines(1 + int(rnd.bounded(2))));
                    break;
                }
                case 11: {
                    // A voucher's number, date or route rewritten under a conflict
                    // form: onto a number likely in use, to Null (which its rule
                    // refuses), or moved; on one voucher or two, the second
                    // the one that may fail.
                    static const char* const forms[] = {
                        "UPDATE", "UPDATE OR IGNORE", "UPDATE OR FAIL", "UPDATE OR ABORT",
                        "UPDATE OR ROLLBACK", "UPDATE OR REPLACE"};
                    const QString form = forms[rnd.bounded(6)];
                    const qint64 first = anyVoucher(c);
                    const qint64 second = anyVoucher(c);
                    const int what = int(rnd.bounded(5));
                    const QString onSecond = "CASE WHEN sno = " + QString::number(second) + " THEN ";
                    const QString set =
                        what == 0   ? "sno = " + QString::number(anyVoucher(c))
                        : what == 1 ? "dealdate = " + onSecond + "NULL ELSE '" + pick(days) + "' END"
                        : what == 2 ? "csno = " + onSecond + "NULL ELSE " + QString::number(1 + number(3)) + " END"
                        : what == 3 ? "dealdate = '" + pick(days) + "', sno = " + onSecond
                                          + QString::number(anyVoucher(c)) + " ELSE sno END"
                                    : "rowid = " + onSecond + QString::number(1 + number(45))
                                          + " ELSE sno END";   // the number by its other name
                    done = form + " sale_m SET " + set + QString(" WHERE sno IN (%1, %2)").arg(first).arg(second);
                    c.exec(done);
                    break;
                }
                case 12: {
                    // A voucher or a line inserted over a key likely taken, kept or
                    // turned into an update by an upsert, or refused.
                    const int what = int(rnd.bounded(6));
                    const qint64 sno = anyVoucher(c);
                    if (what < 4) {
                        static const char* const tails[] = {
                            " ON CONFLICT (sno) DO UPDATE SET dealdate = excluded.dealdate,"
                            " csno = excluded.csno",
                            " ON CONFLICT DO UPDATE SET sno = excluded.sno + 100",
                            " ON CONFLICT DO NOTHING", ""};
                        done = QString(what == 3 ? "INSERT OR FAIL" : "INSERT") + " INTO sale_m"
                               " (sno, dealdate, csno) VALUES (" + QString::number(sno) + ", '"
                               + pick(days) + "', " + QString::number(1 + number(3)) + ")" + tails[what];
                    } else {
                        const qint64 q = number(5);
                        done = QString("INSERT INTO sale_d (mno, seq, stcode, qnt, subtot, cash, total)"
                                       " VALUES (%1, %2, '%3', %4, %5, 0, %5)")
                                   .arg(sno).arg(1 + number(3)).arg(pick(stops)).arg(q).arg(q * 1500)
                               + (what == 4 ? " ON CONFLICT DO NOTHING"
                                            : " ON CONFLICT DO UPDATE SET mno = excluded.mno + 1,"
                                              " stcode = excluded.stcode");
                    }
                    c.exec(done);
                    break;
                }
                default: {
                    // A voucher written over a number in use, or renumbered onto one.
                    const int what = int(rnd.bounded(3));
                    const qint64 sno = anyVoucher(c);
                    done = QString(what == 0 ? "REPLACE INTO sale_m "
                                   : what == 1 ? "INSERT OR IGNORE INTO sale_m "
                                               : "UPDATE OR REPLACE sale_m SET sno = ")
                           + QString::number(sno);
                    if (what == 2)
                        c.exec("UPDATE OR REPLACE sale_m SET sno = ? WHERE sno = ?",
                               {sno, anyVoucher(c)});
                    else
                        c.exec(QString(what == 0 ? "REPLACE" : "INSERT OR IGNORE")
                                   + " INTO sale_m (sno, dealdate, csno) VALUES (?, ?, ?)",
                               {sno, pick(days), 1 + number(3)});
                }
                }
                if (rolledBack) {
                    QVERIFY2(DaySummary::difference(c).isEmpty(), qPrintable(done + " in a transaction"));
                    c.exec("ROLLBACK");
                }
            } catch (const AppError& e) {
                // A line under a missing voucher, or a number in use: refused whole
                // (OR FAIL keeps what came before; OR ROLLBACK ends the transaction).
                if (rolledBack) {
                    try {
                        c.exec("ROLLBACK");
                    } catch (const AppError&) {
                    }
                }
                done += " refused (" + e.description() + ")";
            }
            const QString diff = DaySummary::difference(program);
            QVERIFY2(diff.isEmpty(), qPrintable(QString("step %1, %2:\n%3").arg(step).arg(done, diff)));
            QVERIFY2(notesLeft(program) == 0, qPrintable(QString("step %1, %2: notes left").arg(step).arg(done)));
            summaryRows = qMax(summaryRows, program.query("SELECT COUNT(*) FROM sale_day").first().toInt());
            sawOrphans = sawOrphans
                         || program.query("SELECT COUNT(*) FROM sale_d"
                                          " WHERE mno NOT IN (SELECT sno FROM sale_m)")
                                    .first().toInt() > 0;
        }
        // The steps reached what they mean to test.
        QVERIFY(summaryRows > 3);
        QVERIFY(sawOrphans);
    }

    // An insert, of a voucher's header or of a line, costs the summary a few
    // lookups beyond the sums it changes: none of its statements, the
    // triggers' included, builds a temporary table or sorts (which made a
    // bulk writer's every header cost several times its insert).
    void insertsBuildNoTemporaryTable_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::newRow("header") << "INSERT INTO sale_m (dealdate, csno) VALUES ('2026-03-01', 1)";
        QTest::newRow("line") << "INSERT INTO sale_d (mno, seq, stcode, qnt) VALUES (1, 1, 'S1', 2)";
    }
    void insertsBuildNoTemporaryTable()
    {
        QFETCH(QString, insert);
        const QueryResult program = app().conn()->query("EXPLAIN " + insert);
        QStringList opcodes;
        for (int i = 0; i < program.rowCount(); ++i)
            opcodes << program.value(i, 1).toString();
        QVERIFY(opcodes.contains("Program"));   // the triggers are in the listing
        for (const char* temporary : {"OpenEphemeral", "OpenAutoindex", "SorterOpen"})
            QVERIFY2(!opcodes.contains(temporary), temporary);
    }

    // A database made before the summary, with a part of it lost or changed,
    // or with it as an older program made it, gets it whole at open, filled
    // from the lines already written; what is no longer part of it goes.
    void openAddsAndFillsTheSummary_data()
    {
        QTest::addColumn<QStringList>("damage");
        QTest::newRow("made before it") << QStringList{"DROP ALL"};
        // An older program's: a voucher's move taken out of the summary before
        // the row is written (a row OR IGNORE skips then drifts), and its
        // notes; the summary already off.
        QTest::newRow("made by an older program")
            << QStringList{"DROP TRIGGER sale_day_voucher_update",
                           "CREATE TRIGGER sale_day_voucher_move_out BEFORE UPDATE OF sno, dealdate,"
                           " csno ON sale_m BEGIN DELETE FROM sale_day WHERE dealdate = OLD.dealdate"
                           " AND csno = OLD.csno; END",
                           "CREATE TABLE sale_day_replaced (mno INTEGER, seq INTEGER)",
                           "INSERT INTO sale_day_replaced VALUES (1, 1)",
                           "UPDATE sale_day SET qnt = qnt + 7"};
        QTest::newRow("made by the previous program")
            << QStringList{"DROP TRIGGER sale_day_voucher_insert", kPreviousVoucherInsert,
                           "UPDATE sale_day SET qnt = qnt + 7"};
        QTest::newRow("a trigger changed")
            << QStringList{"DROP TRIGGER sale_day_line_delete",
                           "CREATE TRIGGER sale_day_line_delete AFTER DELETE ON sale_d BEGIN"
                           " SELECT 1; END"};
        // Without it a voucher's delete leaves its lines in the summary.
        QTest::newRow("a trigger lost")
            << QStringList{"DROP TRIGGER sale_day_voucher_delete", "DELETE FROM sale_m WHERE sno = 3"};
        QTest::newRow("the table lost") << QStringList{"DROP TABLE sale_day"};
        QTest::newRow("the counts lost") << QStringList{"DROP TABLE sale_day_counted"};
    }
    void openAddsAndFillsTheSummary()
    {
        QFETCH(QStringList, damage);
        Connection& c = *app().conn();
        const QStringList made = objects(c);
        QCOMPARE(made.size(), 10);   // two tables, an index, seven triggers
        c.exec("INSERT INTO sale_m (sno, dealdate, csno) VALUES (1, '2026-03-01', 1),"
               " (2, '2026-03-01', 1), (3, '2026-03-02', 2)");
        c.exec("INSERT INTO sale_d (mno, seq, stcode, qnt, subtot, cash, total) VALUES"
               " (1, 1, 'S1', 2, 3000, 0, 3000), (1, 2, 's1', 1, 1500, 500, 2000),"
               " (2, 1, 'S1', 1, 1500, 0, 1500), (3, 1, 'S2', 4, 6000, 0, 6000)");
        c.exec("DELETE FROM sale_m WHERE sno = 2");
        for (const QString& sql : damage) {
            if (sql != "DROP ALL") {
                c.exec(sql);
                continue;
            }
            for (const QString& object : made) {
                if (!object.startsWith("index "))
                    c.exec("DROP " + object.section(':', 0, 0));
            }
        }
        CloseDB();

        QVERIFY(OpenDB(t->mainDbPath(), QString()));
        Connection& reopened = *app().conn();
        QCOMPARE(objects(reopened), made);
        QCOMPARE(DaySummary::difference(reopened), QString());
        QCOMPARE(reopened.query("SELECT qnt || '/' || lines FROM sale_day WHERE stcode = 'S1'")
                     .first().toString(),
                 QString("3/2"));
        QCOMPARE(notesLeft(reopened), 0);
        // And kept from then on.
        reopened.exec("UPDATE sale_m SET dealdate = '2026-03-02' WHERE sno = 1");
        reopened.exec("UPDATE OR IGNORE sale_m SET dealdate = NULL WHERE sno = 1");
        reopened.exec("DELETE FROM sale_d WHERE mno = 1 AND seq = 2");
        QCOMPARE(DaySummary::difference(reopened), QString());
    }

    // A summary already as the program makes it is left as it is at open:
    // filling a year's summary again would hold up every start by seconds.
    // (A sum put off by hand shows it was not filled again.)
    void openLeavesAnUpToDateSummary()
    {
        Connection& c = *app().conn();
        c.exec("INSERT INTO sale_m (sno, dealdate, csno) VALUES (1, '2026-03-01', 1)");
        c.exec("INSERT INTO sale_d (mno, seq, stcode, qnt, subtot, cash, total) VALUES"
               " (1, 1, 'S1', 2, 3000, 0, 3000)");
        c.exec("UPDATE sale_day SET qnt = 99");
        const QStringList made = objects(c);
        CloseDB();

        QVERIFY(OpenDB(t->mainDbPath(), QString()));
        QCOMPARE(objects(*app().conn()), made);
        QCOMPARE(app().conn()->query("SELECT qnt FROM sale_day").first().toInt(), 99);
    }
};

QTEST_GUILESS_MAIN(TestDaySummary)
#include "test_daysummary.moc"
