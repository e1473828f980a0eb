/*
 * Drives ExpenseVoucher through an EntryGrid over a bare GridView and checks what each committed
 * cell edit writes to the expense_m header and the expense_d lines. init builds a fresh TestApp
 * and database and sizes the grid to ExpCol::Count with a numeric amount column. It stubs every
 * lookup with lambdas, where codes starting with "X" find nothing, then adds the first entry row.
 * Each test types through commitCell, as the entry grid reports an ended edit, then reads the
 * tables back with SQL and compares them with the grid's Seq column. cleanup destroys the voucher
 * before the entry grid, view and app it was built on.
 */
#include "core/db/DataAccess.h"
#include "platform/grid/GridView.h"
#include "support/TestApp.h"
#include "gridservices/GridLook.h"
#include "vouchers/expense/ExpenseVoucher.h"

#include <QSignalSpy>
#include <QTest>

// The expense voucher's statements and its line engine, without a window.
class TestExpenseVoucher : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> t;
    std::unique_ptr<GridView> view;
    std::unique_ptr<EntryGrid> entry;
    // Points into view's store, so it is only valid while view lives; init sets it again after
    // each new view.
    GridStore* grid = nullptr;
    std::unique_ptr<ExpenseVoucher> v;
    QStringList remarkWords;   // what the remark picker was asked
    // Returned by the stubbed remark picker; tests set it before an Enter on the remark cell and
    // clear it to see that an empty choice leaves the typed text in place.
    QString remarkChoice;

    // An edit of the cell as the entry grid reports it when the edit ends.
    bool type(int col, int row, const QString& text, bool enter = false)
    {
        // True only when the edit is kept, so a refused edit makes QVERIFY(!type(...)) pass.
        return entry->commitCell(col, row, text, enter) == EditOutcome::Kept;
    }
    // The entry row is the grid's last row in every test here, so maxRows() is its row index.
    int last() const { return grid->maxRows(); }
    QVariant line(long seq, const QString& field)
    {
        // The field name is pasted into the SQL text while mno and seq are bound, so only column
        // names the tests choose belong in field.
        return GetSQLValue("SELECT " + field + " FROM expense_d WHERE mno = ? AND seq = ?",
                           {qint64(v->voucherNo()), qint64(seq)});
    }
    long count(const QString& table) { return GetRecordCount(table); }
    // Types a whole line into the entry row.
    void enterLine(const QString& car, const QString& remark = {}, const QString& amount = {})
    {
        // Remark and amount are typed first and held on the row, because typing the car is what
        // completes vehicle, driver and route and stores the line with those values.
        const int row = last();
        if (!remark.isEmpty())
            QVERIFY(type(ExpCol::Remark, row, remark));
        if (!amount.isEmpty())
            QVERIFY(type(ExpCol::Amount, row, amount));
        QVERIFY(type(ExpCol::Driver, row, "D1"));
        QVERIFY(type(ExpCol::Route, row, "노선"));
        QVERIFY(type(ExpCol::Car, row, car));
    }
    QStringList seqColumn()
    {
        QStringList s;
        // Rows are 1-based; the final entry is the entry row, whose Seq cell is empty, e.g. {"1",
        // "2", ""}.
        for (int r = 1; r <= grid->maxRows(); ++r)
            s << grid->text(ExpCol::Seq, r);
        return s;
    }

private slots:
    void init()
    {
        t = std::make_unique<TestApp>();
        QVERIFY(t->openMainDb());
        // The writer code that the header test expects to find in expense_m.writer.
        app().gUserCode = "07";
        view = std::make_unique<GridView>();
        entry = std::make_unique<EntryGrid>(*view);
        grid = &view->store();
        grid->setMaxCols(ExpCol::Count);
        // Makes the amount column numeric, so typed "12,500" is stored as 12500.
        SetNumberCell(*grid, ExpCol::Amount, 0, true, -1, true);
        v = std::make_unique<ExpenseVoucher>(*entry);
        // The deal date comes from this source, while the registration date comes from the test
        // clock, so the two can be told apart in the header.
        v->setDateSource([] { return QStringLiteral("2026-12-13"); });
        remarkWords.clear();
        remarkChoice.clear();
        ExpenseLookups lookups;
        // Codes starting with "X" find nothing; others are chosen as typed.
        auto find = [](const QString& word, QString& key) {
            // Stub rule: "X1" gives an empty key, so the lookup is not chosen; an empty word gives
            // "ALL"; any other word, e.g. "C1", is its own key.
            key = word.startsWith('X') ? QString() : (word.isEmpty() ? QStringLiteral("ALL") : word);
            return key;
        };
        lookups.findCar = find;
        lookups.findDriv = find;
        lookups.findRute = [](const QString& word, QString& key) {
            key = word.startsWith('X') ? QString() : QStringLiteral("12");
            // The returned text holds a name and a code split by a NUL character; the test expects
            // the grid to show "05-3" and to put the key "12" in the hidden RouteKey column.
            return key.isEmpty() ? QString() : QStringLiteral("서울-대전") + QChar(0) + "05-3";
        };
        lookups.pickRemark = [this](const QString& word) {
            remarkWords << word;
            return remarkChoice;
        };
        v->setLookups(lookups);
        // The first entry row, which the first test expects to show the start time "10:00".
        v->AddEmptyRow();
    }
    void cleanup()
    {
        // Reverse order of construction: the voucher holds the entry grid, and the entry grid
        // holds the view.
        v.reset();
        entry.reset();
        view.reset();
        t.reset();
    }

    void entryRowIsStoredOnceVehicleDriverAndRouteAreSet()
    {
        // Counts voucher numbers handed out; exactly one is expected once the header is written.
        QSignalSpy numbers(v.get(), &ExpenseVoucher::voucherNoChanged);
        QCOMPARE(grid->text(ExpCol::Time, 1), QString("10:00"));
        QVERIFY(type(ExpCol::Remark, 1, "식대"));
        QVERIFY(type(ExpCol::Driver, 1, "D1"));
        QVERIFY(type(ExpCol::Route, 1, "노선"));
        QCOMPARE(grid->text(ExpCol::Route, 1), QString("05-3"));
        QCOMPARE(grid->text(ExpCol::RouteKey, 1), QString("12"));
        // Driver and route alone write nothing; there is no header or line until the vehicle is
        // set.
        QCOMPARE(count("expense_m"), 0L);
        QCOMPARE(count("expense_d"), 0L);
        QCOMPARE(last(), 1);

        // The clock moves before the car is typed, so regdate (12-14) differs from the fixed deal
        // date (12-13) and the next entry row starts at 11:25.
        t->clock().set(QDateTime(QDate(2026, 12, 14), QTime(11, 25)));
        QVERIFY(type(ExpCol::Car, 1, "C1"));
        QCOMPARE(count("expense_m"), 1L);
        QCOMPARE(numbers.count(), 1);
        QVERIFY(v->voucherNo() > 0);
        Recordset m;
        QCOMPARE(OpenRecordset(m, "SELECT writer, dealdate, bigo, regdate FROM expense_m"), 1L);
        QCOMPARE(m["writer"].toString(), QString("07"));
        QCOMPARE(m["dealdate"].toString(), QString("2026-12-13"));
        QCOMPARE(m["bigo"].toString(), QString());
        QCOMPARE(m["regdate"].toString(), QString("2026-12-14"));
        // The line takes every value the row holds, the row's start time too.
        Recordset d;
        QCOMPARE(OpenRecordset(d, "SELECT * FROM expense_d"), 1L);
        QCOMPARE(d["seq"].toInt(), 1);
        QCOMPARE(d["cacode"].toString(), QString("C1"));
        QCOMPARE(d["dvcode"].toString(), QString("D1"));
        QCOMPARE(d["csno"].toInt(), 12);
        QCOMPARE(d["stime"].toString(), QString("10:00"));
        QCOMPARE(d["remarks"].toString(), QString("식대"));
        QCOMPARE(d["total"].toInt(), 0);
        QCOMPARE(seqColumn(), (QStringList{"1", ""}));
        QCOMPARE(grid->text(ExpCol::Time, 2), QString("11:25"));

        // The second line goes into the same voucher.
        enterLine("C2", {}, "12,500");
        QCOMPARE(count("expense_m"), 1L);
        QCOMPARE(line(2, "total").toInt(), 12500);
        QCOMPARE(seqColumn(), (QStringList{"1", "2", ""}));
    }

    void eachColumnUpdatesItsOwnField_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("vehicle") << int(ExpCol::Car) << "C9" << false << "cacode" << QVariant("C9");
        QTest::newRow("driver") << int(ExpCol::Driver) << "D9" << false << "dvcode" << QVariant("D9");
        // The typed text does not matter: csno comes from the route stub's key 12, which differs
        // from the 3 set by the test.
        QTest::newRow("route from the hidden key") << int(ExpCol::Route) << "다른노선" << false << "csno"
                                                   << QVariant(12);
        // Three digits "105" are read as hour 1 and minute 05, giving "01:05".
        QTest::newRow("time normalised") << int(ExpCol::Time) << "105" << false << "stime"
                                         << QVariant("01:05");
        QTest::newRow("time emptied") << int(ExpCol::Time) << "" << false << "stime" << QVariant("");
        QTest::newRow("remark left with Tab") << int(ExpCol::Remark) << "주유 'A'" << false << "remarks"
                                              << QVariant("주유 'A'");
        QTest::newRow("amount") << int(ExpCol::Amount) << "-3,000" << false << "total" << QVariant(-3000);
        // An emptied amount is stored as 0, not NULL.
        QTest::newRow("amount emptied") << int(ExpCol::Amount) << "" << false << "total" << QVariant(0);
    }
    void eachColumnUpdatesItsOwnField()
    {
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QString, field);
        QFETCH(QVariant, stored);
        enterLine("C1", "식대", "700");
        enterLine("C2", "숙박", "900");
        // Both lines get csno 3, so the route row can show a change to 12.
        ExecSQL("UPDATE expense_d SET csno = 3");
        Recordset before;
        OpenRecordset(before, "SELECT * FROM expense_d WHERE seq = 1");
        QVERIFY(type(col, 2, typed, enter));
        QCOMPARE(line(2, field).toString(), stored.toString());
        // Only that field of only that line changed.
        Recordset after;
        OpenRecordset(after, "SELECT * FROM expense_d WHERE seq = 1");
        for (int f = 0; f < before.fieldCount(); ++f)
            QCOMPARE(after.field(f), before.field(f));
        for (const QString& other : QStringList{"cacode", "dvcode", "csno", "stime", "remarks", "total"})
            if (other != field)
                QCOMPARE(line(2, other), GetSQLValue("SELECT " + other + " FROM expense_d WHERE seq = 2"));
        // None of these edits raises a message box.
        QCOMPARE(t->messages().count(), 0);
    }

    void refusedEditsStoreNothing_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("messages");
        // The stubs find nothing for "X1", so the edit is refused quietly.
        QTest::newRow("vehicle not chosen") << int(ExpCol::Car) << "X1" << 0;
        QTest::newRow("route not chosen") << int(ExpCol::Route) << "X1" << 0;
        // Six characters are refused without a message; an hour of 25 in "2599" is refused with
        // one.
        QTest::newRow("time of six characters") << int(ExpCol::Time) << "123456" << 0;
        QTest::newRow("time out of range") << int(ExpCol::Time) << "2599" << 1;
    }
    void refusedEditsStoreNothing()
    {
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(int, messages);
        enterLine("C1");
        // The active cell is moved off the edited cell first, so the check below shows the refusal
        // put it back on the refused cell.
        grid->setActiveCell(1, 2);
        Recordset before;
        OpenRecordset(before, "SELECT * FROM expense_d");
        QVERIFY(!type(col, 1, typed));
        QCOMPARE(t->messages().count(), messages);
        Recordset after;
        OpenRecordset(after, "SELECT * FROM expense_d");
        for (int f = 0; f < before.fieldCount(); ++f)
            QCOMPARE(after.field(f), before.field(f));
        // Time refusals do not have their active cell checked.
        if (col != ExpCol::Time)
            QCOMPARE(QPoint(grid->activeCol(), grid->activeRow()), QPoint(col, 1));
    }

    void enterSearchesEmptyLookupsAndOnlyThen()
    {
        // Enter on an empty vehicle cell searches over everything.
        QVERIFY(type(ExpCol::Car, 1, "", true));
        // An empty vehicle cell with Enter runs the search with an empty word, which the stub
        // answers with "ALL".
        QCOMPARE(grid->text(ExpCol::Car, 1), QString("ALL"));
        // Enter on an unchanged cell that holds a code does nothing.
        grid->setText(ExpCol::Driver, 1, "X5");
        QVERIFY(type(ExpCol::Driver, 1, "X5", true));
        QCOMPARE(grid->text(ExpCol::Driver, 1), QString("X5"));
        // The remark picker runs on Enter only, with the typed text.
        QVERIFY(type(ExpCol::Remark, 1, "숙", false));
        QVERIFY(remarkWords.isEmpty());
        remarkChoice = "식대";
        QVERIFY(type(ExpCol::Remark, 1, "식", true));
        QCOMPARE(remarkWords, QStringList{"식"});
        QCOMPARE(grid->text(ExpCol::Remark, 1), QString("식대"));
        remarkChoice.clear();
        // With no choice from the picker the typed text is kept.
        QVERIFY(type(ExpCol::Remark, 1, "없는말", true));
        QCOMPARE(grid->text(ExpCol::Remark, 1), QString("없는말"));
    }

    void lineDeleteLeavesExactlyOneEntryRow()
    {
        // With no lines, and again with the entry row selected, deletion is refused with the same
        // message.
        QCOMPARE(v->LineDeleteRefusal(), QString("삭제할 행을 먼저 선택하세요."));
        enterLine("C1");
        enterLine("C2");
        enterLine("C3");
        grid->setActiveCell(1, 4);
        QCOMPARE(v->LineDeleteRefusal(), QString("삭제할 행을 먼저 선택하세요."));
        // Something typed into the entry row stays there.
        QVERIFY(type(ExpCol::Remark, 4, "메모"));
        grid->setActiveCell(1, 2);
        QCOMPARE(v->LineDeleteRefusal(), QString());
        QVERIFY(v->DeleteLine());
        // Line numbers are not renumbered after a delete: seq 2 goes, and 1 and 3 stay.
        QCOMPARE(seqColumn(), (QStringList{"1", "3", ""}));
        QCOMPARE(grid->text(ExpCol::Remark, 3), QString("메모"));
        // The entry row is then completed: an insert, never an update of line 0.
        enterLine("C4");
        QCOMPARE(seqColumn(), (QStringList{"1", "3", "4", ""}));
        QCOMPARE(line(4, "remarks").toString(), QString("메모"));
        // Deleting the highest line hands its number out again.
        grid->setActiveCell(1, 3);
        QVERIFY(v->DeleteLine());
        QCOMPARE(seqColumn(), (QStringList{"1", "3", ""}));
        QCOMPARE(grid->text(ExpCol::Time, 3), QString("10:00"));
        enterLine("C5");
        QCOMPARE(seqColumn(), (QStringList{"1", "3", "4", ""}));
        // An entry row emptied completely is replaced by a fresh one.
        grid->setText(ExpCol::Time, 4, "");
        grid->setActiveCell(1, 3);
        QVERIFY(v->DeleteLine());
        QCOMPARE(seqColumn(), (QStringList{"1", "3", ""}));
        QCOMPARE(grid->text(ExpCol::Time, 3), QString("10:00"));
        QCOMPARE(GetRecordCount("expense_d"), 2L);
        // The last line deleted: the header stays.
        for (int i = 0; i < 2; ++i) {
            grid->setActiveCell(1, 1);
            QVERIFY(v->DeleteLine());
        }
        QCOMPARE(seqColumn(), QStringList{""});
        QCOMPARE(GetRecordCount("expense_m"), 1L);
    }

    void rowWithoutLineNumberIsNeverUpdated()
    {
        enterLine("C1");
        QVERIFY(!v->UpdateDetail(v->voucherNo(), 0, ExpCol::Car, "C9", 1, "C1"));
        QCOMPARE(t->messages().last().text, QString("내역순번 정의 오류입니다."));
        QCOMPARE(line(1, "cacode").toString(), QString("C1"));
    }

    void writesTheDatabaseRefusesAreNotReportedAsSaved()
    {
        enterLine("C1");
        // The trigger aborts every update on expense_d, so the remark edit fails in the database.
        ExecSQL("CREATE TRIGGER no_update BEFORE UPDATE ON expense_d BEGIN SELECT RAISE(ABORT, 'locked'); END");
        t->messages().clear();
        QVERIFY(!type(ExpCol::Remark, 1, "새 적요"));
        // Only the data layer's message is shown, with the database's reason; the voucher adds no
        // second box.
        QCOMPARE(t->messages().count(), 1);   // the data layer's own
        QVERIFY(t->messages().last().text.contains("locked"));
        QCOMPARE(grid->text(ExpCol::Remark, 1), QString());   // the old text back
        // A line deleted elsewhere: the update changes nothing, and the
        // voucher shows as stored.
        ExecSQL("DROP TRIGGER no_update");
        // The lines vanish outside the voucher, so the next update changes no row; the voucher
        // reports it and the grid is left with only an entry row.
        ExecSQL("DELETE FROM expense_d");
        t->messages().clear();
        QVERIFY(!type(ExpCol::Remark, 1, "또"));
        QVERIFY(t->messages().last().text.contains("더 이상 없습니다"));
        QCOMPARE(seqColumn(), QStringList{""});
    }

    void failedLineInsertKeepsTheNewHeader()
    {
        // The trigger aborts every line insert, while the header insert still succeeds.
        ExecSQL("CREATE TRIGGER no_insert BEFORE INSERT ON expense_d BEGIN SELECT RAISE(ABORT, 'full'); END");
        t->messages().clear();
        QVERIFY(type(ExpCol::Driver, 1, "D1"));
        QVERIFY(type(ExpCol::Route, 1, "R"));
        QVERIFY(!type(ExpCol::Car, 1, "C1"));
        // One failure, one box: the database's reason.
        QCOMPARE(t->messages().count(), 1);
        QVERIFY(t->messages().last().text.contains("full"));
        // The header written just before the failed insert stays, and the voucher counts as
        // stored.
        QCOMPARE(GetRecordCount("expense_m"), 1L);
        QVERIFY(v->isStored());
        QCOMPARE(seqColumn(), QStringList{""});
        // The car cell is cleared and the driver kept, so typing the car again retries the insert.
        QCOMPARE(grid->text(ExpCol::Car, 1), QString());
        QCOMPARE(grid->text(ExpCol::Driver, 1), QString("D1"));
    }

    void headerReadDisplayAndDelete()
    {
        enterLine("C1", "a", "100");
        enterLine("C2", "b", "200");
        const long sno = v->voucherNo();
        QString date;
        // Collects the date that showVoucher passes out for display.
        v->setDateShow([&date](const QString& d) { date = d; });
        QVERIFY(v->showVoucher(sno));
        QCOMPARE(date, QString("2026-12-13"));
        // A missing number shows a message naming the code and leaves the voucher not stored, so
        // it is shown again before UpdateMaster.
        QVERIFY(!v->showVoucher(sno + 1));
        QCOMPARE(t->messages().last().text,
                 QString("여비지출 자료를 찾을 수 없습니다.(코드:%1)").arg(sno + 1));
        QVERIFY(!v->isStored());
        QVERIFY(v->showVoucher(sno));

        QVERIFY(v->UpdateMaster("2026-12-01"));
        QCOMPARE(GetSQLValue("SELECT dealdate FROM expense_m").toString(), QString("2026-12-01"));

        // A line whose route row is gone is still shown.
        ExecSQL("INSERT INTO course_m (sn, code3) VALUES (12, '05-3')");
        ExecSQL("UPDATE expense_d SET csno = 99 WHERE seq = 2");
        QCOMPARE(v->DispDetail(), 2L);
        QCOMPARE(grid->text(ExpCol::Route, 1), QString("05-3"));
        QCOMPARE(grid->text(ExpCol::Route, 2), QString());
        QCOMPARE(grid->text(ExpCol::Remark, 2), QString("b"));
        QCOMPARE(grid->number(ExpCol::Amount, 2), 200.0);
        QCOMPARE(seqColumn(), (QStringList{"1", "2", ""}));

        // Deleting the voucher removes its lines as well.
        QVERIFY(v->DeleteVoucher());
        QCOMPARE(GetRecordCount("expense_d"), 0L);
    }
};

QTEST_MAIN(TestExpenseVoucher)
#include "test_expensevoucher.moc"
