#include "support/CloseLeftOpen.h"
#include "support/TestApp.h"
#include "support/XDesktop.h"

#include "app/login/FrmLogin.h"
#include "app/mainwindow/frmMain.h"
#include "app/startup/Startup.h"
#include "controls/HCText.h"
#include "core/UserPassword.h"
#include "core/db/DataAccess.h"
#include "gridservices/print/cFpPreview.h"
#include "masterdata/MasterDataForms.h"
#include "masterdata/editors/MasterRecordDialog.h"
#include "core/forms/FormRegistry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

// The program on an X server with no window manager: nobody but the
// program gives a window the keyboard as it comes up, and input never
// waits for long for a window to take it.
class TestDesktopNoWindowManager : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void keysTypedAtOnceAfterTheLoginReachTheMainWindow();
    void aToolbarButtonClickedAfterTheLoginOpensItsWindow();

private:
    // The login window up, as the program shows it at start.
    bool showLogin();
    QToolButton* toolbarButton(const QString& key) const
    {
        return qobject_cast<QToolButton*>(m_main->Toolbar1()->widgetForAction(m_main->action(key)));
    }

    std::unique_ptr<TestApp> m_app;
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
    m_app = std::make_unique<TestApp>();
    QVERIFY(m_app->openMainDb());
    app().gPreview = new cFpPreview;
    QCOMPARE(ExecSQL(QStringLiteral("INSERT INTO local_user (code, loginid, name, loginpwd) VALUES (?, ?, ?, ?)"),
                     SqlParams{QStringLiteral("00"), QStringLiteral("ADMIN"), QStringLiteral("관리자"),
                               UserPassword::hash(QStringLiteral("PW"))}),
             1L);
    RegisterMasterDataForms();
    setMainWindowOpener([this] { m_main = ShowMainWindow(); });
    QVERIFY(showLogin());
}

void TestDesktopNoWindowManager::cleanup()
{
    setMainWindowOpener({});
    delete m_login;
    if (m_main) {
        m_app->context().gBackUpStarted = true;
        m_main->close();
        QTRY_VERIFY(!m_main);
    }
    m_app.reset();
}

bool TestDesktopNoWindowManager::showLogin()
{
    m_login = new FrmLogin;
    m_login->setAttribute(Qt::WA_DeleteOnClose);
    m_login->show();
    return QTest::qWaitForWindowExposed(m_login);
}

// The password and Enter typed into the login window as it comes up, the
// pointer off every window, and letters at once after the Enter: the login
// window has the keyboard, and the letters all reach the main window that
// the login opens, in order, once it has the keyboard.
void TestDesktopNoWindowManager::keysTypedAtOnceAfterTheLoginReachTheMainWindow()
{
    KeysReaching reaching(m_main);
    QVERIFY(XDesktop::current()->type(QStringList{"Tab", "p", "w", "Return"} + keyNames("xyz"), 0));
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

TESSARA_DESKTOP_TEST_MAIN_WITHOUT_WINDOW_MANAGER(TestDesktopNoWindowManager)
#include "test_desktopnowindowmanager.moc"
