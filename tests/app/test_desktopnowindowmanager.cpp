#include "support/CloseLeftOpen.h"
#include "support/MainWindowHost.h"
#include "support/StandInWindowManager.h"
#include "support/TestApp.h"
#include "support/XDesktop.h"

#include "app/login/FrmLogin.h"
#include "app/mainwindow/frmMain.h"
#include "app/startup/Startup.h"
#include "core/UserPassword.h"
#include "core/db/DataAccess.h"
#include "core/forms/FormRegistry.h"
#include "gridservices/print/cFpPreview.h"
#include "masterdata/MasterDataForms.h"
#include "masterdata/editors/MasterRecordDialog.h"
#include "masterdata/lists/MasterListWindow.h"
#include "platform/x11/XcbConnection.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <poll.h>
#include <xcb/xcb.h>

namespace {
// How the window manager ends.
enum class WindowManagerEnd {
    // openbox, the keyboard left where it was.
    Openbox,
    // One that moves it away first, as xfwm4 does: under the pointer, or to
    // no window; it ends once Qt has let the program's windows go inactive.
    KeyboardToPointerRoot,
    KeyboardToNone,
};
}
Q_DECLARE_METATYPE(WindowManagerEnd)

// The program on an X server with no window manager: nobody but the
// program gives a window the keyboard as it comes up, and input never
// waits for long for a window to take it.
class TestDesktopNoWindowManager : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void keysTypedAtOnceAfterTheLoginReachTheMainWindow_data();
    void keysTypedAtOnceAfterTheLoginReachTheMainWindow();
    void aToolbarButtonClickedAfterTheLoginOpensItsWindow();
    void keysForAWindowThatWentGoOn_data();
    void keysForAWindowThatWentGoOn();
    void keysForAWindowThatClosedReachTheOneThatTookTheKeyboard();
    void keysTypedAsTheWindowManagerEndsLandInTheWindowThatHadTheKeyboard_data();
    void keysTypedAsTheWindowManagerEndsLandInTheWindowThatHadTheKeyboard();
    void theKeyboardLeftToAnotherProgramStaysThereAsTheWindowManagerEnds_data();
    void theKeyboardLeftToAnotherProgramStaysThereAsTheWindowManagerEnds();

private:
    // The test's application and database, the system user with a
    // password; false when a step failed.
    bool openApp();
    // The login window up, as the program shows it at start.
    bool showLogin();
    // Whether the X server's keyboard comes to the window within
    // XDesktop::WindowUpMs; a warning when not.
    static bool serverKeyboardIn(const QWidget* window);
    // The stop list open in a main window of the test's, with the stop
    // Alpha, the pointer over the main window below the list (where no
    // dialog comes) or off every window; false when a step failed.
    bool openTheStopList(bool pointerOverTheMainWindow);
    // `act` run with the window that has the keyboard: with `dialog` the
    // stop dialog that F2 opens in the list, from the dialog's loop once it
    // is active and F2 was let go; else the main window, the list active.
    // Returns once the keys it started were typed, a dialog left open
    // closed after XDesktop::WindowUpMs; false when no dialog came up or a
    // typing failed.
    static bool actWithTheKeyboardIn(bool dialog, const std::function<void(QWidget*)>& act);
    QToolButton* toolbarButton(const QString& key) const
    {
        return qobject_cast<QToolButton*>(m_main->Toolbar1()->widgetForAction(m_main->action(key)));
    }

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<MainWindowHost> m_host;
    QPointer<FrmLogin> m_login;
    QPointer<frmMain> m_main;
};

namespace {
// The key presses that reach a window, as text, in the order they come.
class KeysReaching : public QObject {
public:
    explicit KeysReaching(const QPointer<frmMain>& window) : m_window(window) { qApp->installEventFilter(this); }
    ~KeysReaching() override { qApp->removeEventFilter(this); }
    QString text() const { return m_text; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && m_window && watched == m_window->windowHandle())
            m_text += static_cast<QKeyEvent*>(event)->text();
        return false;
    }

private:
    const QPointer<frmMain>& m_window;
    QString m_text;
};
}

void TestDesktopNoWindowManager::init()
{
    QVERIFY(openApp());
}

bool TestDesktopNoWindowManager::openApp()
{
    m_app = std::make_unique<TestApp>();
    if (!m_app->openMainDb())
        return false;
    app().gPreview = new cFpPreview;
    RegisterMasterDataForms();
    setMainWindowOpener([this] { m_main = ShowMainWindow(); });
    return ExecSQL(QStringLiteral("INSERT INTO local_user (code, loginid, name, loginpwd) VALUES (?, ?, ?, ?)"),
                   SqlParams{QStringLiteral("00"), QStringLiteral("ADMIN"), QStringLiteral("관리자"),
                             UserPassword::hash(QStringLiteral("PW"))})
           == 1;
}

void TestDesktopNoWindowManager::cleanup()
{
    setMainWindowOpener({});
    m_host.reset();
    delete m_login;
    if (m_main) {
        m_app->context().gBackUpStarted = true;
        m_main->close();
        QTRY_VERIFY(!m_main);
    }
    m_app.reset();
    QVERIFY(XDesktop::current()->stopWindowManager());
    // Back in its corner, off every window.
    QCursor::setPos(1279, 1023);
}

bool TestDesktopNoWindowManager::showLogin()
{
    m_login = new FrmLogin;
    m_login->setAttribute(Qt::WA_DeleteOnClose);
    m_login->show();
    return QTest::qWaitForWindowExposed(m_login);
}

bool TestDesktopNoWindowManager::serverKeyboardIn(const QWidget* window)
{
    xcb_connection_t* c = XcbConnection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    const bool came = c && XDesktop::processEventsWhile(
                               [&] {
                                   auto* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
                                   const bool elsewhere = !reply || reply->focus != id;
                                   free(reply);
                                   return elsewhere;
                               },
                               XDesktop::WindowUpMs);
    if (!came)
        qWarning("The X server's keyboard did not come to %s within %d s", window->metaObject()->className(),
                 XDesktop::WindowUpMs / 1000);
    return came;
}

void TestDesktopNoWindowManager::keysTypedAtOnceAfterTheLoginReachTheMainWindow_data()
{
    QTest::addColumn<bool>("windowManagerEnds");
    QTest::addRow("no window manager") << false;
    QTest::addRow("the program started with a window manager that ended while the login was up") << true;
}

// The password and Enter typed into the login window, the pointer off
// every window, and letters at once after the Enter: the login window has
// the keyboard as it comes up, and the letters all reach the main window
// that the login opens, in order, once it has the keyboard. Where a
// window manager ran as the program started and ended while the login was
// up, the keys go to the login window clicked.
void TestDesktopNoWindowManager::keysTypedAtOnceAfterTheLoginReachTheMainWindow()
{
    QFETCH(bool, windowManagerEnds);
    QStringList keys{"Tab", "p", "w", "Return"};
    if (windowManagerEnds) {
        m_app.reset();
        QVERIFY(XDesktop::current()->startWindowManager());
        QVERIFY(openApp());
        QVERIFY(showLogin());
        QVERIFY(XDesktop::activate(m_login));
        QVERIFY(XDesktop::current()->stopWindowManager());
        keys.first() = clickAt(m_login->findChild<QLineEdit*>(QStringLiteral("txtPass")));
    } else {
        QVERIFY(showLogin());
    }
    KeysReaching reaching(m_main);
    QVERIFY(XDesktop::current()->type(keys + keyNames("xyz"), 0));
    QTRY_VERIFY2_WITH_TIMEOUT(m_main, "the login opened the main window", XDesktop::WindowUpMs);
    QTRY_COMPARE_WITH_TIMEOUT(reaching.text(), QString("xyz"), XDesktop::WindowUpMs);
    QVERIFY(m_main->isActiveWindow());
}

// As on a desktop without a window manager: the password typed into the
// login window under the pointer (clicked), Enter; then a click on the
// toolbar's stop button, F2 in the list it opens, a name in the dialog F2
// opens and F2: the stop is stored.
void TestDesktopNoWindowManager::aToolbarButtonClickedAfterTheLoginOpensItsWindow()
{
    QVERIFY(showLogin());
    QLineEdit* password = m_login->findChild<QLineEdit*>(QStringLiteral("txtPass"));
    QVERIFY(password);
    QVERIFY(XDesktop::current()->type({clickAt(password), "p", "w", "Return"}, 0));
    QTRY_VERIFY2_WITH_TIMEOUT(m_main && m_main->isVisible(), "the login opened the main window",
                              XDesktop::WindowUpMs);
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    QToolButton* stops = toolbarButton(QStringLiteral("정류장"));
    QVERIFY(stops);
    CloseLeftOpen leftOpen(10000);
    QVERIFY(XDesktop::current()->type({clickAt(stops)}));
    const auto listHasTheKeyboard = [] {
        const QWidget* list = FormRegistry::instance().loadedInstance(QStringLiteral("FBStop_admin"));
        return list && list->isAncestorOf(QApplication::focusWidget());
    };
    QTRY_VERIFY2_WITH_TIMEOUT(listHasTheKeyboard(), "the stop list took the keyboard", XDesktop::WindowUpMs);
    QVERIFY(XDesktop::current()->type(QStringList{"F2"} + keyNames("Nova") + QStringList{"F2"}));
    QTRY_COMPARE_WITH_TIMEOUT(GetSQLValue("SELECT group_concat(stname) FROM station").toString(), QString("Nova"),
                              XDesktop::WindowUpMs);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), XDesktop::WindowUpMs);
}

void TestDesktopNoWindowManager::keysForAWindowThatWentGoOn_data()
{
    QTest::addColumn<bool>("anotherTakenOffScreen");
    QTest::addRow("every window on screen") << false;
    // As a pager or a switch of workspace does.
    QTest::addRow("another window of the program's taken off screen by another client") << true;
}

// Keys typed at once after the Escape that closes a dialog, the window
// under it left without the keyboard (nobody gives it back, as a window
// manager may not): they wait a second for a window to take them, then go
// on as with Qt alone, to the dialog's window, which is gone; a click into
// the window under it made after them goes on then and gives it the
// keyboard, and the keys typed next reach it. A window the program showed
// that was on screen and was taken off it by someone else is not one still
// to come, for which the keys would wait longer.
void TestDesktopNoWindowManager::keysForAWindowThatWentGoOn()
{
    QFETCH(bool, anotherTakenOffScreen);
    QWidget aside;
    if (anotherTakenOffScreen) {
        aside.setGeometry(900, 100, 200, 60);
        aside.show();
        QVERIFY(QTest::qWaitForWindowExposed(&aside));
        xcb_connection_t* other = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(other));
        xcb_unmap_window(other, static_cast<xcb_window_t>(aside.winId()));
        // Done once the server has answered what was asked after it.
        free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
        xcb_disconnect(other);
        QTRY_VERIFY(!aside.windowHandle()->isExposed());
        QVERIFY(aside.isVisible());
    }
    QWidget under;
    auto* edit = new QLineEdit(&under);
    edit->setGeometry(10, 10, 200, 30);
    under.setGeometry(100, 100, 240, 60);
    under.show();
    QVERIFY(QTest::qWaitForWindowExposed(&under));
    QDialog over;
    over.setGeometry(600, 500, 200, 80);
    auto* name = new QLineEdit(&over);
    over.show();
    QVERIFY(QTest::qWaitForWindowExposed(&over));
    // The dialog has the keyboard, as a click gives it.
    QVERIFY(XDesktop::current()->type({clickAt(name)}));
    QVERIFY(QTest::qWaitForWindowActive(&over, XDesktop::WindowUpMs));
    // All typed before the program takes the Escape: the letters are the
    // dialog's, which is gone by the time the program takes them.
    QVERIFY(XDesktop::current()->typeWhileBusy(QStringList{"Escape"} + keyNames("abc") + QStringList{clickAt(edit)}));
    QElapsedTimer sinceTyped;
    sinceTyped.start();
    QTRY_VERIFY_WITH_TIMEOUT(under.isActiveWindow(), XDesktop::WindowUpMs);
    const qint64 tookMs = sinceTyped.elapsed();
    qInfo("the click went on %lld ms after the typing", tookMs);
    QVERIFY2(tookMs < 5000, qPrintable(QStringLiteral("%1 ms").arg(tookMs)));
    QVERIFY(!over.isVisible());
    QVERIFY(XDesktop::current()->type(keyNames("de")));
    QTRY_COMPARE(edit->text(), QString("de"));
}

// Keys typed for a window that closes before the program takes them,
// another window having taken the keyboard meanwhile (the main window, the
// login that took the Enter closed, on a busy machine): they reach the
// window that has the keyboard.
void TestDesktopNoWindowManager::keysForAWindowThatClosedReachTheOneThatTookTheKeyboard()
{
    auto* closing = new QLineEdit;
    closing->setGeometry(100, 100, 200, 30);
    closing->show();
    QVERIFY(QTest::qWaitForWindowActive(closing, XDesktop::WindowUpMs));
    QLineEdit taking;
    taking.setGeometry(400, 100, 200, 30);
    QVERIFY(XDesktop::current()->typeWhileBusy(keyNames("xyz"), [&] {
        taking.show();
        // All but input is handled meanwhile: the keys stay queued.
        const QDeadlineTimer up(XDesktop::WindowUpMs);
        while (!taking.isActiveWindow() && !up.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QThread::msleep(5);
        }
        delete closing;
    }));
    QVERIFY(taking.isActiveWindow());
    QTRY_COMPARE(taking.text(), QString("xyz"));
}

bool TestDesktopNoWindowManager::openTheStopList(bool pointerOverTheMainWindow)
{
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha')");
    m_host = std::make_unique<MainWindowHost>(QSize(1000, 800));
    if (!XDesktop::activate(&m_host->window()))
        return false;
    auto* list = openForm<MasterListWindow>(QStringLiteral("FBStop_admin"));
    if (!list || !XDesktop::processEventsWhile([&] { return !list->isAncestorOf(QApplication::focusWidget()); },
                                               XDesktop::WindowUpMs)) {
        qWarning("The stop list did not open with the keyboard");
        return false;
    }
    QMainWindow& main = m_host->window();
    QCursor::setPos(pointerOverTheMainWindow ? main.mapToGlobal(QPoint(20, main.height() - 20))
                                             : QPoint(1279, 1023));
    return true;
}

bool TestDesktopNoWindowManager::actWithTheKeyboardIn(bool dialog, const std::function<void(QWidget*)>& act)
{
    XDesktop* desktop = XDesktop::current();
    CloseLeftOpen leftOpen(XDesktop::WindowUpMs);
    if (!dialog) {
        act(QApplication::activeWindow());
        return desktop->waitForTyping();
    }
    QTimer up;
    connect(&up, &QTimer::timeout, [&] {
        auto* box = qobject_cast<MasterRecordDialog*>(QApplication::activeModalWidget());
        if (box && box->isActiveWindow() && !desktop->typing()) {
            up.stop();
            act(box);
        }
    });
    up.start(10);
    if (!desktop->type({"F2"}))
        return false;
    if (up.isActive())
        qWarning("F2 did not open the stop dialog");
    return !up.isActive();
}

namespace {
// Whether Qt lets the program's windows go inactive within
// XDesktop::WindowUpMs, the keyboard moved elsewhere; a warning when not.
bool programGoesInactive()
{
    if (XDesktop::processEventsWhile([] { return QGuiApplication::focusWindow() != nullptr; },
                                     XDesktop::WindowUpMs))
        return true;
    qWarning("Qt kept a window active %d s after the keyboard left the program", XDesktop::WindowUpMs / 1000);
    return false;
}

// The window manager ended as the case says; false, with a warning, when a
// step failed.
bool endWindowManager(WindowManagerEnd ending, StandInWindowManager& standIn)
{
    if (ending == WindowManagerEnd::Openbox)
        return XDesktop::current()->stopWindowManager();
    standIn.moveKeyboard(ending == WindowManagerEnd::KeyboardToNone ? xcb_window_t(XCB_NONE)
                                                                    : xcb_window_t(XCB_INPUT_FOCUS_POINTER_ROOT));
    if (!programGoesInactive())
        return false;
    standIn.end();
    return true;
}
}

void TestDesktopNoWindowManager::keysTypedAsTheWindowManagerEndsLandInTheWindowThatHadTheKeyboard_data()
{
    QTest::addColumn<WindowManagerEnd>("ending");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<bool>("pointerOverTheMainWindow");
    QTest::addColumn<int>("delayMs");
    for (const auto& [ending, name] : {std::pair{WindowManagerEnd::Openbox, "openbox"},
                                       std::pair{WindowManagerEnd::KeyboardToPointerRoot, "under the pointer"}}) {
        QTest::addRow("%s, the stop dialog open, the pointer over the main window", name) << ending << true << true << 0;
        QTest::addRow("%s, the stop dialog open, the pointer off every window", name) << ending << true << false << 0;
        QTest::addRow("%s, the stop list active, the pointer off every window", name) << ending << false << false << 0;
    }
    const auto toPointerRoot = WindowManagerEnd::KeyboardToPointerRoot;
    QTest::addRow("under the pointer, the stop dialog open, the pointer over the main window, 40 ms a key")
        << toPointerRoot << true << true << 40;
    QTest::addRow("under the pointer, the stop dialog open, the pointer off every window, 40 ms a key")
        << toPointerRoot << true << false << 40;
    QTest::addRow("under the pointer, the stop list active, the pointer off every window, 40 ms a key")
        << toPointerRoot << false << false << 40;
    QTest::addRow("to no window, the stop dialog open, the pointer over the main window")
        << WindowManagerEnd::KeyboardToNone << true << true << 0;
    QTest::addRow("to no window, the stop list active, the pointer off every window, 40 ms a key")
        << WindowManagerEnd::KeyboardToNone << false << false << 40;
}

// The stop list open in the main window, with a window manager, and the
// stop dialog opened by F2 (or not); the window manager ends, and a name is
// typed with F2 and Alt+C (in the list: F2 first): the stop is stored,
// wherever the pointer is. A window manager that moves the keyboard away
// before it ends has Qt let the dialog or the main window go first.
// Wherever the server sends the keys to the window under the pointer,
// the main window, until the program has the keyboard back, they are typed
// at once as it ends, all before it hears of the end (or 40 ms apart from
// then); where it sends them to no window, they are typed once the program
// has given the keyboard back.
void TestDesktopNoWindowManager::keysTypedAsTheWindowManagerEndsLandInTheWindowThatHadTheKeyboard()
{
    QFETCH(WindowManagerEnd, ending);
    QFETCH(bool, dialog);
    QFETCH(bool, pointerOverTheMainWindow);
    QFETCH(int, delayMs);
    StandInWindowManager standIn;
    QVERIFY(ending == WindowManagerEnd::Openbox ? XDesktop::current()->startWindowManager() : standIn.start());
    QVERIFY(openTheStopList(pointerOverTheMainWindow));
    XDesktop* desktop = XDesktop::current();
    const bool toTheMainWindow = pointerOverTheMainWindow && ending != WindowManagerEnd::KeyboardToNone;
    const QStringList keys
        = (dialog ? QStringList{} : QStringList{"F2"}) + keyNames("Nova") + QStringList{"F2", "alt+c"};
    bool typed = false;
    QVERIFY(actWithTheKeyboardIn(dialog, [&](QWidget* hasTheKeyboard) {
        if (!endWindowManager(ending, standIn))
            return;
        if (toTheMainWindow)
            typed = delayMs == 0 ? desktop->typeWhileBusy(keys) : desktop->startTyping(keys, delayMs);
        else
            typed = serverKeyboardIn(hasTheKeyboard) && desktop->startTyping(keys, delayMs);
    }));
    QVERIFY(typed);
    QTRY_COMPARE_WITH_TIMEOUT(GetSQLValue("SELECT group_concat(stname) FROM station").toString(),
                              QString("Alpha,Nova"), XDesktop::WindowUpMs);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), XDesktop::WindowUpMs);
}

namespace {
// A window of another program's, as the X server sees it: one made on an X
// connection of the test's own, on screen at the top right.
class AnotherProgramsWindow {
public:
    AnotherProgramsWindow() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        const uint32_t events = XCB_EVENT_MASK_KEY_PRESS;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 1000, 20, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    }
    ~AnotherProgramsWindow() { xcb_disconnect(m_connection); }
    AnotherProgramsWindow(const AnotherProgramsWindow&) = delete;
    AnotherProgramsWindow& operator=(const AnotherProgramsWindow&) = delete;

    xcb_window_t id() const { return m_window; }
    // On screen once the server has put it there.
    void show()
    {
        xcb_map_window(m_connection, m_window);
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    // Whether the X server's keyboard is in it.
    bool hasTheKeyboard()
    {
        auto* reply = xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const bool has = reply && reply->focus == m_window;
        free(reply);
        return has;
    }
    // Whether a key reaches it within the time.
    bool keyReaches(int boundMs)
    {
        const QDeadlineTimer bound(boundMs);
        pollfd p{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (!xcb_connection_has_error(m_connection)) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(m_connection)) {
                const bool key = (e->response_type & 0x7f) == XCB_KEY_PRESS;
                free(e);
                if (key)
                    return true;
            }
            if (bound.hasExpired())
                return false;
            poll(&p, 1, int(bound.remainingTime()));
        }
        return false;
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_window = XCB_NONE;
};
}

void TestDesktopNoWindowManager::theKeyboardLeftToAnotherProgramStaysThereAsTheWindowManagerEnds_data()
{
    QTest::addColumn<bool>("dialog");
    QTest::addRow("the stop dialog open") << true;
    QTest::addRow("the stop list active") << false;
}

// The stop list open in the main window, with a window manager, and the
// stop dialog opened by F2 (or not); another program's window comes up and
// takes the keyboard, the program's windows go inactive, and the window
// manager ends: the keyboard stays in the other program's window, and a key
// typed reaches it.
void TestDesktopNoWindowManager::theKeyboardLeftToAnotherProgramStaysThereAsTheWindowManagerEnds()
{
    QFETCH(bool, dialog);
    StandInWindowManager standIn;
    QVERIFY(standIn.start());
    QVERIFY(openTheStopList(false));
    AnotherProgramsWindow other;
    QVERIFY(other.id() != XCB_NONE);
    bool stayed = false;
    bool reached = false;
    bool stayedInactive = false;
    QVERIFY(actWithTheKeyboardIn(dialog, [&](QWidget*) {
        other.show();
        standIn.moveKeyboard(other.id());
        if (!programGoesInactive())
            return;
        standIn.end();
        // The program has handled the end once it has read what the server
        // sent before its question, and the server has done what it asked.
        XcbServerTimeNow();
        QCoreApplication::processEvents();
        XcbServerTimeNow();
        stayed = other.hasTheKeyboard();
        reached = XDesktop::current()->type({"x"}) && other.keyReaches(XDesktop::WindowUpMs);
        stayedInactive = !QGuiApplication::focusWindow();
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            box->reject();
    }));
    QVERIFY(stayed);
    QVERIFY(reached);
    QVERIFY(stayedInactive);
}

TESSARA_DESKTOP_TEST_MAIN_WITHOUT_WINDOW_MANAGER(TestDesktopNoWindowManager)
#include "test_desktopnowindowmanager.moc"
