#include "support/PointerClick.h"
#include "support/XDesktop.h"
#include "vouchers/TripWindowFixture.h"

#include "app/mainwindow/frmMain.h"
#include "controls/DateBox.h"
#include "controls/HCDate.h"
#include "core/db/DataAccess.h"
#include "gridservices/IniFile.h"
#include "gridservices/InputBox.h"
#include "gridservices/LayoutFiles.h"
#include "platform/grid/GridModel.h"
#include "vouchers/expense/ExpenseVoucher.h"
#include "vouchers/expense/FSExp_save.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>

// The voucher grids' right-button menu, and the main menu, used through a
// real X server while the clerk is in the middle of an edit: the item chosen
// (clicked, or by keys) acts after the open edit has ended and stored what
// was typed, and the keys typed next go where the clerk was.
class TestDesktopGridMenu : public QObject, private TripWindowFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void itemChosenWithAnEditOpen_data();
    void itemChosenWithAnEditOpen();
    void mainMenuItemChosenWithAnEditOpen_data();
    void mainMenuItemChosenWithAnEditOpen();

private:
    // A voucher window, open on a stored voucher of one line.
    struct Voucher {
        QWidget* form = nullptr;
        GridView* grid = nullptr;
        HCDate* date = nullptr;
        int col = 0;   // the line's number cell the clerk types into
        long sno = 0;
        QString header, lines;   // its tables
        QString column;          // the number cell's column in the lines
    };
    Voucher openVoucher(const QString& form);
    // The clerk's edit left open: `typed` typed into the line's number cell
    // ("cell") or over the date ("date"), what is stored of it read by
    // m_stored.
    void typeIntoVoucher(const Voucher& v, const QString& into, const QString& typed);
    // Once the menu that `opening` brings up is on screen, chooses its item
    // of that caption through the X server: "click" clicks it, "keys" moves
    // onto it with Down and presses Enter, "letter" types its access key.
    // An empty caption chooses nothing: Down, then Esc.
    static bool chooseInMenu(const std::function<bool()>& opening, const QString& caption, const QString& how);
    // The widget that a key typed now through the X server reaches; the key
    // is a digit.
    static QWidget* whereKeysGo();

    QPointer<frmMain> m_frmMain;
    QStringList m_answers;
    QStringList m_asked;
    QString m_storedWhenAsked;
    std::function<QString()> m_stored;
};

void TestDesktopGridMenu::init()
{
    signIn();
    // The program's main window, for its menu.
    m_frmMain = new frmMain;
    m_frmMain->resize(1200, 900);
    m_frmMain->show();
    QVERIFY(XDesktop::activate(m_frmMain));
    m_answers.clear();
    m_asked.clear();
    m_storedWhenAsked.clear();
    setInputBoxHandler([this](const QString& prompt, const QString&, const QString&) {
        m_asked << prompt;
        m_storedWhenAsked = m_stored();
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    });
    m_app->messages().whenShown([this](const MessageRequest&) {
        if (m_stored)
            m_storedWhenAsked = m_stored();
    });
}

void TestDesktopGridMenu::cleanup()
{
    XDesktop::current()->releaseWindowManager();
    setInputBoxHandler({});
    m_stored = {};
    delete m_frmMain;
    closeTripWindow();
}

TestDesktopGridMenu::Voucher TestDesktopGridMenu::openVoucher(const QString& form)
{
    Voucher v;
    if (form == QLatin1String("FSSale_save")) {
        FormFocus(form);
        m_w = qobject_cast<FSSale_save*>(FormRegistry::instance().loadedInstance(form));
        if (!m_w)
            return v;
        v.sno = typeFirstStop();
        v.form = m_w;
        v.grid = m_w->spList;
        v.date = m_w->hdField0;
        v.col = TripCol::Price;
        v.lines = "sale_d";
        v.header = "sale_m";
        v.column = "price";
        return v;
    }
    FormFocus(form);
    auto* w = qobject_cast<FSExp_save*>(FormRegistry::instance().loadedInstance(form));
    if (!w)
        return v;
    // Its driver, route and vehicle typed into the entry row.
    const std::pair<int, QString> cells[] = {{ExpCol::Driver, QStringLiteral("D1")},
                                             {ExpCol::Route, QStringLiteral("01-1")},
                                             {ExpCol::Car, QStringLiteral("C1")}};
    for (const auto& [c, text] : cells) {
        w->spList->store().setActiveCell(c, 1);
        w->spList->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    v.sno = w->lblCode->text().toLong();
    v.form = w;
    v.grid = w->spList;
    v.date = w->hdField0;
    v.col = ExpCol::Amount;
    v.lines = "expense_d";
    v.header = "expense_m";
    v.column = "total";
    return v;
}

void TestDesktopGridMenu::typeIntoVoucher(const Voucher& v, const QString& into, const QString& typed)
{
    const QString stored = into == "date"
                               ? QString("SELECT replace(dealdate, '-', '') FROM %1 WHERE sno = %2").arg(v.header)
                               : QString("SELECT %1 FROM %2 WHERE mno = %3").arg(v.column, v.lines);
    m_stored = [query = stored.arg(v.sno)] { return GetSQLValue(query).toString(); };
    // The grid's active cell is the number cell, also when the clerk is in
    // the date box.
    v.grid->store().setActiveCell(v.col, 1);
    if (into == "date") {
        v.date->meDate()->setFocus();
        v.date->meDate()->selectAll();
    } else {
        v.grid->setFocus();
    }
    QCoreApplication::processEvents();
    QVERIFY(XDesktop::current()->type(keyNames(typed)));
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->inherits("QLineEdit"));
    QTRY_COMPARE(static_cast<QLineEdit*>(QApplication::focusWidget())->text().remove('-'), typed);
    QVERIFY(m_stored() != typed);
}

bool TestDesktopGridMenu::chooseInMenu(const std::function<bool()>& opening, const QString& caption,
                                       const QString& how)
{
    XDesktop* desktop = XDesktop::current();
    enum class Step { Waiting, Moving, Chosen, NoItem, NotStarted, Gone } step = Step::Waiting;
    QPointer<QMenu> menu;
    QAction* item = nullptr;
    QAction* awaited = nullptr;   // the item the Down typed last highlights
    const auto choosable = [](const QAction* a) { return a->isVisible() && a->isEnabled() && !a->isSeparator(); };
    // The menu runs a loop of its own: it is chosen from inside it, a step
    // each time what the step before typed has been handled.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (step == Step::Waiting) {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->windowHandle() || !menu->windowHandle()->isExposed() || opening())
                return;
            for (QAction* a : menu->actions())
                if (caption.isEmpty() ? choosable(a) && !item : a->text() == caption)
                    item = a;
            if (!item) {
                step = Step::NoItem;
                menu->close();
                return;
            }
            step = Step::Moving;
        }
        if (step != Step::Moving || desktop->typing())
            return;
        if (!menu || !menu->isVisible()) {
            step = Step::Gone;
            return;
        }
        if (awaited && menu->activeAction() != awaited)
            return;
        QString keys;
        if (how == "click") {
            keys = clickAt(menu->mapToGlobal(menu->actionGeometry(item).center()));
        } else if (how == "letter") {
            keys = QKeySequence::mnemonic(item->text()).toString().remove("Alt+").toLower();
        } else if (menu->activeAction() == item) {
            keys = caption.isEmpty() ? "Escape" : "Return";
        } else {
            // Down highlights the next item that can be chosen.
            const QList<QAction*> all = menu->actions();
            const qsizetype from = all.indexOf(menu->activeAction());
            awaited = nullptr;
            for (qsizetype i = 1; i <= all.size() && !awaited; ++i)
                if (QAction* a = all.at((from + i + all.size()) % all.size()); choosable(a))
                    awaited = a;
            step = desktop->startTyping({"Down"}) ? Step::Moving : Step::NotStarted;
            return;
        }
        step = desktop->startTyping({keys}) ? Step::Chosen : Step::NotStarted;
    });
    tick.start(10);
    XDesktop::processEventsWhile([&] { return step == Step::Waiting || step == Step::Moving; }, XDesktop::WindowUpMs);
    tick.stop();
    if (step == Step::Waiting)
        qWarning("No menu was up %d s after it was opened", XDesktop::WindowUpMs / 1000);
    else if (step == Step::Moving)
        qWarning("The menu never came to \"%s\" by keys", qPrintable(caption));
    else if (step == Step::NoItem)
        qWarning("The menu has no item \"%s\"", qPrintable(caption));
    else if (step == Step::Gone)
        qWarning("The menu closed before \"%s\" was chosen", qPrintable(caption));
    return desktop->waitForTyping() && step == Step::Chosen;
}

QWidget* TestDesktopGridMenu::whereKeysGo()
{
    struct FirstReceiver : QObject {
        QPointer<QWidget> widget;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress && !widget && watched->isWidgetType())
                widget = static_cast<QWidget*>(watched);
            return false;
        }
    } first;
    qApp->installEventFilter(&first);
    const bool reached = XDesktop::current()->type({"9"}) && QTest::qWaitFor([&first] { return first.widget; }, 5000);
    qApp->removeEventFilter(&first);
    return reached ? first.widget.data() : nullptr;
}

void TestDesktopGridMenu::itemChosenWithAnEditOpen_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("into");      // where the keys go: the line's cell or the date box
    QTest::addColumn<QString>("typed");     // the edit left open
    QTest::addColumn<QString>("item");      // "": none, the menu left with Esc
    QTest::addColumn<QString>("answer");    // to the box the item opens; "" opens none
    QTest::addColumn<QString>("effect");    // the layout file after it, the line hidden
    QTest::addColumn<QString>("how");       // "click": the item clicked; "keys": Down onto it, Enter
    const QString rowHeight = "그리드 【줄높이】변경", fontSize = "【글자크기】       변경",
                  reset = "폼 및 그리드 설정【초기화】", onlySubtotals = "【소계만】보기/해제",
                  unchanged = "RowHeight -, FontSize -";
    const QStringList clicked{"click"}, both{"click", "keys"};
    struct Case {
        const char* name;
        QString form, into, typed, item, answer, effect;
        QStringList ways;
    };
    const Case cases[] = {
        {"trip, fare, row height", "FSSale_save", "cell", "1200", rowHeight, "30", "RowHeight 30, FontSize -", both},
        {"trip, fare, font size", "FSSale_save", "cell", "1200", fontSize, "12", "RowHeight -, FontSize 12", both},
        {"trip, fare, only subtotals", "FSSale_save", "cell", "1200", onlySubtotals, "",
         "RowHeight -, FontSize -, line hidden", both},
        {"trip, fare, none", "FSSale_save", "cell", "1200", "", "", unchanged, {"keys"}},
        {"trip, date, font size", "FSSale_save", "date", "20261213", fontSize, "14", "RowHeight -, FontSize 14",
         clicked},
        {"expense, amount, font size", "FSExp_save", "cell", "3400", fontSize, "12", "RowHeight -, FontSize 12",
         clicked},
        {"expense, amount, reset", "FSExp_save", "cell", "3400", reset, "yes", "deleted", clicked},
        {"expense, date, row height", "FSExp_save", "date", "20261213", rowHeight, "25", "RowHeight 25, FontSize -",
         clicked},
    };
    for (const Case& c : cases)
        for (const QString& how : c.ways)
            QTest::addRow("%s, %s", c.name,
                          how == "click" ? "clicked" : c.item.isEmpty() ? "Down, Esc" : "Down, Enter")
                << c.form << c.into << c.typed << c.item << c.answer << c.effect << how;
}

// The clerk types into a line's cell of a stored voucher (or over its date)
// and, the edit still open, right-clicks the grid and chooses an item: what
// was typed is stored first, then the item acts (a box opens, the layout
// file is written or deleted, lines hidden). The keyboard stays in the
// grid, on the cell: the next key typed goes into it.
void TestDesktopGridMenu::itemChosenWithAnEditOpen()
{
    QFETCH(QString, form);
    QFETCH(QString, into);
    QFETCH(QString, typed);
    QFETCH(QString, item);
    QFETCH(QString, answer);
    QFETCH(QString, effect);
    QFETCH(QString, how);
    const Voucher v = openVoucher(form);
    QVERIFY(v.grid);
    QVERIFY(v.sno > 0);
    GridView* grid = v.grid;
    typeIntoVoucher(v, into, typed);
    if (QTest::currentTestFailed())
        return;
    // A layout stored before, which the reset deletes.
    QVERIFY(writeFile(FormIniPath(form), "[FormPosition]\r\nLeft=100\r\n"));
    if (answer == "yes")
        m_app->messages().queueAnswer(MsgYes);
    else if (!answer.isEmpty())
        m_answers << answer;

    const QPoint at = grid->viewport()->mapToGlobal(grid->visualRect(grid->gridModel().index(0, 1)).center());
    const auto rightClick = startPointerClick(at, 3);
    QVERIFY(rightClick);
    QVERIFY(chooseInMenu([&] { return rightClick->state() != QProcess::NotRunning; }, item, how));
    rightClick->waitForFinished(5000);
    const auto layoutNow = [&] {
        if (!QFile::exists(FormIniPath(form)))
            return QString("deleted");
        const IniFile ini(FormIniPath(form));
        return QString("RowHeight %1, FontSize %2")
            .arg(ini.value("spList_General", "RowHeight", "-"), ini.value("spList_General", "FontSize", "-"));
    };
    const auto effectNow = [&] { return layoutNow() + (grid->store().rowHidden(1) ? ", line hidden" : ""); };
    QTRY_COMPARE_WITH_TIMEOUT(effectNow(), effect, 10000);
    if (answer.toInt() > 0 && effect.contains("RowHeight " + answer))
        QCOMPARE(grid->store().rowHeight(1), answer.toDouble());
    if (answer.toInt() > 0 && effect.contains("FontSize " + answer))
        QCOMPARE(grid->store().fontSize(1, 1), answer.toDouble());
    QCOMPARE(m_asked.size(), answer.toInt() > 0 ? 1 : 0);
    if (!answer.isEmpty())
        QCOMPARE(m_storedWhenAsked, typed);
    QCOMPARE(m_stored(), typed);

    QWidget* keysTo = whereKeysGo();
    QVERIFY(keysTo);
    if (grid->store().rowHidden(1)) {
        QCOMPARE(keysTo, grid);
    } else {
        // The cell's edit, its value selected: the key replaces it.
        auto* cell = qobject_cast<QLineEdit*>(keysTo);
        QVERIFY2(cell && grid->isAncestorOf(cell), qPrintable(keysTo->metaObject()->className()));
        QCOMPARE(grid->store().activeCol(), v.col);
        QCOMPARE(cell->text(), QString("9"));
    }
}

void TestDesktopGridMenu::mainMenuItemChosenWithAnEditOpen_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("into");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("menu");      // the key that opens it
    QTest::addColumn<QString>("item");      // %1: the voucher window's title
    QTest::addColumn<QString>("how");       // "letter": the item's access key
    QTest::addColumn<QString>("refusal");   // what the cell says of the value typed; "" takes it
    const QString backup = "자료백업", voucher = "&1 %1";
    QTest::newRow("trip, date, backup, Down, Enter")
        << "FSSale_save" << "date" << "20261213" << "alt+t" << backup << "keys" << "";
    QTest::newRow("trip, date, backup, clicked")
        << "FSSale_save" << "date" << "20261213" << "alt+t" << backup << "click" << "";
    QTest::newRow("trip, date, the voucher's window, its letter")
        << "FSSale_save" << "date" << "20261213" << "alt+w" << voucher << "letter" << "";
    QTest::newRow("trip, fare, backup, Down, Enter")
        << "FSSale_save" << "cell" << "1200" << "alt+t" << backup << "keys" << "";
    QTest::newRow("trip, fare, the voucher's window, its letter")
        << "FSSale_save" << "cell" << "1200" << "alt+w" << voucher << "letter" << "";
    QTest::newRow("trip, fare refused, backup, Down, Enter")
        << "FSSale_save" << "cell" << "1200.5" << "alt+t" << backup << "keys" << "단가는 소수점 없이 정수로 입력하세요.";
    QTest::newRow("expense, date, backup, Down, Enter")
        << "FSExp_save" << "date" << "20261213" << "alt+t" << backup << "keys" << "";
    QTest::newRow("expense, amount refused, backup, Down, Enter")
        << "FSExp_save" << "cell" << "3400.5" << "alt+t" << backup << "keys" << "금액은 소수점 없이 정수로 입력하세요.";
}

// The main menu opened by its access key while the clerk is typing over a
// voucher's date or into a line's number cell, its item chosen by keys (or
// clicked): the item runs once what was typed is stored (the backup asks
// its question with it stored); a value the cell refuses is told once and
// keeps the item from running. The keys typed next go on where the clerk
// was.
void TestDesktopGridMenu::mainMenuItemChosenWithAnEditOpen()
{
    QFETCH(QString, form);
    QFETCH(QString, into);
    QFETCH(QString, typed);
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QString, how);
    QFETCH(QString, refusal);
    const Voucher v = openVoucher(form);
    QVERIFY(v.grid);
    QVERIFY(v.sno > 0);
    typeIntoVoucher(v, into, typed);
    if (QTest::currentTestFailed())
        return;
    const QString before = m_stored();
    QVERIFY(writeFile(m_app->path("Brisvel.EXE")));
    m_app->messages().clear();
    m_app->messages().queueAnswer(MsgNo);
    const bool backup = item == "자료백업";
    if (item.contains("%1"))
        item = item.arg(v.form->parentWidget()->windowTitle());

    XDesktop* desktop = XDesktop::current();
    QVERIFY(desktop->startTyping({menu}));
    QVERIFY(chooseInMenu([desktop] { return desktop->typing(); }, item, how));
    if (!refusal.isEmpty()) {
        // Told once, and the item does nothing: the value stays to be
        // corrected.
        QTRY_COMPARE_WITH_TIMEOUT(m_app->messages().count(), 1, 10000);
        QCOMPARE(m_app->messages().last().text, refusal);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), 10000);
        QCoreApplication::processEvents();
        QCOMPARE(m_app->messages().count(), 1);
        QCOMPARE(m_stored(), before);
    } else if (backup) {
        QTRY_COMPARE_WITH_TIMEOUT(m_app->messages().count(), 1, 10000);
        QVERIFY(m_app->messages().last().text.contains("안전한 백업을 위하여"));
        QCOMPARE(m_storedWhenAsked, typed);
        QCOMPARE(m_stored(), typed);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), 10000);
        QCOMPARE(m_frmMain->mdiArea()->activeSubWindow(), v.form->parentWidget());
        QCOMPARE(m_app->messages().count(), 0);
        QCOMPARE(m_stored(), typed);
    }

    QWidget* keysTo = whereKeysGo();
    QVERIFY(keysTo);
    if (into == "date") {
        QCOMPARE(keysTo, v.date->meDate());
    } else {
        auto* cell = qobject_cast<QLineEdit*>(keysTo);
        QVERIFY2(cell && v.grid->isAncestorOf(cell), qPrintable(keysTo->metaObject()->className()));
        QCOMPARE(v.grid->store().activeCol(), v.col);
        QCOMPARE(cell->text(), QString("9"));
    }
}

TESSARA_DESKTOP_TEST_MAIN(TestDesktopGridMenu)
#include "test_desktopgridmenu.moc"
