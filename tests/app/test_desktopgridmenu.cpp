#include "support/PointerClick.h"
#include "support/XDesktop.h"
#include "vouchers/TripWindowFixture.h"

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
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>

// The voucher grids' right-button menu used with the mouse through a real
// X server, while the clerk is in the middle of an edit: the item clicked
// acts, after the open edit has ended and stored what was typed.
class TestDesktopGridMenu : public QObject, private TripWindowFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void itemClickedWithAnEditOpen_data();
    void itemClickedWithAnEditOpen();

private:
    // A voucher window, open on a stored voucher of one line.
    struct Voucher {
        GridView* grid = nullptr;
        HCDate* date = nullptr;
        int col = 0;   // the line's number cell the clerk types into
        long sno = 0;
        QString header, lines;   // its tables
        QString column;          // the number cell's column in the lines
    };
    Voucher openVoucher(const QString& form);
    // Right-clicks the grid at its cell (col, row) through the X server and,
    // once the menu is up, clicks its item of that caption there too.
    static bool chooseFromGridMenu(GridView* grid, int col, int row, const QString& caption);

    QStringList m_answers;
    QStringList m_asked;
    QString m_storedWhenAsked;
    std::function<QString()> m_stored;
};

void TestDesktopGridMenu::init()
{
    m_app = std::make_unique<TestApp>();
    QVERIFY(m_app->openMainDb());
    addTripMasters();
    app().gUserCode = QStringLiteral("01");
    app().gUserName = QStringLiteral("김직원");
    QVERIFY(writeFile(m_app->path(QStringLiteral("Nimbrel.exe"))));
    RegisterMasterDataForms();
    RegisterVoucherForms();
    m_main = std::make_unique<MainWindowHost>(QSize(1200, 900));
    QVERIFY(XDesktop::activate(&m_main->window()));
    m_answers.clear();
    m_asked.clear();
    m_storedWhenAsked.clear();
    setInputBoxHandler([this](const QString& prompt, const QString&, const QString&) {
        m_asked << prompt;
        m_storedWhenAsked = m_stored();
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    });
    m_app->messages().whenShown([this](const MessageRequest&) { m_storedWhenAsked = m_stored(); });
}

void TestDesktopGridMenu::cleanup()
{
    XDesktop::current()->releaseWindowManager();
    setInputBoxHandler({});
    m_stored = {};
    closeTripWindow();
}

TestDesktopGridMenu::Voucher TestDesktopGridMenu::openVoucher(const QString& form)
{
    Voucher v;
    if (form == QLatin1String("FSSale_save")) {
        open();
        v.sno = typeFirstStop();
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
    v.grid = w->spList;
    v.date = w->hdField0;
    v.col = ExpCol::Amount;
    v.lines = "expense_d";
    v.header = "expense_m";
    v.column = "total";
    return v;
}

bool TestDesktopGridMenu::chooseFromGridMenu(GridView* grid, int col, int row, const QString& caption)
{
    XDesktop* desktop = XDesktop::current();
    const QPoint at = grid->viewport()->mapToGlobal(grid->visualRect(grid->gridModel().index(row - 1, col - 1)).center());
    const auto rightClick = startPointerClick(at, 3);
    if (!rightClick)
        return false;
    enum class Step { Waiting, Clicked, NoItem, NotStarted } step = Step::Waiting;
    // The menu runs a loop of its own: it is clicked from inside it.
    QTimer up;
    QObject::connect(&up, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->windowHandle() || !menu->windowHandle()->isExposed()
            || rightClick->state() != QProcess::NotRunning)
            return;
        up.stop();
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == caption)
                item = a;
        if (!item) {
            step = Step::NoItem;
            menu->close();
            return;
        }
        const QPoint centre = menu->mapToGlobal(menu->actionGeometry(item).center());
        step = desktop->startTyping({clickAt(centre)}) ? Step::Clicked : Step::NotStarted;
    });
    up.start(10);
    XDesktop::processEventsWhile([&] { return step == Step::Waiting; }, XDesktop::WindowUpMs);
    up.stop();
    rightClick->waitForFinished(5000);
    if (step == Step::Waiting)
        qWarning("No grid menu was up %d s after the right click", XDesktop::WindowUpMs / 1000);
    else if (step == Step::NoItem)
        qWarning("The grid menu has no item \"%s\"", qPrintable(caption));
    return step == Step::Clicked && desktop->waitForTyping();
}

void TestDesktopGridMenu::itemClickedWithAnEditOpen_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("into");      // where the keys go: the line's cell or the date box
    QTest::addColumn<QString>("typed");     // the edit left open
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("answer");    // to the box the item opens; "" opens none
    QTest::addColumn<QString>("effect");    // the layout file after it, the line hidden
    const QString rowHeight = "그리드 【줄높이】변경", fontSize = "【글자크기】       변경",
                  reset = "폼 및 그리드 설정【초기화】", onlySubtotals = "【소계만】보기/해제";
    QTest::newRow("trip, fare, row height") << "FSSale_save" << "cell" << "1200" << rowHeight << "30"
                                            << "RowHeight 30, FontSize -";
    QTest::newRow("trip, fare, font size") << "FSSale_save" << "cell" << "1200" << fontSize << "12"
                                           << "RowHeight -, FontSize 12";
    QTest::newRow("trip, fare, only subtotals") << "FSSale_save" << "cell" << "1200" << onlySubtotals << ""
                                                << "RowHeight -, FontSize -, line hidden";
    QTest::newRow("trip, date, font size") << "FSSale_save" << "date" << "20261213" << fontSize << "14"
                                           << "RowHeight -, FontSize 14";
    QTest::newRow("expense, amount, font size") << "FSExp_save" << "cell" << "3400" << fontSize << "12"
                                                << "RowHeight -, FontSize 12";
    QTest::newRow("expense, amount, reset") << "FSExp_save" << "cell" << "3400" << reset << "yes" << "deleted";
    QTest::newRow("expense, date, row height") << "FSExp_save" << "date" << "20261213" << rowHeight << "25"
                                               << "RowHeight 25, FontSize -";
}

// The clerk types into a line's cell of a stored voucher (or over its date)
// and, the edit still open, right-clicks the grid and clicks an item: what
// was typed is stored first, then the item acts (a box opens, the layout
// file is written or deleted, lines hidden), and the keyboard stays in the
// grid.
void TestDesktopGridMenu::itemClickedWithAnEditOpen()
{
    QFETCH(QString, form);
    QFETCH(QString, into);
    QFETCH(QString, typed);
    QFETCH(QString, item);
    QFETCH(QString, answer);
    QFETCH(QString, effect);
    const Voucher v = openVoucher(form);
    QVERIFY(v.grid);
    QVERIFY(v.sno > 0);
    GridView* grid = v.grid;
    const QString stored = into == "date"
                               ? QString("SELECT replace(dealdate, '-', '') FROM %1 WHERE sno = %2").arg(v.header)
                               : QString("SELECT %1 FROM %2 WHERE mno = %3").arg(v.column, v.lines);
    m_stored = [query = stored.arg(v.sno)] { return GetSQLValue(query).toString(); };
    if (into == "date") {
        v.date->meDate()->setFocus();
        v.date->meDate()->selectAll();
    } else {
        grid->store().setActiveCell(v.col, 1);
        grid->setFocus();
    }
    QCoreApplication::processEvents();
    QVERIFY(XDesktop::current()->type(keyNames(typed)));
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->inherits("QLineEdit"));
    QTRY_COMPARE(static_cast<QLineEdit*>(QApplication::focusWidget())->text().remove('-'), typed);
    QVERIFY(m_stored() != typed);
    // A layout stored before, which the reset deletes.
    QVERIFY(writeFile(FormIniPath(form), "[FormPosition]\r\nLeft=100\r\n"));
    if (answer == "yes")
        m_app->messages().queueAnswer(MsgYes);
    else if (!answer.isEmpty())
        m_answers << answer;

    QVERIFY(chooseFromGridMenu(grid, 2, 1, item));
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
    QCOMPARE(m_asked.size(), answer.isEmpty() || answer == "yes" ? 0 : 1);
    if (!answer.isEmpty())
        QCOMPARE(m_storedWhenAsked, typed);
    QCOMPARE(m_stored(), typed);
    QVERIFY(grid->isAncestorOf(QApplication::focusWidget()) || grid->hasFocus());
}

TESSARA_DESKTOP_TEST_MAIN(TestDesktopGridMenu)
#include "test_desktopgridmenu.moc"
