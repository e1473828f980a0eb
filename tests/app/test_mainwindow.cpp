/*
 * Qt Test suite that drives the frmMain MDI window against a fresh TestApp built in init() and
 * torn down in cleanup(). Each test calls open() to create and show the window, then usually
 * registers form factories through registerForm or registerAll. Those factories count creations in
 * m_created and return Child widgets that count accepted closes in m_closes. formOf maps each menu
 * or toolbar action to the form it is expected to open. Exit tests install a handler with
 * actOnDialog before requesting the close, and later read m_sawDialog to check whether the backup
 * dialog appeared.
 */
#include "BackupDialog.h"
#include "support/ModalDialog.h"
#include "support/TestApp.h"

#include "app/backup/Backup.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/ShellCommands.h"
#include "app/mainwindow/frmMain.h"
#include "masterdata/MasterDataForms.h"
#include "platform/Launcher.h"
#include "platform/widgets/Panel3D.h"
#include "platform/widgets/PictureButton.h"
#include "reports/frame/ReportForms.h"
#include "tools/ToolCommands.h"
#include "vouchers/VoucherForms.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>
#include <functional>

namespace {
// Every child window the main window opens, with the entries that open it.
const QStringList kForms{
    "FBUser_admin", "FBDriv_admin", "FBCar_admin", "FBStop_admin", "FBRute_admin",
    "FSSale_save", "FSExp_save",
    "FR21100", "FR21105", "FR21110", "FR21115", "FR21120", "FR21125", "FR21130", "FR21140",
    "FR22100", "FR22105", "FR22110",
    "FR31100", "FR31105", "FR31110", "FR31115", "FR31120", "FR31125", "FR31135",
    "FR31200", "FR31205", "FR31210", "FR31215",
    "FR31300", "FR31305", "FR31310", "FR31315", "FR31320",
    "FR31400", "FR31405", "FR31410", "FR31415", "FR31420", "FR31430"};

// Widget returned by every form factory in these tests; it reports each accepted close through a
// shared counter and can be told to refuse being closed.
class Child : public QWidget {
public:
    // The counter belongs to the test object and is not owned here; it must outlive the widget.
    explicit Child(int* closes) : m_closes(closes) {}
    // When true, closeEvent ignores the event, so the child stays open and blocks a close of the
    // whole program.
    bool refuse = false;

protected:
    // A refused close returns before counting, so m_closes only ever counts closes that really
    // happen; an accepted close is counted and then handed to QWidget.
    void closeEvent(QCloseEvent* e) override
    {
        if (refuse) {
            e->ignore();
            return;
        }
        ++*m_closes;
        QWidget::closeEvent(e);
    }

private:
    int* m_closes;
};

// Flattens a menu into one list, writing "-" for separators, so a whole menu can be checked with a
// single QCOMPARE in action order.
QStringList captionsOf(const QMenu* menu)
{
    QStringList result;
    for (QAction* a : menu->actions())
        result.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    return result;
}
}

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Korean default locale, so the weekday panel compares against "월".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea)); }

    // Each test gets its own TestApp with the main DB opened and a file written at the app's
    // Brisvel.EXE path; a failure in either stops the test at once. The counters and dialog flag
    // are reset because the test object is reused across slots.
    void init()
    {
        m_app = std::make_unique<TestApp>();
        QVERIFY(m_app->openMainDb());
        QVERIFY(writeFile(m_app->path(QStringLiteral("Brisvel.EXE"))));
        m_created.clear();
        m_closes = 0;
        m_sawDialog = false;
    }

    // m_window is a QPointer, so this delete does nothing when the window already deleted itself
    // on close. FormRegistry is a process-wide instance, so every registration is removed here and
    // the maintenance commands are cleared; otherwise entries would start enabled in the next
    // test. The app is reset last, after its window is gone.
    void cleanup()
    {
        delete m_window;
        for (const QString& name : FormRegistry::instance().registeredNames())
            FormRegistry::instance().unregisterForm(name);
        RegisterMaintenanceCommands({});
        m_app.reset();
    }

    void caption()
    {
        m_app->settings().save(QStringLiteral("Tessara"), QStringLiteral("Config"),
                               QStringLiteral("HomePageURL"),
                               QStringLiteral("http://support.example.kr/help"));
        open();
        const QString version = QStringLiteral("%1.%2.%3")
                                    .arg(TESSARA_VERSION_MAJOR)
                                    .arg(TESSARA_VERSION_MINOR)
                                    .arg(TESSARA_VERSION_PATCH);
        QCOMPARE(m_window->windowTitle(),
                 QStringLiteral("Tessara Ver.") + version
                     + QStringLiteral("           홈페이지 - support.example.kr"));
        QCOMPARE(m_window->objectName(), QStringLiteral("frmMain"));
        QVERIFY(!m_window->windowIcon().isNull());
        QVERIFY(IsFormLoaded(QStringLiteral("frmMain")));
        QVERIFY(m_window->mdiArea()->subWindowList().isEmpty());   // nothing opens by itself
    }

    // The first checks expect the app clock to read 2026-12-14 10:00 when the window opens; panel
    // 4 shows the main DB path with native separators.
    void statusBarPanels()
    {
        open();
        QCOMPARE(m_window->statusPanel(1)->text(), QStringLiteral("2026-12-14"));
        QCOMPARE(m_window->statusPanel(2)->text(), QStringLiteral("월"));
        QCOMPARE(m_window->statusPanel(3)->text(), QStringLiteral("10:00"));
        QCOMPARE(m_window->statusPanel(4)->text(), QDir::toNativeSeparators(m_app->mainDbPath()));
        // The date and time follow the clock; the weekday stays that of the start.
        m_app->clock().set(QDateTime(QDate(2026, 12, 15), QTime(13, 5)));
        m_window->refreshClock();
        QCOMPARE(m_window->statusPanel(1)->text(), QStringLiteral("2026-12-15"));
        QCOMPARE(m_window->statusPanel(2)->text(), QStringLiteral("월"));
        QCOMPARE(m_window->statusPanel(3)->text(), QStringLiteral("13:05"));
    }

    // The name panel keeps its fixed 259x36 size while its right edge follows the toolbar. For
    // example, at width 900 the right edge is 899. Shrinking and then growing checks both
    // directions. QTRY_COMPARE waits for the layout to settle after each resize.
    void titlePanelStaysFlushRight()
    {
        open();
        Panel3D* panel = m_window->pnlUserName();
        QCOMPARE(panel->caption(), QStringLiteral("Velmora"));
        QCOMPARE(panel->backColor(), QColor(234, 233, 233));
        QCOMPARE(panel->foreColor(), QColor(87, 159, 174));
        QVERIFY(panel->font().bold());
        QCOMPARE(panel->font().pointSize(), 16);
        QCOMPARE(panel->size(), QSize(259, 36));
        for (const int width : {1200, 900, 1350}) {
            m_window->resize(width, 700);
            QTRY_COMPARE(panel->geometry().right(), m_window->Toolbar1()->width() - 1);
            QCOMPARE(m_window->Toolbar1()->width(), width);
        }
    }

    // Captions are compared exactly, including their padding spaces and the '&' mnemonics on
    // top-level entries.
    void menuTable()
    {
        open();
        QStringList top;
        for (QAction* a : m_window->menuBar()->actions())
            top.append(a->text());
        QCOMPARE(top, (QStringList{"기초관리", "전표관리", "보고서", "보조관리(&T)", "원격지원(&E)",
                                   "홈페이지(&H)", "창(&W)", "종료(&X)"}));
        QCOMPARE(captionsOf(menu("mnu1")),
                 (QStringList{"사용자 코드관리", "-", "운전자 코드관리", "차량    코드관리",
                              "정류장 코드관리", "코스노선    관리"}));
        QCOMPARE(captionsOf(menu("mnu2")),
                 (QStringList{"운행전표 등록", "-", "  운송전표 현황", "  기간운행 현황",
                              "  코스노선 현황", "  코스별 현황", "  정류장별 현황", "  차량별 현황",
                              "  기사별 현황", "  차량운송 개별", "  차량 코스별", "-",
                              "여비지출 등록", "-", "  여비전표 현황", "  기간 여비지출",
                              "  차량 여비지출"}));
        QCOMPARE(captionsOf(menu("mnu3")),
                 (QStringList{"[차량별 현황]", "  수입지출 현황", "  일자별 차량 운행일보",
                              "  기간별 현황", "  월별 차량 실적 현황", "  승차인원현황",
                              "  합계 현황", "  월별 승차인원", "-", "[기사별 현황]",
                              "  기사별 운송내역", "  월별 기사실적 현황", "  기사별 총수입 현황",
                              "  년 총실적 현황", "-", "[요일별 현황]", "  운송현황",
                              "  코스노선별 현황", "  코스별 현황", "  정류장별 현황",
                              "  차량별 현황", "-", "[기타]", "  코스별 평균수입 현황",
                              "  노선별 평균수입 현황", "  정류장별 총수입 현황",
                              "  정류장별 시간대별 운송내역", "  여비지출 일자별 총수입",
                              "  정류장별 요금"}));
        QCOMPARE(captionsOf(menu("mnuETCRoot")),
                 (QStringList{"바탕화면 설정", "자료백업", "-", "최신버전 업데이트"}));
        QCOMPARE(captionsOf(menu("mnuTool_bgsetup_root")),
                 (QStringList{"Logo 타일형 배치", "Logo 가운데 배치", "-", "Logo 이미지 변경",
                              "Logo 없애기", "Logo 기본 이미지", "-", "배경색 변경", "기본 배경색"}));
        QCOMPARE(captionsOf(menu("mnuWindow")), QStringList{"모든 창 닫기(&C)"});
        // These object names must not exist as actions; formOf's tables likewise leave out
        // mnu3_1_1(30) and mnu3_9(25).
        for (const char* hidden : {"mnu3_1_1(30)", "mnu3_9(25)", "mnu3_9(35)", "mnu3_9(40)"})
            QVERIFY(!m_window->action(QString::fromUtf8(hidden)));
        // The failure message names the text of any action that carries a shortcut.
        for (QAction* a : m_window->findChildren<QAction*>())
            QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->text()));

        // formOf keys toolbar actions by object name using these same strings, so those actions'
        // object names match their texts.
        QStringList buttons;
        for (QAction* a : m_window->Toolbar1()->actions())
            buttons.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(buttons, (QStringList{"운전자", "차량관리", "정류장", "코스노선", "-", "운행전표",
                                       "여비지출", "-", "자료백업", "-", "종료"}));
    }

    // An entry stays disabled until its form is registered, and it is disabled again on
    // unregister. Registering FBDriv_admin enables the drivers menu entry and its toolbar button,
    // but not the cars entry mnu1_1(20). The backup entry needs no form.
    void entriesWaitForTheirWindows()
    {
        open();
        QAction* drivers = m_window->action(QStringLiteral("mnu1_1(10)"));
        QAction* button = m_window->action(QStringLiteral("운전자"));
        QVERIFY(drivers && button);
        QVERIFY(!drivers->isEnabled());
        QVERIFY(!button->isEnabled());
        QVERIFY(m_window->action(QStringLiteral("자료백업"))->isEnabled());
        registerForm(QStringLiteral("FBDriv_admin"));
        QVERIFY(drivers->isEnabled());
        QVERIFY(button->isEnabled());
        QVERIFY(!m_window->action(QStringLiteral("mnu1_1(20)"))->isEnabled());
        FormRegistry::instance().unregisterForm(QStringLiteral("FBDriv_admin"));
        QVERIFY(!drivers->isEnabled());
    }

    // Even with every form registered, triggering a group heading opens no window and shows no
    // message.
    void groupHeadingsDoNothing()
    {
        open();
        registerAll();
        for (const char* heading : {"mnu3_1", "mnu3_2", "mnu3_7", "mnu4"})
            m_window->action(QString::fromUtf8(heading))->trigger();
        QVERIFY(m_window->mdiArea()->subWindowList().isEmpty());
        QCOMPARE(m_app->messages().count(), 0);
    }

    // Two rounds trigger every action that formOf maps to a form. Each one must be enabled and
    // must leave its form active. After both rounds each of the 40 forms was built exactly once,
    // which shows that the second round only reactivated existing windows.
    void everyEntryOpensItsWindowOnce()
    {
        open();
        registerAll();
        for (int round = 0; round < 2; ++round) {
            for (QAction* a : m_window->findChildren<QAction*>()) {
                const QString form = formOf(a);
                if (form.isEmpty())
                    continue;
                QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
                a->trigger();
                QMdiSubWindow* active = m_window->mdiArea()->activeSubWindow();
                QVERIFY2(active, qPrintable(a->objectName()));
                QCOMPARE(active->widget()->objectName(), form);
            }
        }
        QCOMPARE(m_created.size(), kForms.size());
        for (const QString& form : kForms)
            QCOMPARE(m_created.value(form), 1);
        QCOMPARE(m_window->mdiArea()->subWindowList().size(), kForms.size());
    }

    // Entries (0) and (35) both map to FR21100. The (35) trigger, made while FR21105 is active,
    // brings the existing window back instead of building a second one.
    void sameReportFromTwoEntries()
    {
        open();
        registerAll();
        m_window->action(QStringLiteral("mnu2_1_1(0)"))->trigger();
        m_window->action(QStringLiteral("mnu2_1_1(5)"))->trigger();
        m_window->action(QStringLiteral("mnu2_1_1(35)"))->trigger();
        QCOMPARE(m_created.value(QStringLiteral("FR21100")), 1);
        QCOMPARE(m_window->mdiArea()->activeSubWindow()->widget()->objectName(),
                 QStringLiteral("FR21100"));
    }

    // Re-triggering the entry of a minimised child restores it and makes that same subwindow
    // active again.
    void minimisedChildIsRestored()
    {
        open();
        registerAll();
        m_window->action(QStringLiteral("mnu3_1_1(0)"))->trigger();
        QMdiSubWindow* sub = m_window->mdiArea()->activeSubWindow();
        sub->showMinimized();
        m_window->action(QStringLiteral("mnu3_1_1(5)"))->trigger();
        m_window->action(QStringLiteral("mnu3_1_1(0)"))->trigger();
        QVERIFY(!sub->isMinimized());
        QCOMPARE(m_window->mdiArea()->activeSubWindow(), sub);
    }

    // Real mouse clicks on toolbar widgets open their forms. An unknown button name passed to
    // toolbarButtonClick is ignored silently: no new window and no message.
    void toolbarButtonsByMouse()
    {
        open();
        registerAll();
        QAction* cars = m_window->action(QStringLiteral("차량관리"));
        QTest::mouseClick(m_window->Toolbar1()->widgetForAction(cars), Qt::LeftButton);
        QCOMPARE(m_window->mdiArea()->activeSubWindow()->widget()->objectName(),
                 QStringLiteral("FBCar_admin"));
        QTest::mouseClick(m_window->Toolbar1()->widgetForAction(m_window->action(QStringLiteral("운행전표"))),
                          Qt::LeftButton);
        QCOMPARE(m_window->mdiArea()->activeSubWindow()->widget()->objectName(),
                 QStringLiteral("FSSale_save"));
        m_window->toolbarButtonClick(QStringLiteral("없는 버튼"));
        QCOMPARE(m_window->mdiArea()->subWindowList().size(), 2);
        QCOMPARE(m_app->messages().count(), 0);
    }

    // Emitting aboutToShow rebuilds the Window menu. It holds the fixed close-all entry, a
    // separator, then "&n title" entries numbered from 1 in opening order. The active window's
    // entry is checked, and index 2 is the first window.
    void windowListActivates()
    {
        open();
        registerAll();
        m_window->action(QStringLiteral("mnu1_1(0)"))->trigger();
        m_window->action(QStringLiteral("mnu1_1(10)"))->trigger();
        QMenu* windows = menu("mnuWindow");
        emit windows->aboutToShow();
        QStringList captions = captionsOf(windows);
        QCOMPARE(captions, (QStringList{"모든 창 닫기(&C)", "-", "&1 FBUser_admin", "&2 FBDriv_admin"}));
        QVERIFY(windows->actions().last()->isChecked());
        windows->actions().at(2)->trigger();
        QCOMPARE(m_window->mdiArea()->activeSubWindow()->widget()->objectName(),
                 QStringLiteral("FBUser_admin"));
        emit windows->aboutToShow();   // rebuilt, not appended
        QCOMPARE(captionsOf(windows).size(), 4);
    }

    // With nothing open, close-all shows no message. With three children open, each child's
    // closeEvent runs, only the main window stays loaded, and the main window stays visible.
    void closeAllWindows()
    {
        open();
        registerAll();
        QAction* closeAll = m_window->action(QStringLiteral("mnuWindow_AllClose"));
        closeAll->trigger();   // nothing open: nothing happens
        QCOMPARE(m_app->messages().count(), 0);
        for (const char* entry : {"mnu1_1(0)", "mnu2_1(0)", "mnu3_9(30)"})
            m_window->action(QString::fromUtf8(entry))->trigger();
        closeAll->trigger();
        QCOMPARE(m_closes, 3);
        QCOMPARE(LoadedForms(), QList<QWidget*>{m_window});
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_app->messages().count(), 0);
    }

    // route says how the exit is requested, and choice how answerBackupDialog answers the dialog.
    // closed is whether the main window ends hidden, starts is the number of launcher starts, and
    // arguments are those of the first start. For example, close box with click0 closes and starts
    // once with SERVERUP, while click2 closes with no start.
    void exitChoices_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("starts");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("종료 menu, Esc") << "menu" << "esc" << false << 0 << QStringList();
        QTest::newRow("Alt+X, Esc") << "alt-x" << "esc" << false << 0 << QStringList();
        QTest::newRow("close box, 취 소") << "close" << "click3" << false << 0 << QStringList();
        QTest::newRow("toolbar, dialog closed") << "toolbar" << "close" << false << 0 << QStringList();
        QTest::newRow("종료 menu, 종 료") << "menu" << "click2" << true << 0 << QStringList();
        QTest::newRow("toolbar, Enter") << "toolbar" << "enter" << true << 1 << QStringList();
        QTest::newRow("close box, 서버백업") << "close" << "click0" << true << 1 << QStringList{"SERVERUP"};
    }

    // Two children are opened first, so the close count can tell a full exit (2) from a cancelled
    // one (0). The dialog handler is installed before the exit is requested because the dialog
    // shows while that request is still running.
    void exitChoices()
    {
        QFETCH(QString, route);
        QFETCH(QString, choice);
        QFETCH(bool, closed);
        QFETCH(int, starts);
        QFETCH(QStringList, arguments);
        open();
        registerAll();
        m_window->action(QStringLiteral("mnu1_1(30)"))->trigger();
        m_window->action(QStringLiteral("mnu2_2(0)"))->trigger();

        actOnDialog([choice](frmMsgBackUp* d) { answerBackupDialog(d, choice); });
        if (route == QLatin1String("menu"))
            m_window->action(QStringLiteral("mnuExit"))->trigger();
        else if (route == QLatin1String("alt-x"))
            QTest::keyClick(m_window, Qt::Key_X, Qt::AltModifier);
        else if (route == QLatin1String("toolbar"))
            QTest::mouseClick(m_window->Toolbar1()->widgetForAction(m_window->action(QStringLiteral("종료"))),
                              Qt::LeftButton);
        else
            m_window->close();

        QVERIFY(m_sawDialog);
        QCOMPARE(m_window->isVisible(), !closed);
        QCOMPARE(m_app->launcher().started.size(), starts);
        if (starts)
            QCOMPARE(m_app->launcher().started[0].arguments, arguments);
        if (closed) {
            QCOMPARE(m_closes, 2);   // each child by its own closing code
            QVERIFY(!m_app->context().conn());   // DestroyApp closed the connection
            QCOMPARE(LoadedForms().size(), 0);
        } else {
            QCOMPARE(m_closes, 0);
            QCOMPARE(m_window->mdiArea()->subWindowList().size(), 2);
            QVERIFY(m_app->context().conn());
        }
    }

    // Uses its own factory to keep a pointer to the child, then makes it refuse. Even after the
    // dialog's result button 2 is clicked, close() returns false, and both the window and the DB
    // connection remain.
    void childThatRefusesKeepsProgramOpen()
    {
        open();
        Child* child = nullptr;
        RegisterForm(QStringLiteral("FSSale_save"), [&] { return child = new Child(&m_closes); });
        m_window->action(QStringLiteral("mnu2_1(0)"))->trigger();
        child->refuse = true;
        actOnDialog([](frmMsgBackUp* d) { QTest::mouseClick(d->cmdResult(2), Qt::LeftButton); });
        QVERIFY(!m_window->close());
        QVERIFY(m_window->isVisible());
        QVERIFY(m_app->context().conn());
    }

    // With gCSType set to 1 before the window opens, manual backup only shows an information
    // message and starts nothing.
    void manualBackupOnClient()
    {
        m_app->context().gCSType = 1;
        open();
        m_window->action(QStringLiteral("mnuBackup"))->trigger();
        QCOMPARE(m_app->messages().count(), 1);
        QCOMPARE(m_app->messages().last().text, QStringLiteral("이기능은 서버에서만 가능합니다."));
        QCOMPARE(m_app->messages().last().icon, MsgIcon::Information);
        QVERIFY(m_app->launcher().started.isEmpty());
        QVERIFY(m_window->isVisible());
    }

    // Answering No starts nothing and leaves gBackUpStarted false. A later close still asks
    // through the backup dialog, and rejecting that dialog keeps the program open.
    void manualBackupAnsweredNoThenExitAsks()
    {
        open();
        m_app->messages().queueAnswer(MsgNo);
        QTest::mouseClick(m_window->Toolbar1()->widgetForAction(m_window->action(QStringLiteral("자료백업"))),
                          Qt::LeftButton);
        QVERIFY(m_app->launcher().started.isEmpty());
        QVERIFY(!m_app->context().gBackUpStarted);
        QVERIFY(m_window->isVisible());
        actOnDialog([](frmMsgBackUp* d) { d->reject(); });
        QVERIFY(!m_window->close());
        QVERIFY(m_sawDialog);
    }

    // Answering Yes starts the launcher once with no arguments and closes the window without the
    // exit dialog; the handler is installed only to detect that dialog. processEvents runs pending
    // events before the checks. The Backup settings then hold the DBS path with a trailing
    // separator.
    void manualBackupAnsweredYesClosesWithoutDialog()
    {
        open();
        m_app->messages().queueAnswer(MsgYes);
        actOnDialog([](frmMsgBackUp* d) { d->reject(); });
        m_window->action(QStringLiteral("mnuBackup"))->trigger();
        QCoreApplication::processEvents();
        QVERIFY(!m_sawDialog);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_app->launcher().started.size(), 1);
        QCOMPARE(m_app->launcher().started[0].arguments, QStringList());
        QCOMPARE(m_app->settings().value(QStringLiteral("Backup"), QStringLiteral("DB경로"),
                                         QStringLiteral("경로")),
                 m_app->path(QStringLiteral("DBS")) + QDir::separator());
    }

    // The three maintenance entries stay disabled until commands are registered. The reinstall
    // command receives the folder and setup name and returns whether it started. While it returns
    // false the window stays and skipBackup stays false. Once it returns true, the window closes
    // without the backup dialog and skipBackup becomes true.
    void maintenanceCommands()
    {
        open();
        QAction* update = m_window->action(QStringLiteral("mnuReInstall"));
        QAction* home = m_window->action(QStringLiteral("mnuHomePage"));
        QAction* support = m_window->action(QStringLiteral("mnuSupport"));
        QVERIFY(!update->isEnabled() && !home->isEnabled() && !support->isEnabled());

        QStringList calls;
        bool started = false;
        RegisterMaintenanceCommands(
            {[&](const QString& folder, const QString& setup) {
                 calls.append(folder + QLatin1Char('|') + setup);
                 return started;
             },
             [&] { calls.append(QStringLiteral("home")); },
             [&] { calls.append(QStringLiteral("support")); }});
        QVERIFY(update->isEnabled() && home->isEnabled() && support->isEnabled());
        home->trigger();
        support->trigger();
        update->trigger();   // the reinstaller did not start: nothing more
        QCOMPARE(calls, (QStringList{"home", "support", "DBS|velmora_tessara.exe"}));
        QVERIFY(m_window->isVisible());
        QVERIFY(!m_window->skipBackup());

        started = true;
        actOnDialog([](frmMsgBackUp* d) { d->reject(); });
        update->trigger();
        QCoreApplication::processEvents();
        QVERIFY(m_window->skipBackup());
        QVERIFY(!m_sawDialog);
        QVERIFY(!m_window->isVisible());
    }

    // Gathers toolbar actions, the actions of every menu found under the menu bar, and the
    // top-level entries. Every entry except separators must be enabled, and a failure message
    // gives the object name and text.
    void theProgramLeavesNoEntryDisabled()
    {
        // What the program registers at start: every menu entry and toolbar
        // button then has its window or command.
        RegisterMasterDataForms();
        RegisterVoucherForms();
        RegisterReportForms();
        RegisterToolCommands();
        open();
        QList<QAction*> entries = m_window->Toolbar1()->actions();
        for (QMenu* menu : m_window->menuBar()->findChildren<QMenu*>())
            entries += menu->actions();
        entries += m_window->menuBar()->actions();
        for (QAction* a : entries) {
            if (!a->isSeparator())
                QVERIFY2(a->isEnabled(), qPrintable(a->objectName() + QLatin1Char(' ') + a->text()));
        }
    }

    // ShowMainWindow returns a maximised window that deletes itself on close. With gBackUpStarted
    // set, close() is expected to close the connection. Deletion is deferred, so QTRY_VERIFY waits
    // until the QPointer becomes null.
    void showMainWindowMaximised()
    {
        QPointer<frmMain> w = ShowMainWindow();
        QVERIFY(w->isMaximized());
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
        m_app->context().gBackUpStarted = true;
        w->close();
        QVERIFY(!m_app->context().conn());
        QTRY_VERIFY(w.isNull());
    }

private:
    // A fixed 1200x800 size gives layout checks a known starting point. Waiting for exposure makes
    // geometry and mouse clicks act on a window that is really shown.
    void open()
    {
        m_window = new frmMain;
        m_window->resize(1200, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    // Finds a menu by object name; the result is null when no such menu exists.
    QMenu* menu(const char* name) { return m_window->findChild<QMenu*>(QString::fromUtf8(name)); }

    // Each factory call increments m_created[name], so the count shows how often the window was
    // really built. The name is also used as the child's title, which is what the Window menu
    // lists.
    void registerForm(const QString& name)
    {
        RegisterForm(name, [this, name] {
            m_created[name] += 1;
            auto* w = new Child(&m_closes);
            w->setWindowTitle(name);
            return w;
        });
    }

    // Registers the whole kForms list, so every form-opening entry becomes enabled.
    void registerAll()
    {
        for (const QString& name : kForms)
            registerForm(name);
    }

    // The form an entry opens, read from the window it makes: empty for
    // entries that open none.
    QString formOf(QAction* a)
    {
        // Toolbar buttons are looked up by object name first.
        static const QHash<QString, QString> toolbar{
            {"운전자", "FBDriv_admin"}, {"차량관리", "FBCar_admin"}, {"정류장", "FBStop_admin"},
            {"코스노선", "FBRute_admin"}, {"운행전표", "FSSale_save"}, {"여비지출", "FSExp_save"}};
        if (toolbar.contains(a->objectName()))
            return toolbar.value(a->objectName());
        // Built once on first use. Numbers pad to two digits: mnu2_2_1(5) maps to FR221 + "05" =
        // FR22105, and mnu3_9(30) maps to FR31430. mnu2_1_1 covers (0) to (30) from the status
        // list, plus (35) as a second entry for FR21100 and (40).
        static const QHash<QString, QString> menus = [] {
            QHash<QString, QString> m{{"mnu1_1(0)", "FBUser_admin"}, {"mnu1_1(10)", "FBDriv_admin"},
                                      {"mnu1_1(20)", "FBCar_admin"}, {"mnu1_1(30)", "FBStop_admin"},
                                      {"mnu1_1(40)", "FBRute_admin"}, {"mnu2_1(0)", "FSSale_save"},
                                      {"mnu2_2(0)", "FSExp_save"}, {"mnu2_1_1(35)", "FR21100"}};
            const char* const status[] = {"FR21100", "FR21105", "FR21110", "FR21115", "FR21120",
                                          "FR21125", "FR21130"};
            for (int i = 0; i < 7; ++i)
                m.insert(QStringLiteral("mnu2_1_1(%1)").arg(i * 5), QString::fromUtf8(status[i]));
            m.insert(QStringLiteral("mnu2_1_1(40)"), QStringLiteral("FR21140"));
            for (int i = 0; i < 3; ++i)
                m.insert(QStringLiteral("mnu2_2_1(%1)").arg(i * 5), QStringLiteral("FR221%1").arg(i * 5, 2, 10, QLatin1Char('0')));
            const int v[] = {0, 5, 10, 15, 20, 25, 35};
            for (int i : v)
                m.insert(QStringLiteral("mnu3_1_1(%1)").arg(i), QStringLiteral("FR311%1").arg(i, 2, 10, QLatin1Char('0')));
            for (int i = 0; i < 4; ++i)
                m.insert(QStringLiteral("mnu3_2_1(%1)").arg(i * 5), QStringLiteral("FR312%1").arg(i * 5, 2, 10, QLatin1Char('0')));
            for (int i = 0; i < 5; ++i)
                m.insert(QStringLiteral("mnu3_7_1(%1)").arg(i * 5), QStringLiteral("FR313%1").arg(i * 5, 2, 10, QLatin1Char('0')));
            for (int i : {0, 5, 10, 15, 20, 30})
                m.insert(QStringLiteral("mnu3_9(%1)").arg(i), QStringLiteral("FR314%1").arg(i, 2, 10, QLatin1Char('0')));
            return m;
        }();
        // Names found in neither table give an empty string, which the loop in
        // everyEntryOpensItsWindowOnce skips.
        return menus.value(a->objectName());
    }

    // Passes the dialog action and the m_sawDialog flag to actOnModal, so each test can later
    // check whether the backup dialog appeared.
    void actOnDialog(std::function<void(frmMsgBackUp*)> act)
    {
        actOnModal(this, m_sawDialog, std::move(act));
    }

    std::unique_ptr<TestApp> m_app;
    // QPointer so that cleanup can delete safely after the window has already destroyed itself.
    QPointer<frmMain> m_window;
    // Number of factory calls per form name.
    QHash<QString, int> m_created;
    // Number of closes that child widgets accepted.
    int m_closes = 0;
    bool m_sawDialog = false;
};

// QTEST_MAIN supplies main() and runs every private slot. The moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
