/*
 * Runs one table of scenarios against both voucher engines, trip and expense, each wrapped in a
 * Voucher adapter so that a single test body drives either. Each row gets a fresh TestApp and main
 * database in init, builds its adapter, types two lines, and then plays one scenario: a trigger
 * refuses this computer's write, or a second connection (OtherComputer) changes, deletes or adds
 * lines or holds the database. After each step, checkStep requires a single trailing entry row
 * with seq 0 and every row above it stored. It also requires the grid's lines to equal the stored
 * lines and the sums to agree with both the header and the strip. cleanup drops the busy pause,
 * then the adapter, then the app, so the engine never outlives its database.
 */
#include "support/TestApp.h"
#include "vouchers/OtherComputer.h"
#include "vouchers/TripFixture.h"

#include "core/db/DataAccess.h"
#include "gridservices/GridLook.h"
#include "gridservices/entrygrid/EntryGrid.h"
#include "platform/grid/GridView.h"
#include "vouchers/expense/ExpenseVoucher.h"
#include "vouchers/trip/TripLineEngine.h"
#include "vouchers/trip/TripVoucherData.h"

#include <QTest>

// What both voucher engines promise, one table run against each: exactly
// one entry row; a refused or failed write shows the stored row and says
// why; the grid equals the database after each step; the header sums equal
// the line sums. A second connection on the same file plays the other
// computer.
namespace {

// One voucher engine as the contract sees it.
class Voucher {
public:
    virtual ~Voucher() = default;
    virtual VoucherLineEngine& engine() = 0;
    virtual QString lineTable() const = 0;
    virtual QString headerTable() const = 0;
    // Types line n into the entry row, storing it.
    virtual void typeLine(int n) = 0;
    // A number column of a stored line and its field; a text column and its field.
    virtual int numberCol() const = 0;
    virtual QString numberField() const = 0;
    // The column that the other computer sets to '07:07'. It must appear in both storedLines and
    // gridLines, or its change could not be seen in their comparison.
    virtual QString textField() const = 0;
    // Lines as "seq|field|..." from the database and from the grid.
    virtual QStringList storedLines() = 0;
    // Both lists must build identical strings for the same line, in seq order, because checkStep
    // compares them as whole lists.
    virtual QStringList gridLines() = 0;
    virtual bool sumsAgree() = 0;
    // The sums strip under the grid shows the stored header's sums.
    virtual bool stripAgrees() { return true; }
    // Another computer's line n of this voucher, written as its program
    // writes it (the header's sums with it).
    virtual void addLineElsewhere(Connection& c, int n) = 0;
    // F4 on the active row, the question answered Yes.
    virtual void deleteActiveLine() = 0;

    // All three helpers go through engine(), so they read its current state; sno() reads 0 once
    // the voucher is gone, as the deleted-voucher scenario checks.
    EntryGrid& entry() { return engine().grid(); }
    GridStore& grid() { return entry().store(); }
    long sno() { return engine().voucherNo(); }
};

class TripVoucher : public Voucher {
public:
    // The trip masters are inserted before the engine is built, and CheckFirstRow is called only
    // after the grid, sums strip and stop lookup are in place.
    TripVoucher()
    {
        addTripMasters();
        m_engine = std::make_unique<TripLineEngine>(m_entry, m_header);
        m_engine->designGrid();
        m_engine->setSumsStrip(m_strip);
        // The lambda captures this and calls m_stops. m_stops is declared before m_engine, so it
        // is destroyed after the engine that holds the lambda.
        m_engine->setStopLookup([this](const QString& w, QString& code) { return m_stops(w, code); });
        m_engine->CheckFirstRow();
    }
    VoucherLineEngine& engine() override { return *m_engine; }
    QString lineTable() const override { return "sale_d"; }
    QString headerTable() const override { return "sale_m"; }
    void typeLine(int n) override
    {
        // Typing always goes into the last row, which checkStep requires to be the entry row. For
        // example, n = 2 commits stop S1, price 1000 and quantity 2.
        const int row = grid().maxRows();
        entry().commitCell(TripCol::Stop, row, "S1");
        entry().commitCell(TripCol::Price, row, "1000");
        entry().commitCell(TripCol::Qnt, row, QString::number(n));
    }
    int numberCol() const override { return TripCol::Price; }
    QString numberField() const override { return "price"; }
    QString textField() const override { return "stime"; }
    QStringList storedLines() override { return ::storedLines(sno()); }
    QStringList gridLines() override { return tripGridLines(grid(), *m_engine); }
    bool sumsAgree() override { return storedSums(sno()) == lineSums(sno()); }
    bool stripAgrees() override
    {
        // The entry grid is recalculated before strip columns 5 to 8 of row 1 are read. Those
        // columns are then joined with '|' and compared with the stored sums string.
        grid().recalc();
        QStringList shown;
        for (int c = 5; c <= 8; ++c)
            shown << m_strip.text(c, 1);
        return shown.join('|') == storedSums(sno());
    }
    void addLineElsewhere(Connection& c, int n) override
    {
        // The seq is computed inside the insert as max(seq) + 1, so the other computer's line
        // lands after every existing one. With n = 5 it stores quantity 5 and a subtot and total
        // of 2500.
        c.exec(QString("INSERT INTO sale_d (mno, seq, stcode, stime, price, qnt, subtot, cash, total)"
                       " VALUES (%1, (SELECT max(seq) + 1 FROM sale_d WHERE mno = %1), 'S2', '08:30', 500, %2,"
                       " 500 * %2, 0, 500 * %2)").arg(sno()).arg(n));
        // The header sums are recomputed from all of the voucher's lines, so sumsAgree holds after
        // this insert just as it does after the program's own writes.
        c.exec(QString("UPDATE sale_m SET sumqnt = (SELECT SUM(qnt) FROM sale_d WHERE mno = %1),"
                       " sumsubtot = (SELECT SUM(subtot) FROM sale_d WHERE mno = %1),"
                       " sumtotal = (SELECT SUM(total) FROM sale_d WHERE mno = %1) WHERE sno = %1").arg(sno()));
    }
    void deleteActiveLine() override { m_engine->deleteActiveLine(); }

private:
    // Declaration order matters: m_entry is built from m_view, so m_view must come first.
    GridView m_view;
    EntryGrid m_entry{m_view};
    GridStore m_strip;
    TripHeaderState m_header;
    FakeStopSearch m_stops;
    std::unique_ptr<TripLineEngine> m_engine;
};

class ExpenseVoucherSide : public Voucher {
public:
    ExpenseVoucherSide()
    {
        // Course sn 12 is the key that findRute returns and the csno that addLineElsewhere writes,
        // so the LEFT JOIN in storedLines finds code3 '05-3' for both kinds of line.
        app().conn()->exec("INSERT INTO course_m (sn, code1, code2, code3, csname) VALUES (12, 5, 3, '05-3', '서울-대전')");
        GridStore& g = m_view.store();
        // The columns and the number cell are set on the view's store before the voucher is built
        // on m_entry.
        g.setMaxCols(ExpCol::Count);
        SetNumberCell(g, ExpCol::Amount, 0, true, -1, true);
        m_voucher = std::make_unique<ExpenseVoucher>(m_entry);
        m_voucher->setDateSource([] { return QStringLiteral("2026-12-14"); });
        ExpenseLookups l;
        // Copies the typed word into the key and returns it, so car and driver codes are stored as
        // typed, e.g. "C1" and "D1".
        auto same = [](const QString& w, QString& key) { return key = w; };
        l.findCar = same;
        l.findDriv = same;
        // Ignores what is typed: the key is always "12", and the returned text joins the route
        // name and code3 with a NUL character.
        l.findRute = [](const QString&, QString& key) {
            key = "12";
            return QStringLiteral("서울-대전") + QChar(0) + "05-3";
        };
        m_voucher->setLookups(l);
        // Provides the one empty entry row that checkStep expects before anything is typed.
        m_voucher->AddEmptyRow();
    }
    VoucherLineEngine& engine() override { return *m_voucher; }
    QString lineTable() const override { return "expense_d"; }
    QString headerTable() const override { return "expense_m"; }
    void typeLine(int n) override
    {
        const int row = grid().maxRows();
        // The amount is 100 times n, so n = 2 stores 200.
        entry().commitCell(ExpCol::Amount, row, QString::number(100 * n));
        entry().commitCell(ExpCol::Remark, row, "식대");
        entry().commitCell(ExpCol::Driver, row, "D1");
        entry().commitCell(ExpCol::Route, row, "R");
        entry().commitCell(ExpCol::Car, row, "C1");
    }
    int numberCol() const override { return ExpCol::Amount; }
    QString numberField() const override { return "total"; }
    QString textField() const override { return "remarks"; }
    QStringList storedLines() override
    {
        // The selected columns follow gridLines' order: seq, car, driver, route code3, time,
        // remark and amount. ifnull turns a line without a matching course into an empty field
        // rather than a null.
        const QueryResult r = app().conn()->query(
            "SELECT d.seq, d.cacode, d.dvcode, ifnull(c.code3, ''), d.stime, d.remarks, d.total FROM expense_d AS d"
            " LEFT JOIN course_m AS c ON c.sn = d.csno WHERE d.mno = ? ORDER BY d.seq",
            {qint64(sno())});
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i) {
            QStringList parts;
            for (int c = 0; c < r.columns.size(); ++c)
                parts << r.value(i, c).toString();
            out << parts.join(' ');
        }
        return out;
    }
    QStringList gridLines() override
    {
        GridStore& g = grid();
        QStringList out;
        for (int r = 1; r <= g.maxRows(); ++r) {
            // Rows whose seq is 0, such as the entry row, are skipped, so only stored lines are
            // compared.
            if (m_voucher->GetRowSeq(r) == 0)
                continue;
            QStringList parts;
            for (int c : {ExpCol::Seq, ExpCol::Car, ExpCol::Driver, ExpCol::Route, ExpCol::Time, ExpCol::Remark})
                parts << g.text(c, r);
            // The amount is truncated to a whole number so that it prints the way the stored total
            // prints, e.g. "200".
            parts << QString::number(qint64(g.number(ExpCol::Amount, r)));
            out << parts.join(' ');
        }
        return out;
    }
    bool sumsAgree() override { return true; }   // an expense header keeps no sums
    void addLineElsewhere(Connection& c, int n) override
    {
        // Only a line is inserted, because an expense header keeps no sums. n = 5 gives a total of
        // 500.
        c.exec(QString("INSERT INTO expense_d (mno, seq, cacode, dvcode, csno, stime, remarks, total)"
                       " VALUES (%1, (SELECT max(seq) + 1 FROM expense_d WHERE mno = %1), 'C2', 'D2', 12, '09:00',"
                       " '주유', %2)").arg(sno()).arg(100 * n));
    }
    void deleteActiveLine() override
    {
        // DeleteLine runs only when ConfirmLineDelete returns true; the scenarios arrange this by
        // queueing MsgYes before the call.
        if (m_voucher->ConfirmLineDelete())
            m_voucher->DeleteLine();
    }

private:
    GridView m_view;
    EntryGrid m_entry{m_view};
    std::unique_ptr<ExpenseVoucher> m_voucher;
};

} // namespace

class TestVoucherContract : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void contract_data();
    void contract();

private:
    // The promises that hold after every step.
    void checkStep(const char* step);
    // The row's cells as shown, the formulas' included.
    QStringList rowTexts(int row);
    // Runs one step as this computer; false when it was refused.
    bool edit(int col, int row, const QString& text);

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<Voucher> m_v;
};

void TestVoucherContract::init()
{
    // A new TestApp with its main database is created for each row, and the user code is set
    // before contract builds an adapter.
    m_app = std::make_unique<TestApp>();
    QVERIFY(m_app->openMainDb());
    app().gUserCode = "01";
}

void TestVoucherContract::cleanup()
{
    // Clears the busy pause that the held-database scenario installs, so it cannot carry over into
    // the next row.
    Connection::setBusyPause({});
    m_v.reset();
    m_app.reset();
}

QStringList TestVoucherContract::rowTexts(int row)
{
    QStringList out;
    // The grid is recalculated first so that formula cells show their current values. Every column
    // from 1 to maxCols is read.
    m_v->grid().recalc();
    for (int c = 1; c <= m_v->grid().maxCols(); ++c)
        out << m_v->grid().text(c, row);
    return out;
}

bool TestVoucherContract::edit(int col, int row, const QString& text)
{
    // True only when the outcome is Kept; any other outcome counts as refused.
    return m_v->entry().commitCell(col, row, text) == EditOutcome::Kept;
}

void TestVoucherContract::checkStep(const char* step)
{
    Voucher& v = *m_v;
    const int last = v.grid().maxRows();
    // There must be at least one row, the last must be the unsaved entry row, and every row above
    // it must have a nonzero seq. The step name serves as the failure message.
    QVERIFY2(last >= 1 && v.engine().GetRowSeq(last) == 0, step);
    for (int r = 1; r < last; ++r)
        QVERIFY2(v.engine().GetRowSeq(r) != 0, step);
    QVERIFY2(v.gridLines() == v.storedLines(),
             qPrintable(QString("%1: grid %2, stored %3").arg(step, v.gridLines().join(','), v.storedLines().join(','))));
    QVERIFY2(v.sumsAgree(), step);
    QVERIFY2(v.stripAgrees(), step);
}

void TestVoucherContract::contract_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("scenario");
    // Two engines times ten scenarios give twenty rows, named like "trip: refused write".
    for (const char* engine : {"trip", "expense"})
        for (const char* scenario : {"refused write", "changed elsewhere", "line deleted elsewhere",
                                     "voucher deleted elsewhere", "database held elsewhere",
                                     "line delete of a line gone", "line delete refused",
                                     "line added elsewhere", "other line changed elsewhere",
                                     "other line deleted elsewhere"})
            QTest::newRow(qPrintable(QString("%1: %2").arg(engine, scenario))) << QString(engine) << QString(scenario);
}

void TestVoucherContract::contract()
{
    QFETCH(QString, engine);
    QFETCH(QString, scenario);
    if (engine == "trip")
        m_v = std::make_unique<TripVoucher>();
    else
        m_v = std::make_unique<ExpenseVoucherSide>();
    Voucher& v = *m_v;
    // Two lines are typed so that seq 1 and seq 2 exist; sno is read only after they are stored.
    v.typeLine(1);
    v.typeLine(2);
    checkStep("two lines typed");
    const long sno = v.sno();
    QVERIFY(sno > 0);
    auto& messages = m_app->messages();
    messages.clear();
    // Targets line seq 1 of this voucher.
    const QString where = QString(" WHERE mno = %1 AND seq = 1").arg(sno);

    if (scenario == "refused write") {
        // The trigger aborts only updates that set the number field to 666, so the box must carry
        // the RAISE text "refused here".
        app().conn()->exec(QString("CREATE TRIGGER no666 BEFORE UPDATE ON %1 WHEN NEW.%2 = 666"
                                   " BEGIN SELECT RAISE(ABORT, 'refused here'); END")
                               .arg(v.lineTable(), v.numberField()));
        const QStringList before = rowTexts(1);
        QVERIFY(!edit(v.numberCol(), 1, "666"));
        QVERIFY(messages.last().text.contains("refused here"));
        QCOMPARE(rowTexts(1), before);
        checkStep("refused");
    } else if (scenario == "changed elsewhere") {
        OtherComputer other(m_app->mainDbPath());
        other.conn().exec(QString("UPDATE %1 SET %2 = '07:07'").arg(v.lineTable(), v.textField()) + where);
        QVERIFY(edit(v.numberCol(), 1, "700"));
        QCOMPARE(messages.count(), 0);
        checkStep("written over another computer's change");
        QVERIFY(v.gridLines().first().contains("07:07"));
    } else if (scenario == "line deleted elsewhere") {
        OtherComputer other(m_app->mainDbPath());
        other.conn().exec(QString("DELETE FROM %1").arg(v.lineTable()) + where);
        QVERIFY(!edit(v.numberCol(), 1, "700"));
        QVERIFY(messages.last().text.contains("더 이상 없습니다"));
        QCOMPARE(v.storedLines().size(), 1);
        checkStep("line gone");
    } else if (scenario == "voucher deleted elsewhere") {
        OtherComputer other(m_app->mainDbPath());
        // Only the header row is deleted here; the checks below still require the line table to be
        // empty as well.
        other.conn().exec(QString("DELETE FROM %1 WHERE sno = %2").arg(v.headerTable()).arg(sno));
        v.typeLine(3);
        // Said once; nothing stored; a new voucher with one empty entry row.
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.last().text.contains("다른 컴퓨터에서 삭제"));
        QCOMPARE(v.sno(), 0L);
        QCOMPARE(GetRecordCount(v.lineTable()), 0L);
        QCOMPARE(GetRecordCount(v.headerTable()), 0L);
        QCOMPARE(v.grid().maxRows(), 1);
        QCOMPARE(v.engine().GetRowSeq(1), 0L);
    } else if (scenario == "line added elsewhere") {
        OtherComputer other(m_app->mainDbPath());
        v.addLineElsewhere(other.conn(), 5);
        // Any write here shows the other computer's line too.
        v.grid().setActiveCell(v.numberCol(), 1);
        QVERIFY(edit(v.numberCol(), 1, "700"));
        checkStep("a line added elsewhere shows after a write here");
        QCOMPARE(v.storedLines().size(), 3);
        QCOMPARE(v.grid().activeRow(), 1);
        QCOMPARE(v.grid().activeCol(), v.numberCol());
        // A line typed here goes after it, and is shown where it is stored.
        v.addLineElsewhere(other.conn(), 6);
        v.typeLine(4);
        checkStep("a line typed after another computer's");
        QCOMPARE(v.storedLines().size(), 5);
    } else if (scenario == "other line changed elsewhere") {
        OtherComputer other(m_app->mainDbPath());
        other.conn().exec(QString("UPDATE %1 SET %2 = '07:07' WHERE mno = %3 AND seq = 2")
                              .arg(v.lineTable(), v.textField()).arg(sno));
        QVERIFY(edit(v.numberCol(), 1, "700"));
        checkStep("another line changed elsewhere");
        QVERIFY(v.gridLines().at(1).contains("07:07"));
    } else if (scenario == "other line deleted elsewhere") {
        OtherComputer other(m_app->mainDbPath());
        other.conn().exec(QString("DELETE FROM %1 WHERE mno = %2 AND seq = 2").arg(v.lineTable()).arg(sno));
        if (engine == "trip")
            TripVoucherData::RecalcMasterSum(sno);   // as the other program keeps them
        // This computer's F4 on line 1: line 2 is gone from the grid too.
        v.grid().setActiveCell(1, 1);
        messages.queueAnswer(MsgYes);
        v.deleteActiveLine();
        checkStep("F4 after another line was deleted elsewhere");
        QCOMPARE(v.storedLines().size(), 0);
        QCOMPARE(v.grid().activeRow(), v.grid().maxRows());
        QCOMPARE(v.grid().activeCol(), v.engine().firstEntryCol());
    } else if (scenario == "database held elsewhere") {
        OtherComputer other(m_app->mainDbPath());
        // BEGIN IMMEDIATE makes the other connection hold the write lock. The 200 ms busy timeout
        // and the counting pause let the test check that this computer waited before giving up.
        other.conn().exec("BEGIN IMMEDIATE");
        app().conn()->setBusyTimeout(200);
        int waits = 0;
        Connection::setBusyPause([&](int) { ++waits; });
        const QStringList before = rowTexts(1);
        QStringList underTheBox;
        // A snapshot of row 1 is taken while the box is shown; the hook is removed right after the
        // edit.
        messages.whenShown([&](const MessageRequest&) { underTheBox = rowTexts(1); });
        QVERIFY(!edit(v.numberCol(), 1, "5000"));
        messages.whenShown({});
        QVERIFY(waits > 0);
        // The box stands over the row as stored, not over the value refused.
        QCOMPARE(underTheBox, before);
        // One box: the value was not stored, and why.
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text,
                 QString("다른 컴퓨터가 데이터베이스를 사용하고 있어 입력한 값을 저장하지 못했습니다.\r\n"
                         "잠시 후 다시 입력하세요."));
        QCOMPARE(messages.last().icon, MsgIcon::Exclamation);
        QCOMPARE(rowTexts(1), before);
        other.conn().exec("ROLLBACK");
        checkStep("after the wait");
        // The next edit writes what the row shows, nothing of the failed one.
        QVERIFY(edit(v.numberCol(), 1, "300"));
        checkStep("next edit");
    } else if (scenario == "line delete of a line gone") {
        OtherComputer other(m_app->mainDbPath());
        other.conn().exec(QString("DELETE FROM %1").arg(v.lineTable()) + where);
        v.grid().setActiveCell(1, 1);
        messages.queueAnswer(MsgYes);
        v.deleteActiveLine();
        QVERIFY(messages.last().text.contains("더 이상 없습니다"));
        checkStep("deleted line gone");
    } else if (scenario == "line delete refused") {
        // This trigger aborts every delete on the line table. The expected box joins a fixed text
        // and the RAISE text "kept" with "\r\n", and the count of two includes the question.
        app().conn()->exec(QString("CREATE TRIGGER nodel BEFORE DELETE ON %1"
                                   " BEGIN SELECT RAISE(ABORT, 'kept'); END").arg(v.lineTable()));
        v.grid().setActiveCell(1, 1);
        messages.queueAnswer(MsgYes);
        v.deleteActiveLine();
        // The question, then one box: the line stays, and why.
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.last().text, QString("삭제도중 오류가 발생했습니다.\r\nkept"));
        QCOMPARE(v.storedLines().size(), 2);
        checkStep("delete refused");
    }
}

QTEST_MAIN(TestVoucherContract)
#include "test_vouchercontract.moc"
