#include "app/ChildWindowsDesktop.h"
#include "support/PointerClick.h"
#include "support/XDesktop.h"

#include "controls/HCCombo.h"
#include "controls/HCText.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWindow>

// The main window's child windows on a real desktop, handled by keys and
// with the mouse through the X server: whichever way a child window comes
// forward (or the one above it goes), it has the keyboard, so that the keys
// typed next act where the clerk sees them.
using namespace ChildWindows;

class TestDesktopChildWindows : public QObject, private ChildWindowsDesktop {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void minimisedByItsBoxHandsTheKeyboardOn();
    void theLastOneMinimisedLeavesTheKeysToTheMainWindow();
    void aVoucherMinimisedKeepsTheFareTypedAndGetsTheKeysBack();
    void theKeysGoToTheWindowBroughtForward_data();
    void theKeysGoToTheWindowBroughtForward();
    void aDropDownThatHadTheKeyboardOpensItsList_data();
    void aDropDownThatHadTheKeyboardOpensItsList();

private:
    // The child window minimised by a click on its title bar's box.
    static bool minimiseByItsBox(QWidget* form);
    // The window menu as it would open now: its child-window entries by
    // form name, the ticked one marked "*".
    QStringList windowMenu();
    // What the keys typed into the window have done: a voucher's number
    // cell as stored, the codes a list shows.
    QString effect(const QString& form) const;
    // Keys that store the window's value into it (a number into a
    // voucher's number cell, a search word into a list).
    static QStringList keysStoring(const QString& form);
    static QString valueFor(const QString& form);
    // The child window a press on the toolbar brings up.
    QPoint toolbarButton(const QString& form) const;
    // The window menu opened (by keys or by a click on it) and up on
    // screen; the place of the entry of the form's window in it.
    bool openWindowMenu(bool byClick, const QString& form, QPoint& entry);
};

void TestDesktopChildWindows::init()
{
    openMain();
}

void TestDesktopChildWindows::cleanup()
{
    closeMain();
}

bool TestDesktopChildWindows::minimiseByItsBox(QWidget* form)
{
    QMdiSubWindow* sub = frameOf(form);
    if (!sub)
        return false;
    const auto click = startPointerClick(titleBarPoint(sub, QStyle::SC_TitleBarMinButton), 1);
    if (!click || !XDesktop::processEventsWhile([&click] { return click->state() != QProcess::NotRunning; },
                                                XDesktop::WindowUpMs))
        return false;
    return QTest::qWaitFor([sub] { return sub->isMinimized(); }, XDesktop::WindowUpMs);
}

QStringList TestDesktopChildWindows::windowMenu()
{
    auto* menu = m_main->findChild<QMenu*>(QStringLiteral("mnuWindow"));
    if (!menu)
        return {};
    emit menu->aboutToShow();
    QStringList entries;
    for (QAction* a : menu->actions()) {
        if (!a->isCheckable())
            continue;
        QString entry = a->text();
        for (QMdiSubWindow* sub : m_main->mdiArea()->subWindowList())
            if (entry.endsWith(" " + sub->windowTitle()))
                entry = entry.left(3) + sub->widget()->objectName();
        entries << entry + (a->isChecked() ? "*" : "");
    }
    return entries;
}

// Two lists open, the driver list active: its minimise box clicked, the
// stop list comes forward, the window menu ticks it, and the keys typed at
// once search it.
void TestDesktopChildWindows::minimisedByItsBoxHandsTheKeyboardOn()
{
    m_stops = openList(Stops);
    QVERIFY(m_stops);
    MasterListWindow* drivers = openList(QStringLiteral("FBDriv_admin"));
    QVERIFY(drivers);
    QCOMPARE(windowMenu(), (QStringList{"&1 FBStop_admin", "&2 FBDriv_admin*"}));

    QVERIFY(minimiseByItsBox(drivers));
    QVERIFY(XDesktop::current()->type(QStringList{"F3"} + keyNames("S2\n")));
    QTRY_COMPARE_WITH_TIMEOUT(stopsShown(), QStringList{"시청"}, 10000);
    QCOMPARE(m_stops->htName->text(), QString("S2"));
    QCOMPARE(drivers->htName->text(), QString());
    QCOMPARE(m_main->mdiArea()->activeSubWindow(), m_stops->parentWidget());
    QCOMPARE(windowMenu(), (QStringList{"&1 FBStop_admin*", "&2 FBDriv_admin"}));
    QVERIFY(drivers->parentWidget()->isMinimized());
    QCOMPARE(m_app->messages().count(), 0);
}

// The only child window minimised, a search word typed in it: no hidden
// control takes the keys typed next, the main window's own keys work
// (Alt+W opens the window menu), and the window brought back from that menu
// has the keyboard where it was, the word still there.
void TestDesktopChildWindows::theLastOneMinimisedLeavesTheKeysToTheMainWindow()
{
    m_stops = openList(Stops);
    QVERIFY(m_stops);
    QVERIFY(XDesktop::current()->type(QStringList{"F3"} + keyNames("S9")));
    QTRY_COMPARE(m_stops->htName->text(), QString("S9"));
    QVERIFY(minimiseByItsBox(m_stops));
    QVERIFY(!m_stops->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(windowMenu(), QStringList{"&1 FBStop_admin"});
    // Alt+W comes after the others: once its menu is up, they were handled.
    auto* menu = m_main->findChild<QMenu*>(QStringLiteral("mnuWindow"));
    QVERIFY(XDesktop::current()->type(QStringList{"F3"} + keyNames("S2\n") + QStringList{"alt+w"}));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), menu, 10000);
    QCOMPARE(m_stops->htName->text(), QString("S9"));
    QCOMPARE(stopsShown(), AllStops);

    QVERIFY(XDesktop::current()->type(keyNames("1\n")));
    QTRY_COMPARE_WITH_TIMEOUT(stopsShown(), QStringList{"공항"}, 10000);
    QVERIFY(!m_stops->parentWidget()->isMinimized());
    QCOMPARE(windowMenu(), QStringList{"&1 FBStop_admin*"});
    QCOMPARE(m_app->messages().count(), 0);
}

// A fare typed into the trip voucher, its edit open, as the voucher is
// minimised by its box: the fare is stored, the keys go to the stop list,
// and the voucher brought back from the window menu has them in its grid
// again.
void TestDesktopChildWindows::aVoucherMinimisedKeepsTheFareTypedAndGetsTheKeysBack()
{
    m_stops = openList(Stops);
    QVERIFY(m_stops);
    FormFocus(QStringLiteral("FSSale_save"));
    m_w = qobject_cast<FSSale_save*>(loaded(QStringLiteral("FSSale_save")));
    QVERIFY(m_w);
    const long sno = typeFirstStop();
    QVERIFY(sno > 0);
    GridStore& st = m_w->spList->store();
    st.setActiveCell(TripCol::Price, 1);
    m_w->spList->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(XDesktop::current()->type(keyNames("1500")));
    QTRY_COMPARE(editor() ? editor()->text() : QString(), QString("1500"));

    QVERIFY(minimiseByItsBox(m_w));
    QCOMPARE(storedLines(sno), QStringList{"1 S1 08:00 1500 0 0 0 0"});
    QCOMPARE(windowMenu(), (QStringList{"&1 FBStop_admin*", "&2 FSSale_save"}));

    QVERIFY(XDesktop::current()->type({"alt+w", "2"}));
    QTRY_VERIFY_WITH_TIMEOUT(!m_w->parentWidget()->isMinimized(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_w->spList->isAncestorOf(QApplication::focusWidget()), 10000);
    QVERIFY(XDesktop::current()->type(keyNames("2000\n")));
    QTRY_COMPARE_WITH_TIMEOUT(storedLines(sno), QStringList{"1 S1 08:00 2000 0 0 0 0"}, 10000);
    QCOMPARE(windowMenu(), (QStringList{"&1 FBStop_admin", "&2 FSSale_save*"}));
    QCOMPARE(stopsShown(), AllStops);
    QCOMPARE(m_app->messages().count(), 0);
}

QString TestDesktopChildWindows::effect(const QString& form) const
{
    if (form == Trip)
        return GetSQLValue(QString("SELECT price FROM sale_d WHERE mno = %1").arg(m_voucherNo.value(form))).toString();
    if (form == Expense)
        return GetSQLValue(QString("SELECT total FROM expense_d WHERE mno = %1").arg(m_voucherNo.value(form))).toString();
    auto* list = qobject_cast<MasterListWindow*>(loaded(form));
    return list ? columnTexts(list->spList->store(), 1).join(',') : QString("closed");
}

QString TestDesktopChildWindows::valueFor(const QString& form)
{
    return form == Trip ? "61" : form == Expense ? "62" : form == Stops ? "S2" : "C2";
}

QStringList TestDesktopChildWindows::keysStoring(const QString& form)
{
    // F3 takes a list's keyboard to its search word.
    return (form == Trip || form == Expense ? QStringList() : QStringList{"F3"}) + keyNames(valueFor(form) + "\n");
}

QPoint TestDesktopChildWindows::toolbarButton(const QString& form) const
{
    const QString key = form == Trip ? "운행전표" : form == Expense ? "여비지출" : form == Stops ? "정류장" : "차량관리";
    QWidget* button = m_main->Toolbar1()->widgetForAction(m_main->action(key));
    return button ? button->mapToGlobal(button->rect().center()) : QPoint();
}

bool TestDesktopChildWindows::openWindowMenu(bool byClick, const QString& form, QPoint& entry)
{
    auto* menu = m_main->findChild<QMenu*>(QStringLiteral("mnuWindow"));
    QMenuBar* bar = m_main->menuBar();
    const QPoint item = bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center());
    if (byClick && !bringPointerBeside(item))
        return false;
    if (!XDesktop::current()->type({byClick ? clickAt(item) : QString("alt+w")}))
        return false;
    if (!QTest::qWaitFor([menu] { return QApplication::activePopupWidget() == menu && menu->windowHandle()
                                         && menu->windowHandle()->isExposed(); },
                         XDesktop::WindowUpMs)) {
        qWarning("The window menu never came up");
        return false;
    }
    const QString title = frameOf(loaded(form))->windowTitle();
    for (QAction* a : menu->actions()) {
        if (a->isCheckable() && a->text().endsWith(" " + title)) {
            entry = menu->mapToGlobal(menu->actionGeometry(a).center());
            return true;
        }
    }
    qWarning("The window menu has no entry for %s", qPrintable(form));
    return false;
}

void TestDesktopChildWindows::theKeysGoToTheWindowBroughtForward_data()
{
    QTest::addColumn<QStringList>("windows");   // opened in this order: the last on top, `to` under it
    QTest::addColumn<QString>("typed");         // left in edit in the window on top
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("to");            // the window that comes forward
    QTest::addColumn<int>("delayMs");           // between the keys (and after the click) that switch and those that store
    QTest::addColumn<QString>("refusal");       // what the edit left says of the value typed; "" takes it
    struct Case {
        const char* name;
        QStringList windows;
        QString typed, way, to;
        QList<int> delays;
        QString refusal;
    };
    const QStringList two{Trip, Expense}, four{Stops, Cars, Trip, Expense}, fourTripOnTop{Stops, Cars, Expense, Trip};
    const QList<int> both{0, 40}, atOnce{0};
    const QString refused = "금액은 소수점 없이 정수로 입력하세요.";
    const Case cases[] = {
        // Two windows, the expense voucher's amount in edit.
        {"two, menu by keys", two, "3500", "menu keys", Trip, both, ""},
        {"two, menu by keys, entry clicked", two, "3500", "menu keys, entry clicked", Trip, atOnce, ""},
        {"two, menu clicked", two, "3500", "menu clicked", Trip, both, ""},
        {"two, Enter, menu by keys", two, "3500", "Enter, menu keys", Trip, atOnce, ""},
        {"two, refused, menu by keys", two, "3500.5", "menu keys", Trip, atOnce, refused},
        {"two, refused, title bar", two, "3500.5", "title bar", Trip, atOnce, refused},
        {"two, refused, toolbar", two, "3500.5", "toolbar", Trip, atOnce, refused},
        // Four windows: every way forward.
        {"four, menu by keys, to the expense voucher", fourTripOnTop, "1500", "menu keys", Expense, both, ""},
        {"four, menu by keys, to a list", four, "3500", "menu keys", Stops, atOnce, ""},
        {"four, toolbar, to the trip voucher", four, "3500", "toolbar", Trip, both, ""},
        {"four, toolbar, to the expense voucher", fourTripOnTop, "1500", "toolbar", Expense, atOnce, ""},
        {"four, toolbar, to a list", fourTripOnTop, "1500", "toolbar", Cars, atOnce, ""},
        {"four, title bar", four, "3500", "title bar", Trip, both, ""},
        {"four, title bar, from the trip voucher", fourTripOnTop, "1500", "title bar", Expense, atOnce, ""},
        {"four, the title bar of the one on top", four, "3500", "title bar", Expense, both, ""},
        {"four, the one above closed by its box", four, "3500", "close box", Trip, both, ""},
        {"four, the one above closed by 닫기", fourTripOnTop, "1500", "alt+c", Expense, both, ""},
        {"four, the one above closed by Ctrl+F4", four, "3500", "ctrl+F4", Trip, both, ""},
        {"four, the one above minimised by its box", four, "3500", "minimise box", Trip, both, ""},
        {"four, restored by its box", four, "3500", "restore box", Cars, both, ""},
        {"four, restored by its box, a voucher", fourTripOnTop, "1500", "restore box", Expense, atOnce, ""},
        {"four, restored from the menu", four, "3500", "restore, menu keys", Trip, both, ""},
        {"four, a new window over an edit", QStringList{Stops, Trip, Expense}, "3500", "new, toolbar", Cars, both, ""},
    };
    for (const Case& c : cases)
        for (int delay : c.delays)
            QTest::addRow("%s, %d ms", c.name, delay) << c.windows << c.typed << c.way << c.to << delay << c.refusal;
}

// Several child windows open, the one on top with a number left in edit:
// another comes forward (the window menu by keys or clicks, the toolbar,
// its title bar, the one above it closed or minimised, restored, a new one
// opened), and the keys typed at once (or 40 ms a key) after it store into
// that window, where its keyboard was last. The number left is stored
// first; one the cell refuses keeps the clerk there and nothing switches.
void TestDesktopChildWindows::theKeysGoToTheWindowBroughtForward()
{
    QFETCH(QStringList, windows);
    QFETCH(QString, typed);
    QFETCH(QString, way);
    QFETCH(QString, to);
    QFETCH(int, delayMs);
    QFETCH(QString, refusal);
    const bool restore = way.startsWith("restore");
    for (const QString& form : windows) {
        QVERIFY2(openChild(form), qPrintable(form));
        if (restore && form == to)
            frameOf(loaded(form))->showMinimized();
    }
    // Cascaded, so that every title bar shows.
    int shown = 0;
    for (QMdiSubWindow* sub : m_main->mdiArea()->subWindowList()) {
        if (!sub->isMinimized()) {
            sub->move(60 * shown, 30 * shown);
            ++shown;
        }
    }
    const QString from = windows.last();
    QWidget* top = loaded(from);
    QTRY_VERIFY(top->isAncestorOf(QApplication::focusWidget()));
    QHash<QString, QString> expected;
    for (const QString& form : {Trip, Expense, Stops, Cars})
        expected[form] = effect(form);
    QVERIFY(XDesktop::current()->type(keyNames(typed)));
    QTRY_COMPARE(editor() ? editor()->text() : QString(), typed);
    m_app->messages().clear();

    // A value the cell refuses keeps the keys where they were typed.
    const QString keysInto = refusal.isEmpty() ? to : from;
    QStringList switching;
    if (way.startsWith("Enter, ")) {
        QVERIFY(XDesktop::current()->type({"Return"}));
        QTRY_COMPARE(effect(from), typed);
        way = way.mid(7);
    }
    if (way == "menu keys" || way == "restore, menu keys") {
        const QStringList entries = windowMenu();
        qsizetype n = 0;
        while (n < entries.size() && entries.at(n).mid(3).remove('*') != to)
            ++n;
        QVERIFY2(n < entries.size(), qPrintable(entries.join(", ")));
        switching = {"alt+w", QString::number(n + 1)};
    } else {
        // A click: the pointer is brought beside its place first.
        QPoint at;
        QMdiSubWindow* toFrame = frameOf(loaded(to));
        if (way == "menu keys, entry clicked" || way == "menu clicked")
            QVERIFY(openWindowMenu(way == "menu clicked", to, at));
        else if (way == "toolbar" || way == "new, toolbar")
            at = toolbarButton(to);
        else if (way == "title bar")
            at = titleBarPoint(toFrame, QStyle::SC_TitleBarLabel);
        else if (way == "restore box")
            at = titleBarPoint(toFrame, QStyle::SC_TitleBarNormalButton);
        else if (way == "close box")
            at = titleBarPoint(frameOf(top), QStyle::SC_TitleBarCloseButton);
        else if (way == "minimise box")
            at = titleBarPoint(frameOf(top), QStyle::SC_TitleBarMinButton);
        if (at.isNull()) {
            switching = {way};
        } else {
            // openbox takes a click on a window for itself first, and when
            // it is slow lets it go after the keys typed next: here the
            // click goes to the window as the keys do, in the order typed.
            QVERIFY(XDesktop::current()->setWindowManagerTakesClicks(false));
            QVERIFY(bringPointerBeside(at));
            switching = {clickAt(at)};
        }
    }
    QVERIFY(XDesktop::current()->type(switching + keysStoring(to), delayMs));

    if (refusal.isEmpty())
        expected[from] = typed;
    expected[keysInto] = valueFor(to);
    QTRY_COMPARE_WITH_TIMEOUT(effect(keysInto), expected[keysInto], 10000);
    for (const QString& form : {Trip, Expense, Stops, Cars})
        if (form != keysInto)
            QCOMPARE(effect(form), expected[form]);
    QWidget* active = loaded(keysInto);
    QVERIFY(active);
    QCOMPARE(m_main->mdiArea()->activeSubWindow(), frameOf(active));
    QCOMPARE(topWindow(), frameOf(active));
    QVERIFY(active->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(m_app->messages().count(), refusal.isEmpty() ? 0 : 1);
    if (!refusal.isEmpty())
        QCOMPARE(m_app->messages().last().text, refusal);
}

void TestDesktopChildWindows::aDropDownThatHadTheKeyboardOpensItsList_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("menu by keys") << "menu keys";
    QTest::newRow("title bar") << "title bar";
}

// The stop list's search-key box had the keyboard, its list closed, when
// the trip voucher was opened over it: the list brought forward again has
// the keyboard in that box, whose list opens as it does whenever the box
// gets the keyboard, and the keys typed at once choose in it.
void TestDesktopChildWindows::aDropDownThatHadTheKeyboardOpensItsList()
{
    QFETCH(QString, way);
    m_stops = openList(Stops);
    QVERIFY(m_stops);
    HCCombo* box = m_stops->cmbFindKey;
    const auto listOpen = [box] { return box->cmbMain()->view()->isVisible(); };
    QVERIFY(XDesktop::current()->type({"shift+F3"}));
    QTRY_VERIFY(listOpen());
    QVERIFY(XDesktop::current()->type({"Escape"}));
    QTRY_VERIFY(!listOpen() && box->cmbMain()->hasFocus());
    QCOMPARE(box->text2(), QString("code"));
    QVERIFY(openChild(Trip));
    frameOf(m_w)->move(120, 60);
    QTRY_VERIFY(m_w->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(!listOpen());

    QStringList switching{"alt+w", "1"};
    if (way == "title bar") {
        const QPoint at = titleBarPoint(frameOf(m_stops), QStyle::SC_TitleBarLabel);
        QVERIFY(bringPointerBeside(at));
        switching = {clickAt(at)};
    }
    QVERIFY(XDesktop::current()->type(switching, 0));
    QTRY_VERIFY_WITH_TIMEOUT(listOpen(), 10000);
    QCOMPARE(m_main->mdiArea()->activeSubWindow(), frameOf(m_stops));
    QVERIFY(XDesktop::current()->type({"Down", "Return"}));
    QTRY_COMPARE_WITH_TIMEOUT(box->text2(), QString("stname"), 10000);
}

TESSARA_DESKTOP_TEST_MAIN(TestDesktopChildWindows)
#include "test_desktopchildwindows.moc"
