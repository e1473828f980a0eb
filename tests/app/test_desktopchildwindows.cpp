#include "support/GridFill.h"
#include "support/MainWindowHost.h"
#include "support/PointerClick.h"
#include "support/TestApp.h"
#include "support/XDesktop.h"
#include "vouchers/TripWindowFixture.h"

#include "app/mainwindow/frmMain.h"
#include "controls/HCText.h"
#include "core/db/DataAccess.h"
#include "masterdata/MasterDataForms.h"
#include "masterdata/lists/MasterListWindow.h"
#include "platform/grid/GridView.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

// The main window's child windows on a real desktop, handled with the mouse
// through the X server: a child window minimised by its box hands the
// keyboard on, so that the keys typed next act where the clerk sees them.
namespace {
// The stops of TripFixture.h, as the stop list shows them.
const QStringList kAllStops{"터미널", "시청", "역전", "공항"};
}

class TestDesktopChildWindows : public QObject, private TripWindowFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void minimisedByItsBoxHandsTheKeyboardOn();
    void theLastOneMinimisedLeavesTheKeysToTheMainWindow();
    void aVoucherMinimisedKeepsTheFareTypedAndGetsTheKeysBack();

private:
    MasterListWindow* openList(const QString& name);
    // The child window minimised by a click on its title bar's box.
    static bool minimiseByItsBox(QWidget* form);
    // The window menu as it would open now: its child-window entries by
    // form name, the ticked one marked "*".
    QStringList windowMenu();
    QStringList stopsShown() const { return columnTexts(m_stops->spList->store(), 2); }

    QPointer<frmMain> m_main;
    QPointer<MasterListWindow> m_stops;
};

void TestDesktopChildWindows::init()
{
    m_app = std::make_unique<TestApp>();
    QVERIFY(m_app->openMainDb());
    QVERIFY(writeFile(m_app->path(QStringLiteral("Nimbrel.exe"))));
    app().gUserCode = QStringLiteral("01");
    addTripMasters();
    RegisterMasterDataForms();
    RegisterVoucherForms();
    m_main = new frmMain;
    m_main->resize(1200, 900);
    m_main->show();
    QVERIFY(XDesktop::activate(m_main));
    m_stops = openList(QStringLiteral("FBStop_admin"));
    QVERIFY(m_stops);
    QCOMPARE(stopsShown(), kAllStops);
}

void TestDesktopChildWindows::cleanup()
{
    XDesktop::current()->releaseWindowManager();
    delete m_main;
    for (const QString& name : FormRegistry::instance().registeredNames())
        FormRegistry::instance().unregisterForm(name);
    m_app.reset();
}

MasterListWindow* TestDesktopChildWindows::openList(const QString& name)
{
    auto* w = openForm<MasterListWindow>(name);
    if (w && !QTest::qWaitFor([w] { return w->isAncestorOf(QApplication::focusWidget()); }, XDesktop::WindowUpMs)) {
        qWarning("The list %s never got the keyboard", qPrintable(name));
        return nullptr;
    }
    return w;
}

bool TestDesktopChildWindows::minimiseByItsBox(QWidget* form)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    if (!sub)
        return false;
    // Where the child window's style draws the box.
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = sub->windowState();
    opt.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub));
    const QRect box = sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarMinButton, sub);
    const auto click = startPointerClick(sub->mapToGlobal(box.center()), 1);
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
    QCOMPARE(stopsShown(), kAllStops);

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
    FormFocus(QStringLiteral("FSSale_save"));
    m_w = qobject_cast<FSSale_save*>(FormRegistry::instance().loadedInstance(QStringLiteral("FSSale_save")));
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
    QCOMPARE(stopsShown(), kAllStops);
    QCOMPARE(m_app->messages().count(), 0);
}

TESSARA_DESKTOP_TEST_MAIN(TestDesktopChildWindows)
#include "test_desktopchildwindows.moc"
