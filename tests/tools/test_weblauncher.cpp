/*
 * Tests GoHomePage and GoRemoteSupport. Each asks a Yes/No question and, on Yes, hands an address
 * to the platform launcher, which records it. Addresses come from built-in defaults or from the
 * Config section of settings. Only http and https addresses are opened, and a bare host is given
 * http; anything else is refused with a box. FailingDesktop and OpenerScript simulate a desktop
 * whose opener cannot start or exits with an error, to check the box that shows the address
 * instead.
 */
#include "support/OpenerScript.h"
#include "support/TestApp.h"

#include "platform/Launcher.h"
#include "tools/web/GoURL.h"

#include <QtTest>

#include <memory>

class TestWebLauncher : public QObject {
    Q_OBJECT
private slots:
    void init() { m_app = std::make_unique<TestApp>(); }
    void cleanup() { m_app.reset(); }

    void commands_data();
    void commands();
    void noOpensNothing();
    void eachYesOpensAgain();
    void aFailedLauncherGivesTheAddress_data();
    void aFailedLauncherGivesTheAddress();
    void addressesFromSettings_data();
    void addressesFromSettings();

private:
    // Both tests write the same key names the commands read, under the program's Config section.
    void setAddress(const QString& key, const QString& value)
    {
        m_app->settings().save(QStringLiteral("Tessara"), QStringLiteral("Config"), key, value);
    }

    std::unique_ptr<TestApp> m_app;
};

void TestWebLauncher::commands_data()
{
    QTest::addColumn<bool>("home");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("address");
    QTest::newRow("home page") << true
                               << "고객지원센터 홈페이지로 이동하시겠습니까?"
                               << "https://www.korvell.co.kr";
    QTest::newRow("remote support") << false
                                    << "원격지원서비스를 실행하시겠습니까?"
                                    << "https://help.korvell.co.kr/tessara";
}

void TestWebLauncher::commands()
{
    QFETCH(bool, home);
    QFETCH(QString, question);
    QFETCH(QString, address);
    m_app->messages().queueAnswer(MsgYes);

    // home picks which command runs; the other row checks the remote support question and address.
    home ? GoHomePage() : GoRemoteSupport();
    QCOMPARE(m_app->messages().count(), 1);
    const MessageRequest box = m_app->messages().last();
    QCOMPARE(box.text, question);
    QCOMPARE(box.icon, MsgIcon::Question);
    QCOMPARE(box.buttons, MsgButtons::YesNo);
    // Yes is the default button, so pressing Enter opens the page.
    QCOMPARE(defaultAnswer(box), int(MsgYes));
    QCOMPARE(box.title, QStringLiteral("Tessara"));
    QCOMPARE(m_app->launcher().opened, QStringList{address});
}

void TestWebLauncher::noOpensNothing()
{
    // One No for each command's question.
    m_app->messages().queueAnswer(MsgNo);
    m_app->messages().queueAnswer(MsgNo);
    GoHomePage();
    GoRemoteSupport();
    QCOMPARE(m_app->messages().count(), 2);
    QVERIFY(m_app->launcher().opened.isEmpty());
}

void TestWebLauncher::eachYesOpensAgain()
{
    GoHomePage();   // Enter on the question: Yes
    GoHomePage();
    // Each Yes opens the page again; nothing stops a repeat.
    QCOMPARE(m_app->launcher().opened.size(), 2);
}

void TestWebLauncher::aFailedLauncherGivesTheAddress_data()
{
    // The desktop's opener and how it ends; none: no opener could be started.
    QTest::addColumn<QString>("opener");
    // A null opener means no opener process could be started; "exit 3" means the opener ran and
    // failed.
    QTest::newRow("no opener started") << QString();
    QTest::newRow("no web browser") << "exit 3";
}

void TestWebLauncher::aFailedLauncherGivesTheAddress()
{
    // No browser could be started: the user is told where to go by hand.
    QFETCH(QString, opener);
    // Kept alive for the whole test so the desktop hook stays installed while the command runs.
    const FailingDesktop desktop(*m_app, opener);
    m_app->messages().queueAnswer(MsgYes);
    GoRemoteSupport();
    // When an opener script ran, it was handed the address before failing.
    if (const OpenerScript* script = desktop.script())
        QCOMPARE(script->handed(), QStringLiteral("https://help.korvell.co.kr/tessara"));
    // Two boxes: the question, then an Exclamation box giving the address to type by hand.
    QCOMPARE(m_app->messages().count(), 2);
    const MessageRequest box = m_app->messages().last();
    QCOMPARE(box.text, QStringLiteral("웹 브라우저를 열 수 없습니다.\r\n"
                                      "아래 주소를 브라우저에 직접 입력하십시오.\r\n\r\n"
                                      "https://help.korvell.co.kr/tessara"));
    QCOMPARE(box.icon, MsgIcon::Exclamation);
}

void TestWebLauncher::addressesFromSettings_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("opened");   // empty: refused
    QTest::newRow("https") << "https://support.example.kr/help?x=1" << "https://support.example.kr/help?x=1";
    QTest::newRow("http") << "http://support.example.kr" << "http://support.example.kr";
    QTest::newRow("bare host") << "support.example.kr" << "http://support.example.kr";
    // File URLs, local paths, script URLs, other schemes and an empty value are all refused.
    QTest::newRow("local file") << "file:///etc/passwd" << "";
    QTest::newRow("local path") << "/usr/bin/xterm" << "";
    QTest::newRow("script") << "javascript:alert(1)" << "";
    QTest::newRow("other scheme") << "smb://server/share" << "";
    QTest::newRow("empty") << "" << "";
}

void TestWebLauncher::addressesFromSettings()
{
    QFETCH(QString, setting);
    QFETCH(QString, opened);
    setAddress(QStringLiteral("HomePageURL"), setting);
    setAddress(QStringLiteral("RemoteSupportURL"), setting);

    GoHomePage();
    GoRemoteSupport();
    if (opened.isEmpty()) {
        QVERIFY(m_app->launcher().opened.isEmpty());
        // Each command asks and then refuses, 2 × 2 = 4 boxes; the last one quotes the rejected
        // setting.
        QCOMPARE(m_app->messages().count(), 4);   // question, then the refusal
        QCOMPARE(m_app->messages().last().text,
                 QStringLiteral("웹 주소가 올바르지 않습니다.\r\n") + setting);
    } else {
        // Both commands open the same normalised address, once each.
        QCOMPARE(m_app->launcher().opened, (QStringList{opened, opened}));
    }
}

QTEST_MAIN(TestWebLauncher)
#include "test_weblauncher.moc"
