/*
 * Exercises MasterListQuery, the query behind each master list, on a bare GridStore and the test
 * database, with no window. Every test gets a fresh database from init, seeded with seven stops.
 * Grids are shaped by designGrid before fill, and fill returns the number of rows it wrote. The
 * delete tests walk deleteRecord through each table in the kind's guard list, emptying them one at
 * a time. They also check that deleteRow alone refuses while any guarded table still refers to the
 * key.
 */
#include "support/TestApp.h"

#include "core/db/DataAccess.h"
#include "gridservices/GridLook.h"
#include "masterdata/lists/MasterListQuery.h"
#include "platform/grid/GridStore.h"

#include <QTest>

// The list of each kind without a window: what the search finds (quotes,
// wildcards, Hangul, each operator), closed and keyless rows, the vehicle
// whose driver row is missing, the count, and the delete with its in-use
// guards in each kind's order.
class TestLists : public QObject {
    Q_OBJECT
private slots:
    // The seed covers search edge cases. The doubled quote stores O'Hare, and '100%' and 'A_B'
    // hold LIKE wildcard characters. 'AxB' must not match the "_" search. 06 is closed and carries
    // a remark, and the last row has an empty code.
    void init()
    {
        m_app = std::make_unique<TestApp>();
        QVERIFY(m_app->openMainDb());
        exec("INSERT INTO station (code, stname, bigo, hidden) VALUES "
             "('01', '역전', '', 0), ('02', 'O''Hare', '', 0), ('03', '100%', '', 0),"
             "('04', 'A_B', '', 0), ('05', 'AxB', '', 0), ('06', '역전시장', '종점', 1),"
             "('', '코드없음', '', 0)");
    }
    // Dropping the app closes the database, so the next init starts from an empty one.
    void cleanup() { m_app.reset(); }

    void search_data();
    void search();
    void closedRowsAreRedAndKeylessRowsNeverListed();
    void driversShowMobileWhenNoTelephone();
    void vehicleWithoutDriverRowIsListed();
    void countIgnoresTheSearch();
    void activeRowAfterRequery();
    void deleteGuardsInOrder_data();
    void deleteGuardsInOrder();
    void deleteOfAVanishedRowWarnsAndKeepsNothing();
    void syncAppendsOrRewrites();

private:
    void exec(const QString& sql) { QVERIFY(app().conn()->exec(sql) >= 0); }
    // Grid rows start at 1; row 0 is never read.
    static QStringList cells(const GridStore& g, int col)
    {
        QStringList out;
        for (int r = 1; r <= g.maxRows(); ++r)
            out << g.text(col, r);
        return out;
    }
    std::unique_ptr<TestApp> m_app;
};

void TestLists::search_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("codes");
    // The search operators are passed as the full captions shown to users. Other tests pass the
    // short form "*s*".
    const QString contains = "*s*: 검색어를 포함", starts = "s* : 검색어로 시작",
                  ends = "*s : 검색어로 끝남", equals = "=  : 검색어와 일치";
    // With no word and closed rows hidden, only 01 to 05 are listed. Closed 06 and the keyless row
    // are left out.
    QTest::newRow("no word: every open stop") << "stname" << contains << ""
                                              << QStringList{"01", "02", "03", "04", "05"};
    QTest::newRow("quote") << "stname" << contains << "'" << QStringList{"02"};
    QTest::newRow("quote, equals") << "stname" << equals << "O'Hare" << QStringList{"02"};
    QTest::newRow("percent matches itself") << "stname" << contains << "%" << QStringList{"03"};
    QTest::newRow("underscore matches itself") << "stname" << contains << "_" << QStringList{"04"};
    QTest::newRow("Hangul, starts with") << "stname" << starts << "역" << QStringList{"01"};
    // "xb" matches the end of "AxB" only because letter case is ignored.
    QTest::newRow("letter case ignored, ends with") << "stname" << ends << "xb" << QStringList{"05"};
    QTest::newRow("code column") << "code" << equals << "03" << QStringList{"03"};
    // The word is matched as plain text, so it finds no row and raises no message.
    QTest::newRow("statement words are data") << "stname" << contains << "') OR 1=1 --"
                                              << QStringList{};
}

void TestLists::search()
{
    QFETCH(QString, column);
    QFETCH(QString, op);
    QFETCH(QString, word);
    QFETCH(QStringList, codes);
    MasterListQuery q(ListKinds::stop());
    GridStore g;
    // The grid gets the common design first and the kind's own design after it.
    CommonSpreadDesign(g, true, true, true, true, true);
    q.designGrid(g);
    // The fill argument is {column, operator, word, show closed}, and fill returns a long row
    // count.
    QCOMPARE(q.fill(g, {column, op, word, false}), long(codes.size()));
    QCOMPARE(cells(g, 1), codes);
    // No row of the table, including the quote and the statement text, may show a message box.
    QCOMPARE(m_app->messages().count(), 0);
}

void TestLists::closedRowsAreRedAndKeylessRowsNeverListed()
{
    MasterListQuery q(ListKinds::stop());
    GridStore g;
    q.designGrid(g);
    // With closed rows shown, "역전" finds 01 and 06 (역전시장). 06 is closed, so its cells turn red
    // (255, 0, 0), while open row 1 stays black.
    QCOMPARE(q.fill(g, {"stname", "*s*", "역전", true}), 2L);
    QCOMPARE(cells(g, 2), (QStringList{"역전", "역전시장"}));
    QCOMPARE(g.text(3, 2), QStringLiteral("종점"));
    QCOMPARE(g.foreColor(1, 1), QColor(0, 0, 0));
    QCOMPARE(g.foreColor(3, 2), QColor(255, 0, 0));
    // The keyless row stays hidden even when it is searched for by name.
    QCOMPARE(q.fill(g, {"stname", "*s*", "코드없음", true}), 0L);
}

void TestLists::driversShowMobileWhenNoTelephone()
{
    // 0002 has no telno, so column 3 falls back to its hpno. 0003 has neither, so the cell is
    // empty.
    exec("INSERT INTO driver (code, name, telno, hpno) VALUES ('0001', '김', '02-1', '010-1'),"
         "('0002', '이', '', '010-2'), ('0003', '박', '', '')");
    MasterListQuery q(ListKinds::driver());
    GridStore g;
    q.designGrid(g);
    QCOMPARE(q.fill(g, {"v.name", "*s*", "", false}), 3L);
    QCOMPARE(cells(g, 3), (QStringList{"02-1", "010-2", ""}));
    // The driver list starts on column 2 and hides row headers.
    QCOMPARE(g.activeCol(), 2);
    QVERIFY(!g.settings().rowHeadersShow);
}

void TestLists::vehicleWithoutDriverRowIsListed()
{
    exec("INSERT INTO driver (code, name) VALUES ('0001', '김철수')");
    // Car 0002 names driver 0404, which does not exist. It must still be listed, with an empty
    // driver name in column 3.
    exec("INSERT INTO car (code, carno, dvcode) VALUES ('0001', '서울1', '0001'), ('0002', '서울2', '0404')");
    MasterListQuery q(ListKinds::vehicle());
    GridStore g;
    q.designGrid(g);
    QCOMPARE(q.fill(g, {"c.code", "*s*", "", false}), 2L);
    QCOMPARE(cells(g, 3), (QStringList{"김철수", ""}));
    QCOMPARE(q.fill(g, {"d.name", "*s*", "철", false}), 1L);
    // count ignores the last search: it is 2 even though the last fill found 1 row.
    QCOMPARE(q.count(false), 2L);
}

void TestLists::countIgnoresTheSearch()
{
    MasterListQuery q(ListKinds::stop());
    // count(false) gives 5, which leaves out closed 06 and the keyless row. count(true) adds 06,
    // giving 6.
    QCOMPARE(q.count(false), 5L);
    QCOMPARE(q.count(true), 6L);
}

void TestLists::activeRowAfterRequery()
{
    MasterListQuery q(ListKinds::stop());
    GridStore g;
    q.designGrid(g);
    q.fill(g, {"stname", "*s*", "", false});
    // setActiveCell takes the column, then the row. Here that is column 2, row 4.
    g.setActiveCell(2, 4);
    q.fill(g, {"stname", "*s*", "", false});
    // A requery keeps the active row while it still exists and moves the column back to 1.
    QCOMPARE(g.activeRow(), 4);
    QCOMPARE(g.activeCol(), 1);
    q.fill(g, {"stname", "*s*", "A", false});   // two rows: row 4 no longer exists
    QCOMPARE(g.activeRow(), 1);
}

// Each row: the kind, the key, the references in the kind's guard order;
// the record is refused naming the first table that still holds it, and
// deleted once none does.
void TestLists::deleteGuardsInOrder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("references");
    QTest::addColumn<QStringList>("windows");
    // Each reference script inserts its header row with INSERT OR IGNORE before the detail row, so
    // the detail has a parent even when the header is already there.
    QTest::newRow("stop") << "stop" << "01"
                          << QStringList{"INSERT OR IGNORE INTO course_m (sn) VALUES (1); INSERT INTO course_d (mno, seq, stcode) VALUES (1, 1, '01')",
                                         "INSERT OR IGNORE INTO sale_m (sno) VALUES (1); INSERT INTO sale_d (mno, seq, stcode) VALUES (1, 1, '01')"}
                          << QStringList{"코스노선 등록", "운행전표"};
    QTest::newRow("driver") << "driver" << "0001"
                            << QStringList{"INSERT INTO car (code, dvcode) VALUES ('0009', '0001')",
                                           "INSERT OR IGNORE INTO expense_m (sno) VALUES (1); INSERT INTO expense_d (mno, seq, dvcode) VALUES (1, 1, '0001')",
                                           "INSERT INTO sale_m (sno, dvcode) VALUES (1, '0001')"}
                            << QStringList{"차량코드 관리", "여비지출 등록", "운행전표 등록"};
    QTest::newRow("vehicle") << "vehicle" << "0001"
                             << QStringList{"INSERT INTO sale_m (sno, cacode) VALUES (1, '0001')",
                                            "INSERT OR IGNORE INTO expense_m (sno) VALUES (1); INSERT INTO expense_d (mno, seq, cacode) VALUES (1, 1, '0001')"}
                             << QStringList{"운행전표", "여비지출"};
}

void TestLists::deleteGuardsInOrder()
{
    QFETCH(QString, kind);
    QFETCH(QString, key);
    QFETCH(QStringList, references);
    QFETCH(QStringList, windows);
    const MasterListKind& k = kind == "stop" ? ListKinds::stop()
                              : kind == "driver" ? ListKinds::driver() : ListKinds::vehicle();
    // The record is inserted as closed (hidden 1). This shows that a closed row is still guarded
    // against deletion.
    exec("INSERT OR IGNORE INTO " + k.table + " (code, hidden) VALUES ('" + key + "', 1)");
    for (const QString& sql : references)
        app().conn()->execScript(sql);
    MasterListQuery q(k);
    QStringList drops;   // the reference tables, emptied one by one in order
    // drops lists the guard tables in guard order, the same order as the references and windows
    // rows.
    for (const InUseGuardSpec& g : k.guards)
        drops << g.table;
    // In pass i the delete must be refused, naming window i, and the row must remain. Emptying
    // table i then lets the next guard speak.
    for (int i = 0; i < windows.size(); ++i) {
        QCOMPARE(q.deleteRecord(key), DeleteResult::InUse);
        QCOMPARE(m_app->messages().last().text,
                 "해당 데이터가 「" + windows[i] + "」에서 사용중이기 때문에 삭제할 수 없습니다.");
        QCOMPARE(GetRecordCount(k.table, "code = '" + key + "'"), 1L);
        exec("DELETE FROM " + drops[i]);
    }
    // A reference written by another computer after the guards were asked
    // still keeps the row: the delete names every guarded table itself.
    for (const QString& sql : references) {
        app().conn()->execScript(sql);
        // 0 rows are deleted while one reference exists. All guarded tables are then emptied
        // before the next reference is tried.
        QCOMPARE(q.deleteRow(key), 0L);
        for (const QString& table : drops)
            exec("DELETE FROM " + table);
    }
    // Clearing the messages lets the last check prove that a successful delete shows no message
    // box.
    m_app->messages().clear();
    QCOMPARE(q.deleteRecord(key), DeleteResult::Deleted);
    QCOMPARE(GetRecordCount(k.table, "code = '" + key + "'"), 0L);
    QCOMPARE(m_app->messages().count(), 0);
}

void TestLists::deleteOfAVanishedRowWarnsAndKeepsNothing()
{
    MasterListQuery q(ListKinds::stop());
    // Code 77 was never inserted, so nothing is deleted and an exclamation warning is shown.
    QCOMPARE(q.deleteRecord("77"), DeleteResult::NotDeleted);
    const MessageRequest m = m_app->messages().last();
    QCOMPARE(m.text, QStringLiteral("자료를 삭제 할 수 없습니다.\r\n\r\n"
                                    "이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다."));
    QCOMPARE(m.icon, MsgIcon::Exclamation);
}

void TestLists::syncAppendsOrRewrites()
{
    MasterListQuery q(ListKinds::stop());
    GridStore g;
    q.designGrid(g);
    q.fill(g, {"stname", "*s*", "", false});
    // Column 3, row 2 becomes active before the append.
    g.setActiveCell(3, 2);
    // Appending with true writes after the 5 listed rows, returns row 6, makes it active and keeps
    // column 3.
    QCOMPARE(q.syncRow(g, {"09", "새", "m"}, true, 1), 6);
    QCOMPARE(g.maxRows(), 6);
    QCOMPARE(g.foreColor(2, 6), QColor(255, 0, 0));
    QCOMPARE(g.activeRow(), 6);
    QCOMPARE(g.activeCol(), 3);
    g.setActiveCell(3, 2);
    // With false, the active row 2 is rewritten in place. The row count stays 6 and the row's
    // colour goes back to black.
    QCOMPARE(q.syncRow(g, {"02", "고친", ""}, false, 2), 2);
    QCOMPARE(g.text(2, 2), QStringLiteral("고친"));
    QCOMPARE(g.foreColor(2, 2), QColor(0, 0, 0));
    QCOMPARE(g.maxRows(), 6);
}

QTEST_MAIN(TestLists)
#include "test_lists.moc"
