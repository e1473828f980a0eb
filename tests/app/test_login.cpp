/*
 * Tests the login form and the login check against a real database opened afresh for each test.
 * init gives each test a new TestApp with its main database, a preview object and a main-window
 * opener that only counts its calls; tests then add rows to local_user and either drive FrmLogin
 * with keys and mouse clicks or call CheckLogin directly. Message boxes go to the TestApp's
 * recorder, whose queued answers stand for the user's choices. Settings under the "Tessara" file's
 * "Config" section are read back to check what the form remembered. cleanup destroys the form
 * first, then clears the opener, the app state and the TestApp.
 */
#include "support/TestApp.h"
#include "support/ThreadCpuTimer.h"

#include "core/UserPassword.h"
#include "core/db/DataAccess.h"
#include "app/login/FrmLogin.h"
#include "app/login/LoginCheck.h"
#include "app/startup/Startup.h"
#include "gridservices/print/cFpPreview.h"
#include "platform/PasswordHash.h"
#include "platform/SecretStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <limits>

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowLayout();
    void firstStartHintAndEnter();
    void hintGivesWayToTyping();
    void tickingSaveWhileHintStoresEmpty();
    void idsAreUpperCase();
    void passwordsIgnoreCase_data();
    void passwordsIgnoreCase();
    void plainPasswordIsRewrittenOnce();
    void storedHashTextIsNoPassword();
    void failedRehashKeepsTheStoredPassword();
    void caseDifferingIdsLogInTheAcceptedRow();
    void unknownIdTakesAsLongAsAWrongPassword();
    void threeTries();
    void correctThirdTry();
    void emptyIdIsNotCounted();
    void recentIdOnlyAfterLeavingTheIdBox();
    void escapeAndCloseBox();
    void rememberedPasswordRoundTrip();
    void legacyRememberedPassword();
    void unreadableRememberedPassword();
    void unprotectablePasswordIsNotRemembered();
    void unwritableSettingsAreReported();
    void oddIdsDoNoHarm_data();
    void oddIdsDoNoHarm();
    void unreadableUserTableCountsAsFailure();

private:
    // Valid only between init and cleanup; m_app is null outside them.
    TestApp& t() { return *m_app; }
    void addUser(const QString& code, const QString& id, const QString& stored,
                 const QString& name = QStringLiteral("사용자"));
    QString storedPassword(const QString& code);
    FrmLogin* openLogin();
    // Each control is looked up by object name on every call, so it always belongs to the form
    // openLogin created last.
    QLineEdit* user() { return m_login->findChild<QLineEdit*>(QStringLiteral("txtUser")); }
    QLineEdit* pass() { return m_login->findChild<QLineEdit*>(QStringLiteral("txtPass")); }
    QCheckBox* save() { return m_login->findChild<QCheckBox*>(QStringLiteral("chkSavePwd")); }
    QPushButton* button() { return m_login->findChild<QPushButton*>(QStringLiteral("btnLogin")); }
    void typeInto(QLineEdit* box, const QString& text);
    void login(const QString& id, const QString& password);
    QString config(const QString& key);
    void setConfig(const QString& key, const QString& value);
    // The text a failed login shows, compared whole, line breaks included.
    QString longFailure() const;

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<FrmLogin> m_login;
    // Counts main-window opens since init: 0 means no login went through, 1 means exactly one did.
    int m_mainOpened = 0;
};

void TestLogin::init()
{
    m_app = std::make_unique<TestApp>();
    QVERIFY(t().openMainDb());
    // Set here so that a test can see DestroyApp clear it, as threeTries does.
    app().gPreview = new cFpPreview;
    m_mainOpened = 0;
    // The opener captures this object; it stands in for opening the main window, so a successful
    // login only raises the count.
    setMainWindowOpener([this] { ++m_mainOpened; });
}

void TestLogin::cleanup()
{
    m_login.reset();
    // Cleared so the lambda holding this object is not left installed past the test.
    setMainWindowOpener({});
    DestroyApp();
    m_app.reset();
}

void TestLogin::addUser(const QString& code, const QString& id, const QString& stored,
                        const QString& name)
{
    QCOMPARE(ExecSQL(QStringLiteral("INSERT INTO local_user (code, loginid, name, loginpwd) VALUES (?, ?, ?, ?)"),
                     SqlParams{code, id, name, stored}),
             1L);
}

QString TestLogin::storedPassword(const QString& code)
{
    // The raw stored value, so a test can tell a hash from a plain password and see whether a
    // login rewrote it.
    return GetSQLValue(QStringLiteral("SELECT loginpwd FROM local_user WHERE code = ?"), {code})
        .toString();
}

FrmLogin* TestLogin::openLogin()
{
    // The old form goes before the new one is made, so only one FrmLogin exists and the control
    // lookups find the new one.
    m_login.reset();
    m_login = std::make_unique<FrmLogin>();
    m_login->show();
    QApplication::setActiveWindow(m_login.get());
    // Failure here only warns; tests that need focus then fail on their own checks.
    if (!QTest::qWaitForWindowActive(m_login.get()))
        qWarning("login window not active");
    return m_login.get();
}

void TestLogin::typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus(Qt::OtherFocusReason);
    // Selecting all first makes the typed text replace what is there, such as the hint or a
    // remembered id.
    box->selectAll();
    // keyClicks with empty text would type nothing, so Delete is pressed to clear the selection
    // instead.
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

void TestLogin::login(const QString& id, const QString& password)
{
    typeInto(user(), id);
    typeInto(pass(), password);
    QTest::keyClick(pass(), Qt::Key_Return);
}

QString TestLogin::config(const QString& key)
{
    return t().settings().value(QStringLiteral("Tessara"), QStringLiteral("Config"), key,
                                QStringLiteral("<none>"));
}

void TestLogin::setConfig(const QString& key, const QString& value)
{
    t().settings().save(QStringLiteral("Tessara"), QStringLiteral("Config"), key, value);
}

QString TestLogin::longFailure() const
{
    return QStringLiteral("유저명과 암호가 일치하지 않습니다.\r\n\r\n존재하지 않는 유저명이거나,\r\n"
                          "암호가 잘못 입력되었습니다.\r\n\r\n"
                          "※최초 접속인 경우, 암호란을 비우고 엔터키를 치세요.");
}

void TestLogin::windowLayout()
{
    addUser(QStringLiteral("00"), QStringLiteral("ADMIN"), UserPassword::hash(QStringLiteral("pw")));
    openLogin();
    QCOMPARE(m_login->windowTitle(), QStringLiteral("Tessara 로그인"));
    QCOMPARE(m_login->size(), QSize(350, 94));
    QCOMPARE(m_login->minimumSize(), m_login->maximumSize());
    QVERIFY(!(m_login->windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(user()->geometry(), QRect(82, 42, 89, 21));
    QCOMPARE(pass()->geometry(), QRect(230, 42, 110, 21));
    QCOMPARE(save()->geometry(), QRect(229, 72, 46, 15));
    QCOMPARE(button()->geometry(), QRect(282, 66, 56, 27));
    QCOMPARE(save()->text(), QStringLiteral("저장"));
    QVERIFY(button()->text().isEmpty());
    QVERIFY(!button()->icon().isNull());
    QVERIFY(button()->isDefault());
    QCOMPARE(user()->palette().color(QPalette::Base), QColor(238, 255, 238));
    QVERIFY(user()->font().bold());
    QCOMPARE(pass()->echoMode(), QLineEdit::Password);
    // The id box starts with the keyboard and its text selected, so typing replaces the shown id.
    QCOMPARE(QApplication::focusWidget(), user());
    QCOMPARE(user()->selectedText(), QStringLiteral("ADMIN"));
    // Tab order: id, password, save, button.
    QCOMPARE(user()->nextInFocusChain(), pass());
    QCOMPARE(pass()->nextInFocusChain(), save());
    QCOMPARE(save()->nextInFocusChain(), button());
}

void TestLogin::firstStartHintAndEnter()
{
    // An empty stored password is the first-start case: the form shows the hint in the password
    // box, unmasked.
    addUser(QStringLiteral("00"), QStringLiteral("ADMIN"), QString(), QStringLiteral("관리자"));
    openLogin();
    QCOMPARE(user()->text(), QStringLiteral("ADMIN"));
    QCOMPARE(pass()->text(), FrmLogin::hintText());
    QCOMPARE(pass()->echoMode(), QLineEdit::Normal);

    // Enter in the id box while the hint shows logs in with an empty password and shows no
    // message.
    QTest::keyClick(user(), Qt::Key_Return);
    QCOMPARE(t().messages().count(), 0);
    QVERIFY(m_login->loginOK());
    QVERIFY(!m_login->isVisible());
    QCOMPARE(m_mainOpened, 1);
    QCOMPARE(app().gLoginID, QStringLiteral("ADMIN"));
    QCOMPARE(app().gUserCode, QStringLiteral("00"));
    QCOMPARE(app().gUserName, QStringLiteral("관리자"));
    QVERIFY(app().conn());   // the program goes on

    // An id that no row has shows the hint too, and does not log in.
    t().messages().clear();
    // The remembered id is shown uppercased: "nobody" appears as "NOBODY".
    setConfig(QStringLiteral("RecentID"), QStringLiteral("nobody"));
    openLogin();
    QCOMPARE(user()->text(), QStringLiteral("NOBODY"));
    QCOMPARE(pass()->text(), FrmLogin::hintText());
    QTest::keyClick(user(), Qt::Key_Return);
    // No row has this id, so the empty-password login fails with the long message.
    QCOMPARE(t().messages().last().text, longFailure());
}

void TestLogin::hintGivesWayToTyping()
{
    openLogin();
    QCOMPARE(pass()->echoMode(), QLineEdit::Normal);

    // Tabbing into the box selects the hint; the first key replaces it, masked.
    QTest::keyClick(user(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), pass());
    QCOMPARE(pass()->selectedText(), FrmLogin::hintText());
    QTest::keyClick(pass(), Qt::Key_A);
    QCOMPARE(pass()->text(), QStringLiteral("a"));
    QCOMPARE(pass()->echoMode(), QLineEdit::Password);

    // Typing into the id box while the hint shows empties and masks the box.
    openLogin();
    QTest::keyClick(user(), Qt::Key_End);
    QTest::keyClick(user(), Qt::Key_X);
    QCOMPARE(user()->text(), QStringLiteral("ADMINX"));
    QCOMPARE(pass()->text(), QString());
    QCOMPARE(pass()->echoMode(), QLineEdit::Password);

    // Up and Down move between the controls from the id box.
    QTest::keyClick(user(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), pass());
    user()->setFocus();
    QTest::keyClick(user(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), button());
}

void TestLogin::tickingSaveWhileHintStoresEmpty()
{
    openLogin();
    // Ticking the box while the hint shows stores SavePWD "1" and an empty passwd: the hint text
    // itself is never stored.
    QTest::mouseClick(save(), Qt::LeftButton);
    QVERIFY(save()->isChecked());
    QCOMPARE(config(QStringLiteral("SavePWD")), QStringLiteral("1"));
    QCOMPARE(config(QStringLiteral("passwd")), QString());

    // Unticking clears it again.
    QTest::mouseClick(save(), Qt::LeftButton);
    QCOMPARE(config(QStringLiteral("SavePWD")), QStringLiteral("0"));
    QCOMPARE(config(QStringLiteral("passwd")), QString());
}

void TestLogin::idsAreUpperCase()
{
    addUser(QStringLiteral("07"), QStringLiteral("clerk"), UserPassword::hash(QStringLiteral("pw")),
            QStringLiteral("창구"));
    openLogin();
    // The row holds "clerk" in lower case; the box uppercases it as it is typed, and the login
    // still finds the row.
    typeInto(user(), QStringLiteral("clerk"));
    QCOMPARE(user()->text(), QStringLiteral("CLERK"));
    typeInto(pass(), QStringLiteral("pw"));
    QTest::keyClick(pass(), Qt::Key_Return);
    QVERIFY(m_login->loginOK());
    // The session keeps the id as typed and uppercased, not as stored.
    QCOMPARE(app().gLoginID, QStringLiteral("CLERK"));
    QCOMPARE(app().gUserCode, QStringLiteral("07"));
}

void TestLogin::passwordsIgnoreCase_data()
{
    QTest::addColumn<bool>("hashed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // Hashed and plain stored passwords both match when they differ only in case; an empty typed
    // password never matches either.
    QTest::newRow("hash, same") << true << "Secret1" << true;
    QTest::newRow("hash, other case") << true << "sECRET1" << true;
    QTest::newRow("hash, wrong") << true << "Secret2" << false;
    QTest::newRow("hash, empty") << true << "" << false;
    QTest::newRow("plain, other case") << false << "SECRET1" << true;
    QTest::newRow("plain, wrong") << false << "Secret" << false;
    QTest::newRow("plain, empty") << false << "" << false;
}

void TestLogin::passwordsIgnoreCase()
{
    QFETCH(bool, hashed);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    const QString pw = QStringLiteral("Secret1");
    addUser(QStringLiteral("01"), QStringLiteral("KIM"), hashed ? UserPassword::hash(pw) : pw);
    // Called directly with a lower-case id against the row's "KIM", so the lookup of the id
    // ignores case as well.
    QCOMPARE(CheckLogin(QStringLiteral("kim"), typed), accepted);
}

void TestLogin::plainPasswordIsRewrittenOnce()
{
    addUser(QStringLiteral("01"), QStringLiteral("KIM"), QStringLiteral("old"));
    setConfig(QStringLiteral("RecentID"), QStringLiteral("KIM"));
    openLogin();
    // The stored plain "old" accepts the upper-case "OLD".
    typeInto(pass(), QStringLiteral("OLD"));
    QTest::keyClick(pass(), Qt::Key_Return);
    QVERIFY(m_login->loginOK());
    const QString stored = storedPassword(QStringLiteral("01"));
    QVERIFY(UserPassword::isHash(stored));
    // After the accepted login the plain value has been replaced by a hash that verifies the
    // password.
    QVERIFY(UserPassword::verify(stored, QStringLiteral("old")));

    // The next login with the same password verifies against the hash.
    QVERIFY(CheckLogin(QStringLiteral("KIM"), QStringLiteral("old")));
    // A second login verifies against the hash and leaves it as it is: the rewrite happens once.
    QCOMPARE(storedPassword(QStringLiteral("01")), stored);
    QVERIFY(!CheckLogin(QStringLiteral("KIM"), QStringLiteral("")));
}

void TestLogin::storedHashTextIsNoPassword()
{
    const QString hash = UserPassword::hash(QStringLiteral("real"));
    addUser(QStringLiteral("01"), QStringLiteral("KIM"), hash);
    // Typing the stored hash text, as is or uppercased, does not log in, and the stored value
    // stays untouched.
    QVERIFY(!CheckLogin(QStringLiteral("KIM"), hash));
    QVERIFY(!CheckLogin(QStringLiteral("KIM"), hash.toUpper()));
    QCOMPARE(storedPassword(QStringLiteral("01")), hash);

    // A damaged value that does not parse as a hash is an old plain password.
    const QString damaged = QStringLiteral("$argon2id$broken");
    addUser(QStringLiteral("02"), QStringLiteral("LEE"), damaged);
    // Taken as plain text, the damaged value equals itself and logs in, and is then rewritten as a
    // real hash.
    QVERIFY(CheckLogin(QStringLiteral("LEE"), damaged));
    QVERIFY(UserPassword::isHash(storedPassword(QStringLiteral("02"))));
}

void TestLogin::failedRehashKeepsTheStoredPassword()
{
    addUser(QStringLiteral("01"), QStringLiteral("KIM"), QStringLiteral("old"));
    // The library cannot get its memory: no hash comes back.
    PasswordHash::setHashHook([](const QString&) { return QString(); });
    const bool accepted = CheckLogin(QStringLiteral("KIM"), QStringLiteral("old"));
    PasswordHash::setHashHook({});
    QVERIFY(accepted);
    // The login succeeds but the plain password stays stored, since no hash came back to replace
    // it.
    QCOMPARE(storedPassword(QStringLiteral("01")), QStringLiteral("old"));
    QVERIFY(!CheckLogin(QStringLiteral("KIM"), QString()));
}

void TestLogin::caseDifferingIdsLogInTheAcceptedRow()
{
    // Two rows whose ids differ only in case, each with its own password.
    addUser(QStringLiteral("01"), QStringLiteral("kim"), UserPassword::hash(QStringLiteral("first")),
            QStringLiteral("김일"));
    addUser(QStringLiteral("02"), QStringLiteral("KIM"), UserPassword::hash(QStringLiteral("second")),
            QStringLiteral("김이"));
    QString code;
    // "Kim" matches both ids; CheckLogin picks the row whose password matches and reports that
    // row's code through the out parameter.
    QVERIFY(CheckLogin(QStringLiteral("Kim"), QStringLiteral("second"), &code));
    QCOMPARE(code, QStringLiteral("02"));
    QVERIFY(CheckLogin(QStringLiteral("KIM"), QStringLiteral("first"), &code));
    QCOMPARE(code, QStringLiteral("01"));

    openLogin();
    // Through the form, the accepted row's code and name become the session's.
    login(QStringLiteral("kim"), QStringLiteral("second"));
    QVERIFY(m_login->loginOK());
    QCOMPARE(app().gUserCode, QStringLiteral("02"));
    QCOMPARE(app().gUserName, QStringLiteral("김이"));
}

void TestLogin::threeTries()
{
    addUser(QStringLiteral("01"), QStringLiteral("KIM"), UserPassword::hash(QStringLiteral("right")));
    openLogin();
    login(QStringLiteral("KIM"), QStringLiteral("wrong1"));
    QCOMPARE(t().messages().count(), 1);
    QCOMPARE(t().messages().last().text, longFailure());
    QCOMPARE(t().messages().last().icon, MsgIcon::Information);
    QCOMPARE(t().messages().last().title, QStringLiteral("Tessara"));
    // After a failure the password box gets the keyboard with the wrong text selected, ready to be
    // typed over.
    QCOMPARE(QApplication::focusWidget(), pass());
    QCOMPARE(pass()->selectedText(), QStringLiteral("wrong1"));
    QVERIFY(m_login->isVisible());

    login(QStringLiteral("KIM"), QStringLiteral("wrong2"));
    QCOMPARE(t().messages().count(), 2);
    QCOMPARE(t().messages().last().text, longFailure());

    login(QStringLiteral("KIM"), QStringLiteral("wrong3"));
    QCOMPARE(t().messages().count(), 3);
    // The third failure shows a different message and ends the program instead of asking again.
    QCOMPARE(t().messages().last().text,
             QStringLiteral("암호입력 제한 횟수를 초과하여, 프로그램이 종료됩니다."));
    QVERIFY(!m_login->isVisible());
    QCOMPARE(m_mainOpened, 0);
    // The connection and the preview are both gone, and the main window was never opened.
    QVERIFY(!app().conn());       // DestroyApp ran
    QVERIFY(!app().gPreview);
    QCOMPARE(m_login->tryCount(), 3);
}

void TestLogin::correctThirdTry()
{
    addUser(QStringLiteral("01"), QStringLiteral("KIM"), UserPassword::hash(QStringLiteral("right")));
    openLogin();
    login(QStringLiteral("KIM"), QStringLiteral("wrong1"));
    login(QStringLiteral("KIM"), QStringLiteral("wrong2"));
    login(QStringLiteral("KIM"), QStringLiteral("right"));
    // Two failures then a correct password: only the two failure messages, and the login goes on.
    QCOMPARE(t().messages().count(), 2);
    QVERIFY(m_login->loginOK());
    QCOMPARE(m_mainOpened, 1);
    QVERIFY(app().conn());
}

void TestLogin::emptyIdIsNotCounted()
{
    openLogin();
    // An empty id and an id of spaces only are both refused before any check: a prompt, and the
    // keyboard back in the id box.
    for (const QString& id : {QString(), QStringLiteral("   ")}) {
        typeInto(user(), id);
        pass()->setFocus();
        QTest::keyClick(pass(), Qt::Key_Return);
        QCOMPARE(t().messages().last().text, QStringLiteral("사용자 ID를 입력하세요."));
        QCOMPARE(QApplication::focusWidget(), user());
    }
    // Neither refusal counts toward the three tries.
    QCOMPARE(m_login->tryCount(), 0);
    QVERIFY(m_login->isVisible());
}

void TestLogin::recentIdOnlyAfterLeavingTheIdBox()
{
    // Empty stored passwords let Enter log in without a password being typed.
    addUser(QStringLiteral("01"), QStringLiteral("KIM"), QString());
    addUser(QStringLiteral("02"), QStringLiteral("LEE"), QString());

    // Confirmed with Enter in the id box: not remembered.
    openLogin();
    QTest::keyClicks(user(), QStringLiteral("kim"));
    // Enter straight from the id box logs in, but the id is not remembered, so RecentID stays
    // unwritten.
    QTest::keyClick(user(), Qt::Key_Return);
    QVERIFY(m_login->loginOK());
    QCOMPARE(config(QStringLiteral("RecentID")), QStringLiteral("<none>"));

    // Followed by Tab and Enter: remembered, and shown at the next start.
    openLogin();
    QTest::keyClicks(user(), QStringLiteral("lee"));
    // Leaving the id box with Tab makes the id be remembered on login, uppercased.
    QTest::keyClick(user(), Qt::Key_Tab);
    QTest::keyClick(pass(), Qt::Key_Return);
    QVERIFY(m_login->loginOK());
    QCOMPARE(config(QStringLiteral("RecentID")), QStringLiteral("LEE"));
    openLogin();
    QCOMPARE(user()->text(), QStringLiteral("LEE"));

    // Left unchanged: not saved again.
    setConfig(QStringLiteral("RecentID"), QStringLiteral("lee"));
    openLogin();
    QTest::keyClick(user(), Qt::Key_Tab);
    QTest::keyClick(pass(), Qt::Key_Return);
    QVERIFY(m_login->loginOK());
    QCOMPARE(config(QStringLiteral("RecentID")), QStringLiteral("lee"));
}

void TestLogin::escapeAndCloseBox()
{
    openLogin();
    typeInto(user(), QStringLiteral("abc"));
    typeInto(pass(), QStringLiteral("pw"));

    // Answering No to the quit question leaves the form, its texts and the connection as they
    // were.
    t().messages().queueAnswer(MsgNo);
    QTest::keyClick(pass(), Qt::Key_Escape);
    const MessageRequest asked = t().messages().last();
    QCOMPARE(asked.text, QStringLiteral("프로그램을 종료하시겠습니까?"));
    QCOMPARE(asked.buttons, MsgButtons::YesNo);
    // The question's default button is Yes, so Enter on it would quit.
    QCOMPARE(defaultAnswer(asked), int(MsgYes));
    QVERIFY(m_login->isVisible());
    QCOMPARE(user()->text(), QStringLiteral("ABC"));
    QCOMPARE(pass()->text(), QStringLiteral("pw"));
    QVERIFY(app().conn());

    t().messages().queueAnswer(MsgYes);
    // Escape from the save box asks too; Yes hides the form and closes the connection without
    // opening the main window.
    QTest::keyClick(save(), Qt::Key_Escape);
    QVERIFY(!m_login->isVisible());
    QVERIFY(!app().conn());
    QCOMPARE(m_mainOpened, 0);

    // The close box asks nothing.
    QVERIFY(t().openMainDb());
    t().messages().clear();
    openLogin();
    // Closing the window by its close box quits without a question and also closes the connection.
    m_login->close();
    QCOMPARE(t().messages().count(), 0);
    QVERIFY(!app().conn());
    QCOMPARE(m_mainOpened, 0);
}

void TestLogin::rememberedPasswordRoundTrip()
{
    addUser(QStringLiteral("01"), QStringLiteral("KIM"), UserPassword::hash(QStringLiteral("pw77")));
    setConfig(QStringLiteral("RecentID"), QStringLiteral("KIM"));
    openLogin();
    QCOMPARE(pass()->text(), QString());
    QTest::mouseClick(save(), Qt::LeftButton);
    typeInto(pass(), QStringLiteral("pw77"));
    QTest::keyClick(pass(), Qt::Key_Return);
    QVERIFY(m_login->loginOK());
    const QString stored = config(QStringLiteral("passwd"));
    // The remembered password is stored protected: neither the password nor its base64 form
    // appears in it.
    QVERIFY(SecretStore::isProtected(stored));
    QVERIFY(!stored.contains(QStringLiteral("pw77")));
    QVERIFY(!stored.contains(QString::fromLatin1(QByteArray("pw77").toBase64())));

    openLogin();
    QVERIFY(save()->isChecked());
    QCOMPARE(pass()->text(), QStringLiteral("pw77"));
    QCOMPARE(pass()->echoMode(), QLineEdit::Password);
    // The remembered password fills the box, so Enter from the id box logs in with it.
    QTest::keyClick(user(), Qt::Key_Return);
    QVERIFY(m_login->loginOK());
    // Not changed this time: not written again.
    QCOMPARE(config(QStringLiteral("passwd")), stored);

    // Without "저장" the remembered password is not shown.
    setConfig(QStringLiteral("SavePWD"), QStringLiteral("0"));
    openLogin();
    QCOMPARE(pass()->text(), QString());
}

void TestLogin::legacyRememberedPassword()
{
    addUser(QStringLiteral("01"), QStringLiteral("KIM"), UserPassword::hash(QStringLiteral("PW77")));
    setConfig(QStringLiteral("RecentID"), QStringLiteral("KIM"));
    setConfig(QStringLiteral("SavePWD"), QStringLiteral("1"));
    setConfig(QStringLiteral("passwd"), QStringLiteral("UFc3Nw=="));   // "PW77"

    openLogin();
    // An older base64 value still reads back, and the first opening rewrites it in protected form.
    QCOMPARE(pass()->text(), QStringLiteral("PW77"));
    const QString rewritten = config(QStringLiteral("passwd"));
    QVERIFY(SecretStore::isProtected(rewritten));

    openLogin();
    QCOMPARE(pass()->text(), QStringLiteral("PW77"));
    // The second opening reads the protected value and leaves it as it is.
    QCOMPARE(config(QStringLiteral("passwd")), rewritten);
    QTest::keyClick(pass(), Qt::Key_Return);
    QVERIFY(m_login->loginOK());
}

void TestLogin::unreadableRememberedPassword()
{
    addUser(QStringLiteral("01"), QStringLiteral("KIM"), UserPassword::hash(QStringLiteral("pw")));
    setConfig(QStringLiteral("RecentID"), QStringLiteral("KIM"));
    setConfig(QStringLiteral("SavePWD"), QStringLiteral("1"));
    // Two stored values that do not read back: the password box stays empty and no message is
    // shown.
    for (const QString& bad : {QStringLiteral("$sb1$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"),
                               QStringLiteral("not base64!")}) {
        setConfig(QStringLiteral("passwd"), bad);
        openLogin();
        QCOMPARE(pass()->text(), QString());
        QCOMPARE(t().messages().count(), 0);
    }
}

void TestLogin::unprotectablePasswordIsNotRemembered()
{
    addUser(QStringLiteral("01"), QStringLiteral("KIM"), UserPassword::hash(QStringLiteral("pw")));
    setConfig(QStringLiteral("RecentID"), QStringLiteral("KIM"));
    // The key file cannot be made: a folder stands in its place.
    QVERIFY(QDir().mkpath(SecretStore(t().settings().folder()).keyFile()));

    openLogin();
    QTest::mouseClick(save(), Qt::LeftButton);
    login(QStringLiteral("KIM"), QStringLiteral("pw"));
    QVERIFY(m_login->loginOK());
    // The login still succeeds and the tick is kept, but no password is stored.
    QCOMPARE(config(QStringLiteral("SavePWD")), QStringLiteral("1"));
    QCOMPARE(config(QStringLiteral("passwd")), QString());
}

void TestLogin::unwritableSettingsAreReported()
{
    addUser(QStringLiteral("01"), QStringLiteral("KIM"), UserPassword::hash(QStringLiteral("pw")));
    // A folder at the settings file's path makes every save fail, each failure showing one
    // message.
    QVERIFY(QDir().mkpath(t().settings().filePath(QStringLiteral("Tessara"))));
    openLogin();
    QTest::mouseClick(save(), Qt::LeftButton);
    // One message for the tick's failed save.
    QCOMPARE(t().messages().count(), 1);
    login(QStringLiteral("KIM"), QStringLiteral("pw"));
    QVERIFY(m_login->loginOK());
    // The id and the password could not be remembered either.
    QCOMPARE(t().messages().count(), 3);
    for (const MessageRequest& box : t().messages().shown())
        QVERIFY(box.text.startsWith(QStringLiteral("설정을 저장하지 못했습니다.")));
}

void TestLogin::oddIdsDoNoHarm_data()
{
    QTest::addColumn<QString>("id");
    // Ids with an SQL quote, LIKE wildcards and an embedded NUL; none of them may match the ADMIN
    // row.
    QTest::newRow("quote") << "A' OR '1'='1";
    QTest::newRow("percent") << "%";
    QTest::newRow("underscore") << "_____";
    QTest::newRow("nul") << QStringLiteral("ADMIN") + QChar(0) + QStringLiteral("X");
}

void TestLogin::oddIdsDoNoHarm()
{
    QFETCH(QString, id);
    addUser(QStringLiteral("00"), QStringLiteral("ADMIN"), QString());
    QVERIFY(!CheckLogin(id, QString()));
    // For an id no row has, IsEmptyPassword returns true.
    QVERIFY(IsEmptyPassword(id));   // no such row

    setConfig(QStringLiteral("RecentID"), id);
    openLogin();
    QTest::keyClick(user(), Qt::Key_Return);
    QCOMPARE(t().messages().last().text, longFailure());
    // The table keeps its one row and ADMIN's empty password is unchanged.
    QCOMPARE(GetRecordCount(QStringLiteral("local_user")), 1L);
    QCOMPARE(storedPassword(QStringLiteral("00")), QString());
}

void TestLogin::unreadableUserTableCountsAsFailure()
{
    addUser(QStringLiteral("00"), QStringLiteral("ADMIN"), QString());
    openLogin();
    // The database is closed after the form is open, so the login's lookup fails.
    CloseDB();
    QTest::keyClick(user(), Qt::Key_Return);
    // A failed lookup counts as a try and does not log in.
    QCOMPARE(m_login->tryCount(), 1);
    QVERIFY(!m_login->loginOK());
    QVERIFY(m_login->isVisible());
    QVERIFY(t().messages().shown().first().text.startsWith(QStringLiteral("Error 91 (")));
    QVERIFY(t().messages().shown().first().text.endsWith(
        QStringLiteral(") in procedure DoLogin of Form FrmLogin")));
    QCOMPARE(m_mainOpened, 0);
}

void TestLogin::unknownIdTakesAsLongAsAWrongPassword()
{
    addUser(QStringLiteral("10"), QStringLiteral("KIM"), UserPassword::hash(QStringLiteral("pw")));
    // Times three checks of an id with a wrong password by the thread's processor time and keeps
    // the fastest, to cut noise; -1 if a check were accepted.
    auto fastest = [](const QString& id) {
        qint64 best = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 3; ++i) {
            ThreadCpuTimer t;
            t.start();
            if (CheckLogin(id, QStringLiteral("wrong")))
                return qint64(-1);
            best = std::min(best, t.nsecsElapsed());
        }
        return best;
    };
    const qint64 known = fastest(QStringLiteral("KIM"));
    const qint64 unknown = fastest(QStringLiteral("NOBODY"));
    QVERIFY(known > 0 && unknown > 0);
    // A hash check takes tens of milliseconds, a lookup of no row a few
    // microseconds: without a check of its own an unknown id is far faster.
    QVERIFY2(unknown * 3 > known, qPrintable(QStringLiteral("unknown %1 ns, known %2 ns")
                                                 .arg(unknown).arg(known)));
}

QTEST_MAIN(TestLogin)
#include "test_login.moc"
