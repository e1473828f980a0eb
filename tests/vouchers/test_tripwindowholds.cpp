#include "support/EditMenu.h"
#include "vouchers/TripWindowFixture.h"

#include "platform/UserNotice.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <qpa/qwindowsysteminterface.h>

namespace C = TripCol;

// The trip voucher window in the main window, with keys from where the focus
// really is: a value its cell refuses holds every command, from the window
// and from the main window alike; a fraction typed where whole numbers are
// wanted is refused; and while another computer holds the database the
// keys typed meanwhile wait for the write, and when it fails the window says
// that the value was not stored.
class TestTripWindowHolds : public QObject, private TripWindowFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void refusedValueHoldsEveryCommand_data();
    void refusedValueHoldsEveryCommand();
    void typedFractionIsRefused_data();
    void typedFractionIsRefused();
    void menuPasteStaysInTheCell();
    void keysTypedWhileTheDatabaseIsHeld_data();
    void keysTypedWhileTheDatabaseIsHeld();

private:
    // The cell's editor opened by typing into it, as the clerk does.
    void typeIntoCell(int col, int row, const QString& text);

    // The main window's own commands: each counts that it ran.
    int m_commandsRun = 0;
    QAction* m_toolbarCommand = nullptr;
    QMenu* m_windowMenu = nullptr;
    QAction* m_closeAll = nullptr;
};

void TestTripWindowHolds::init()
{
    openTripWindow();
    m_commandsRun = 0;
    const auto count = [this] { ++m_commandsRun; };
    QMainWindow& main = m_main->window();
    m_toolbarCommand = main.findChild<QToolBar*>()->addAction(QStringLiteral("운행일보"));
    connect(m_toolbarCommand, &QAction::triggered, this, count);
    m_windowMenu = main.menuBar()->addMenu(QStringLiteral("창(&W)"));
    connect(m_windowMenu->addAction(QStringLiteral("다른 창(&O)")), &QAction::triggered, this, count);
    m_closeAll = m_windowMenu->addAction(QStringLiteral("모든 창 닫기(&C)"));
    connect(m_closeAll, &QAction::triggered, this, [] { UnloadFormsExcept(QStringLiteral("frmMain")); });
    connect(main.menuBar()->addAction(QStringLiteral("종료(&X)")), &QAction::triggered, this, count);
}

void TestTripWindowHolds::cleanup()
{
    Connection::setBusyPause({});
    setRefusedKeyBeepHook({});
    // An edit the case left open is given up, so that the window may go.
    if (QLineEdit* ed = editor(); ed && m_w && m_w->spList->isAncestorOf(ed))
        QTest::keyClick(ed, Qt::Key_Escape);
    closeTripWindow();
}

void TestTripWindowHolds::typeIntoCell(int col, int row, const QString& text)
{
    m_w->spList->setFocus();
    m_w->spList->store().setActiveCell(col, row);
    QCoreApplication::processEvents();
    for (QChar c : text)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

void TestTripWindowHolds::refusedValueHoldsEveryCommand_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("main toolbar button") << "toolbar";
    QTest::newRow("main menu item, mouse") << "menu mouse";
    QTest::newRow("main menu: Alt+letter, Down, Enter") << "menu keys";
    QTest::newRow("main menu: Alt+letter, the item's letter") << "menu letter";
    QTest::newRow("menu bar command: Alt+letter") << "bar key";
    QTest::newRow("모든 창 닫기") << "close all";
    QTest::newRow("the child window's close box") << "close box";
}

void TestTripWindowHolds::refusedValueHoldsEveryCommand()
{
    QFETCH(QString, path);
    const long sno = typeFirstStop();
    QVERIFY(sno > 0);
    const QStringList stored = storedLines(sno);
    QCOMPARE(stored, QStringList{"1 S1 08:00 0 0 0 0 0"});
    typeIntoCell(C::Qnt, 1, "100");
    QLineEdit* ed = editor();
    QVERIFY(ed);
    QCOMPARE(ed->text(), QString("100"));
    m_app->messages().clear();

    QMainWindow& main = m_main->window();
    // The window menu opened with Alt+W; it is the popup the keys then go to.
    const auto openMenuByKeys = [&]() -> QWidget* {
        QTest::keyClick(ed, Qt::Key_W, Qt::AltModifier);
        QWidget* menu = QApplication::activePopupWidget();
        return menu ? menu : ed;
    };
    if (path == "toolbar") {
        QWidget* button = main.findChild<QToolBar*>()->widgetForAction(m_toolbarCommand);
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (path == "menu mouse") {
        QMenuBar* bar = main.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(m_windowMenu->menuAction()).center());
        QTRY_VERIFY(m_windowMenu->isVisible());
        QTest::mouseClick(m_windowMenu, Qt::LeftButton, {},
                          m_windowMenu->actionGeometry(m_windowMenu->actions().first()).center());
    } else if (path == "menu keys") {
        QWidget* menu = openMenuByKeys();
        QCOMPARE(menu, m_windowMenu);
        QTest::keyClick(menu, Qt::Key_Down);
        QVERIFY(m_windowMenu->activeAction());
        QTest::keyClick(menu, Qt::Key_Return);
    } else if (path == "menu letter") {
        QWidget* menu = openMenuByKeys();
        QCOMPARE(menu, m_windowMenu);
        QTest::keyClick(menu, Qt::Key_C);
    } else if (path == "bar key") {
        QTest::keyClick(ed, Qt::Key_X, Qt::AltModifier);
    } else if (path == "close all") {
        m_closeAll->trigger();
    } else {
        QVERIFY(qobject_cast<QMdiSubWindow*>(m_w->parentWidget()));
        m_w->parentWidget()->close();
    }
    QCOMPARE(QApplication::focusWidget(), ed);
    QCoreApplication::processEvents();
    // The offscreen platform makes a popup the active window once it is
    // gone, where a desktop gives the main window back.
    if (QApplication::activeWindow() != &main) {
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
    }

    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, QString("매수는 -99 ~ 99 사이로 입력하세요."));
    QCOMPARE(m_commandsRun, 0);
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(m_w);
    QVERIFY(IsFormLoaded("FSSale_save"));
    QVERIFY(ed->isVisible());
    QCOMPARE(ed->text(), QString("100"));
    QCOMPARE(storedLines(sno), stored);
    QCOMPARE(storedSums(sno), lineSums(sno));

    // A value the cell takes lets the same command go on, after its write.
    ed->setText("3");
    if (path == "toolbar" || path == "bar key") {
        if (path == "toolbar")
            QTest::mouseClick(main.findChild<QToolBar*>()->widgetForAction(m_toolbarCommand), Qt::LeftButton);
        else
            QTest::keyClick(ed, Qt::Key_X, Qt::AltModifier);
        QCOMPARE(m_commandsRun, 1);
        QCOMPARE(storedLines(sno), QStringList{"1 S1 08:00 0 3 0 0 0"});
    }
}

void TestTripWindowHolds::typedFractionIsRefused_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("fare") << int(C::Price) << "9000.7" << "단가는 소수점 없이 정수로 입력하세요.";
    QTest::newRow("tickets") << int(C::Qnt) << "2.5" << "매수는 소수점 없이 정수로 입력하세요.";
}

void TestTripWindowHolds::typedFractionIsRefused()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    const long sno = typeFirstStop();
    const QStringList stored = storedLines(sno);
    typeIntoCell(col, 1, typed);
    QLineEdit* ed = editor();
    QVERIFY(ed);
    m_app->messages().clear();
    QTest::keyClick(ed, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, message);
    QCOMPARE(QApplication::focusWidget(), ed);
    QCOMPARE(ed->selectedText(), typed);
    QCOMPARE(storedLines(sno), stored);
}

// The editor's own right-button menu acts within the edit: its paste neither
// ends the edit nor stores anything before the clerk does.
void TestTripWindowHolds::menuPasteStaysInTheCell()
{
    const long sno = typeFirstStop();
    typeIntoCell(C::Price, 1, "0");
    QLineEdit* ed = editor();
    QVERIFY(ed);
    ed->selectAll();
    m_app->messages().clear();
    QApplication::clipboard()->setText("9000.7");
    QVERIFY(pasteFromEditMenu(ed));
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, QString("단가는 소수점 없이 정수로 입력하세요."));
    QApplication::clipboard()->setText(" 9000\r\n");
    QVERIFY(pasteFromEditMenu(ed));
    QCOMPARE(editor(), ed);
    QCOMPARE(ed->text(), QString("9000"));
    QCOMPARE(storedLines(sno), QStringList{"1 S1 08:00 0 0 0 0 0"});
    QTest::keyClick(ed, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(storedLines(sno).value(0).section(' ', 3, 3), QString("9000"));
    QCOMPARE(m_app->messages().count(), 1);
}

void TestTripWindowHolds::keysTypedWhileTheDatabaseIsHeld_data()
{
    QTest::addColumn<int>("heldPauses");   // the other computer lets go after so many; 0: never
    QTest::newRow("let go during the wait") << 3;
    QTest::newRow("held past the time-out") << 0;
}

// 500 and Enter in the fare while another computer holds the database:
// the write waits and the busy pointer shows. Tab, 3 and Enter typed
// meanwhile through the window system reach nothing while it waits; once
// the other computer lets go they go on: the tickets 3 stored after the
// fare. Held past the time-out, the box says that the value was not stored,
// and nothing of the line is (what is typed meanwhile is dropped under X11,
// as the desktop tests show).
void TestTripWindowHolds::keysTypedWhileTheDatabaseIsHeld()
{
    QFETCH(int, heldPauses);
    const long sno = typeFirstStop();
    const QStringList stored = storedLines(sno);
    auto other = Connection::open(m_app->mainDbPath());
    other->exec("BEGIN IMMEDIATE");
    app().conn()->setBusyTimeout(250);
    int pauses = 0;
    bool waitPointer = false;
    QStringList shownInWait;
    QWindow* window = m_main->window().windowHandle();
    Connection::setBusyPause([&](int) {
        ++pauses;
        if (pauses == 1) {
            waitPointer = QGuiApplication::overrideCursor()
                          && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
            for (auto [key, text] : {std::pair{Qt::Key_Tab, "\t"}, {Qt::Key_3, "3"}, {Qt::Key_Return, "\r"}}) {
                if (!heldPauses)
                    break;
                QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyPress, key, {}, text);
                QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyRelease, key, {}, text);
            }
        } else if (pauses == 2) {
            GridStore& grid = m_w->spList->store();
            shownInWait = tripGridLines(grid, m_w->engine());
            shownInWait << QString("at %1,%2").arg(grid.activeCol()).arg(grid.activeRow());
        }
        if (pauses == heldPauses)
            other->exec("ROLLBACK");
    });
    typeIntoCell(C::Price, 1, "500");
    m_app->messages().clear();
    QTest::keyClick(editor(), Qt::Key_Return);
    Connection::setBusyPause({});
    if (heldPauses == 0)
        other->exec("ROLLBACK");
    QVERIFY(waitPointer);
    QVERIFY(!QGuiApplication::overrideCursor());
    // The fare typed, the keys after it not yet.
    QCOMPARE(shownInWait, (QStringList{"1 S1 08:00 500 0 0 0 0", QString("at %1,1").arg(C::Price)}));
    if (heldPauses) {
        QTRY_COMPARE(storedLines(sno), QStringList{"1 S1 08:00 500 3 1500 0 1500"});
        QCOMPARE(m_app->messages().count(), 0);
    } else {
        QCOMPARE(m_app->messages().count(), 1);
        const MessageRequest box = m_app->messages().last();
        QCOMPARE(box.text, QString("다른 컴퓨터가 데이터베이스를 사용하고 있어 입력한 값을 저장하지 못했습니다.\r\n"
                                   "잠시 후 다시 입력하세요."));
        QCOMPARE(box.icon, MsgIcon::Exclamation);
        QCOMPARE(storedLines(sno), stored);
    }
    QCOMPARE(tripGridLines(m_w->spList->store(), m_w->engine()), storedLines(sno));
    QCOMPARE(storedSums(sno), lineSums(sno));
}

QTEST_MAIN(TestTripWindowHolds)
#include "test_tripwindowholds.moc"
