#include "app/ChildWindowsDesktop.h"
#include "support/CloseLeftOpen.h"
#include "support/PointerClick.h"
#include "support/XDesktop.h"

#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "masterdata/lookupboxes/ucRuteBox.h"

#include <QLineEdit>

// A click into another child window while the clerk is still in an edit of
// the window on top, an edit whose end moves the keyboard on by itself (a
// stop looked up takes it to the fare, say): the edit is stored first, then
// the window clicked comes forward with the keyboard where the click put
// it, and the keys typed at once after the click act there. A value the
// edit refuses, or a picker or question its end brings up, keeps the clerk
// in the window he was in, and the click does nothing.
using namespace ChildWindows;

namespace {
// What an edit's end does with the click made as it ends.
enum class Then {
    Switch,    // stored (or nothing to store): the window clicked comes forward
    Refused,   // one box says why, the clerk stays in the edit
    Picker,    // a picker comes up; the clerk chooses in it and stays
};

// An edit left open in a voucher (on top) as the other window is clicked.
struct OpenEditCase {
    const char* name;
    QString form;
    int col;              // the grid cell edited; 0: a header box
    int row;
    QString box;          // the trip voucher's header box: route, car, driver
    QString typed;
    Then then;
    QStringList stored;   // the voucher's header and lines as stored after the click
    QString said;         // the box a refusal shows
    QStringList fixKeys;  // typed after a refusal, or into the picker
    QStringList fixed;    // the voucher as stored after them
};

OpenEditCase switching(const char* name, const QString& form, int col, int row, const QString& typed,
                       const QStringList& stored, const QString& box = {})
{
    return {name, form, col, row, box, typed, Then::Switch, stored, {}, {}, {}};
}

OpenEditCase refused(const char* name, const QString& form, int col, int row, const QString& typed,
                     const QString& said, const QStringList& fixKeys, const QStringList& fixed)
{
    return {name, form, col, row, {}, typed, Then::Refused, {}, said, fixKeys, fixed};
}

OpenEditCase picked(const char* name, const QString& form, int col, int row, const QString& typed,
                    const QStringList& fixKeys, const QStringList& fixed)
{
    return {name, form, col, row, {}, typed, Then::Picker, {}, {}, fixKeys, fixed};
}

const QString TripHeader = QStringLiteral("1 C1 D1"), TripLine = QStringLiteral("1 S1 08:00 0 0 0 0 0"),
              ExpenseLine = QStringLiteral("1 C1 D1 1 10:00  0");

const QList<OpenEditCase>& editCases()
{
    static const QList<OpenEditCase> cases{
        // The trip voucher: one line stored (S1), its fare cell active.
        switching("a stop on the entry row", Trip, TripCol::Stop, 2, "s2",
                  {TripHeader, TripLine, "2 S2 08:30 0 0 0 0 0"}),
        switching("the stop of a stored line", Trip, TripCol::Stop, 1, "s3", {TripHeader, "1 S3 09:10 0 0 0 0 0"}),
        switching("the time of a stored line", Trip, TripCol::Time, 1, "0815", {TripHeader, "1 S1 08:15 0 0 0 0 0"}),
        switching("the fare of a stored line", Trip, TripCol::Price, 1, "1500", {TripHeader, "1 S1 08:00 1500 0 0 0 0"}),
        switching("the route box", Trip, 0, 0, "02-1", {TripHeader, TripLine}, "route"),
        switching("the vehicle box", Trip, 0, 0, "C2", {TripHeader, TripLine}, "car"),
        switching("the driver box", Trip, 0, 0, "D2", {TripHeader, TripLine}, "driver"),
        refused("a stop not on the route", Trip, TripCol::Stop, 2, "s9", "해당 코스노선에 존재하지 않는 정류장입니다.",
                keyNames("s2\n"), {TripHeader, TripLine, "2 S2 08:30 0 0 0 0 0"}),
        refused("a fare with a fraction", Trip, TripCol::Price, 1, "1500.5", "단가는 소수점 없이 정수로 입력하세요.",
                keyNames("1500\n"), {TripHeader, "1 S1 08:00 1500 0 0 0 0"}),
        refused("a stop not registered, not to be", Trip, TripCol::Stop, 2, "s7",
                "검색한 정류장이 등록되어 있지 않습니다.\r\n신규 등록하겠습니까?", keyNames("s2\n"),
                {TripHeader, TripLine, "2 S2 08:30 0 0 0 0 0"}),
        picked("a stop that several match", Trip, TripCol::Stop, 2, "city", QStringList{"alt+s"} + keyNames("700\n"),
               {TripHeader, TripLine, "2 S2 08:30 700 0 0 0 0"}),
        // The expense voucher: one line stored (C1, D1, route 01-1), its
        // amount cell active.
        switching("the vehicle of a stored line", Expense, ExpCol::Car, 1, "c2", {"1 C2 D1 1 10:00  0"}),
        switching("the driver of a stored line", Expense, ExpCol::Driver, 1, "d2", {"1 C1 D2 1 10:00  0"}),
        switching("the route of a stored line", Expense, ExpCol::Route, 1, "02-1", {"1 C1 D1 2 10:00  0"}),
        switching("the remark of a stored line", Expense, ExpCol::Remark, 1, "parking", {"1 C1 D1 1 10:00 parking 0"}),
        switching("a vehicle on the entry row", Expense, ExpCol::Car, 2, "c2", {ExpenseLine}),
        refused("a vehicle not registered, not to be", Expense, ExpCol::Car, 1, "c7",
                "검색한 차량이 등록되어 있지 않습니다.\r\n신규 등록하겠습니까?", keyNames("c2\n"), {"1 C2 D1 1 10:00  0"}),
    };
    return cases;
}

// The other window, and where it is clicked.
enum class Click { TitleBar, Box, Cell };
}

class TestDesktopClickElsewhere : public QObject, private ChildWindowsDesktop {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { closeMain(); }

    void theWindowClickedTakesTheKeys_data();
    void theWindowClickedTakesTheKeys();

private:
    // The voucher as stored: its header (a trip voucher's) and lines.
    QStringList stored(const QString& form) const;
    // Where the click goes in the other window, the keys that store
    // something there, and what they store.
    QPoint clickPoint(const QString& form, Click click) const;
    static QStringList keysStoring(const QString& form, Click click);
    QString effect(const QString& form, Click click) const;
    static QString valueFor(const QString& form, Click click);
    // The edit opened in the voucher on top, its text typed, not ended.
    bool openEdit(const OpenEditCase& c);
};

void TestDesktopClickElsewhere::init()
{
    openMain();
    // Two stops whose names a word finds: their picker.
    ExecSQL("UPDATE station SET stname = 'City Hall' WHERE code = 'S2'");
    ExecSQL("UPDATE station SET stname = 'City Gate' WHERE code = 'S3'");
}

QStringList TestDesktopClickElsewhere::stored(const QString& form) const
{
    const qint64 sno = m_voucherNo.value(form);
    if (form == Trip)
        return QStringList{GetSQLValue(QString("SELECT csno || ' ' || cacode || ' ' || dvcode FROM sale_m WHERE sno = %1")
                                           .arg(sno))
                               .toString()}
               + storedLines(sno);
    QStringList lines;
    const QueryResult r = app().conn()->query(
        "SELECT seq || ' ' || cacode || ' ' || dvcode || ' ' || csno || ' ' || stime || ' ' || remarks || ' ' || total"
        " FROM expense_d WHERE mno = ? ORDER BY seq",
        {sno});
    for (int i = 0; i < r.rowCount(); ++i)
        lines << r.value(i, 0).toString();
    return lines;
}

QPoint TestDesktopClickElsewhere::clickPoint(const QString& form, Click click) const
{
    QWidget* w = loaded(form);
    if (click == Click::TitleBar)
        return titleBarPoint(frameOf(w), QStyle::SC_TitleBarLabel);
    if (form == Stops) {
        if (click == Click::Box)
            return m_stops->htName->txtBox()->mapToGlobal(QPoint(6, 6));
        GridView* grid = m_stops->spList;
        return grid->viewport()->mapToGlobal(grid->visualRect(grid->model()->index(0, 1)).center());
    }
    if (click == Click::Box) {
        // At the box's left end: the digits typed go over the date from its start.
        QLineEdit* date = form == Trip ? static_cast<FSSale_save*>(w)->hdField0->meDate()
                                       : static_cast<FSExp_save*>(w)->hdField0->meDate();
        return date->mapToGlobal(QPoint(2, date->height() / 2));
    }
    GridView* grid = form == Trip ? static_cast<FSSale_save*>(w)->spList : static_cast<FSExp_save*>(w)->spList;
    const int col = form == Trip ? int(TripCol::Price) : int(ExpCol::Amount);
    return grid->viewport()->mapToGlobal(grid->visualRect(grid->model()->index(0, col - 1)).center());
}

QStringList TestDesktopClickElsewhere::keysStoring(const QString& form, Click click)
{
    // F3 takes a list's keyboard to its search word; the date goes over
    // the box's date and Enter ends its edit.
    if (form == Stops)
        return QStringList{"F3"} + keyNames(valueFor(form, click) + "\n");
    return keyNames(QString(valueFor(form, click)).remove('-') + "\n");
}

QString TestDesktopClickElsewhere::valueFor(const QString& form, Click click)
{
    if (form == Stops)
        return "S2";
    if (click == Click::Box)
        return "2026-11-30";
    return form == Trip ? "61" : "62";
}

QString TestDesktopClickElsewhere::effect(const QString& form, Click click) const
{
    if (form == Stops)
        return stopsShown() == QStringList{"City Hall"} ? "S2" : stopsShown().join(',');
    const QString table = form == Trip ? "sale" : "expense";
    const qint64 sno = m_voucherNo.value(form);
    if (click == Click::Box)
        return GetSQLValue(QString("SELECT dealdate FROM %1_m WHERE sno = %2").arg(table).arg(sno)).toString();
    return GetSQLValue(QString("SELECT %1 FROM %2_d WHERE mno = %3 AND seq = 1")
                           .arg(form == Trip ? "price" : "total", table)
                           .arg(sno))
        .toString();
}

bool TestDesktopClickElsewhere::openEdit(const OpenEditCase& c)
{
    QWidget* w = loaded(c.form);
    QWidget* into = nullptr;
    if (c.col == 0) {
        auto* trip = static_cast<FSSale_save*>(w);
        into = c.box == "route" ? trip->ufRute->ufRoute->txtName : c.box == "car" ? trip->ufCar->txtName : trip->ufDriv->txtName;
        into->setFocus();
        static_cast<QLineEdit*>(into)->selectAll();
    } else {
        GridView* grid = c.form == Trip ? static_cast<FSSale_save*>(w)->spList : static_cast<FSExp_save*>(w)->spList;
        grid->store().setActiveCell(c.col, c.row);
        grid->setFocus();
    }
    QCoreApplication::processEvents();
    if (!XDesktop::current()->type(keyNames(c.typed)))
        return false;
    return QTest::qWaitFor([&c] {
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return box && box->text() == c.typed;
    }, XDesktop::WindowUpMs);
}

void TestDesktopClickElsewhere::theWindowClickedTakesTheKeys_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("click");
    QTest::addColumn<int>("delayMs");
    const struct {
        Click click;
        const char* name;
    } clicks[] = {{Click::TitleBar, "its title bar"}, {Click::Box, "a box"}, {Click::Cell, "a grid cell"}};
    for (int i = 0; i < editCases().size(); ++i) {
        const OpenEditCase& c = editCases().at(i);
        const QString other = c.form == Trip ? Expense : Trip;
        for (const QString& to : {Stops, other})
            for (const auto& click : clicks)
                for (int delay : {0, 40})
                    QTest::addRow("%s, %s of %s, %d ms", c.name, click.name, to == Stops ? "the stop list" : "the other voucher",
                                  delay)
                        << i << to << int(click.click) << delay;
    }
}

// The other window opened first, the voucher over it with the edit open;
// the other window clicked (its title bar, a box, a grid cell) and keys
// typed at once after the click (or 40 ms a key) that store something
// there. The database and the windows read after.
void TestDesktopClickElsewhere::theWindowClickedTakesTheKeys()
{
    QFETCH(int, edit);
    QFETCH(QString, to);
    QFETCH(int, click);
    QFETCH(int, delayMs);
    const OpenEditCase& c = editCases().at(edit);
    const auto where = Click(click);
    QVERIFY(openChild(to));
    QVERIFY(openChild(c.form));
    // The voucher below the other window's title bar, box and first row.
    QMdiSubWindow* toFrame = frameOf(loaded(to));
    QMdiSubWindow* fromFrame = frameOf(loaded(c.form));
    toFrame->move(0, 0);
    int below = 0;
    for (Click part : {Click::TitleBar, Click::Box, Click::Cell})
        below = std::max(below, m_main->mdiArea()->viewport()->mapFromGlobal(clickPoint(to, part)).y());
    fromFrame->move(40, below + 20);
    QTRY_VERIFY(loaded(c.form)->isAncestorOf(QApplication::focusWidget()));
    const QString effectBefore = effect(to, where);
    QVERIFY(effectBefore != valueFor(to, where));
    QVERIFY(openEdit(c));
    m_app->messages().clear();
    m_app->messages().queueAnswer(MsgNo);

    // openbox takes a click on a window for itself first, and when it is
    // slow lets it go after the keys typed next: here the click goes to the
    // window as the keys do, in the order typed.
    const QPoint at = clickPoint(to, where);
    QVERIFY(XDesktop::current()->setWindowManagerTakesClicks(false));
    QVERIFY(bringPointerBeside(at));
    CloseLeftOpen leftOpen(10000);
    const QStringList keys = c.then == Then::Switch ? keysStoring(to, where) : c.fixKeys;
    QVERIFY(XDesktop::current()->type(QStringList{clickAt(at)} + keys, delayMs));
    const QString stays = c.then == Then::Switch ? to : c.form;
    if (c.then == Then::Switch) {
        QTRY_COMPARE_WITH_TIMEOUT(effect(to, where), valueFor(to, where), 10000);
        QCOMPARE(stored(c.form), c.stored);
        QCOMPARE(m_app->messages().count(), 0);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(stored(c.form), c.fixed, 10000);
        QCOMPARE(effect(to, where), effectBefore);
        QCOMPARE(m_app->messages().count(), c.then == Then::Refused ? 1 : 0);
        if (c.then == Then::Refused)
            QCOMPARE(m_app->messages().last().text, c.said);
    }
    QWidget* active = loaded(stays);
    QCOMPARE(m_main->mdiArea()->activeSubWindow(), frameOf(active));
    QCOMPARE(topWindow(), frameOf(active));
    QVERIFY(active->isAncestorOf(QApplication::focusWidget()));
}

TESSARA_DESKTOP_TEST_MAIN(TestDesktopClickElsewhere)
#include "test_desktopclickelsewhere.moc"
