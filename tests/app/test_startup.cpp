/*
 * Tests the program's startup path against a TestApp sandbox and a FakeMounter that records share
 * mounts instead of touching the network. The areas covered are the single-instance lock, how
 * setting text becomes a number, and how InitApp picks the database folder. Server mode (CSType 0)
 * uses the program's own DBS folder, while client mode (CSType 1) uses the saved folder and may
 * reconnect a network drive first. Further tests cover database passwords kept through
 * SecretStore, StartApp showing the login form, DestroyApp's release order and the login user
 * lookup. Each test starts from init() and must leave through cleanup(), which tears the app down
 * before the fake mounter goes.
 */
#include "support/TestApp.h"

#include "core/db/DataAccess.h"
#include "core/db/DatabaseCreator.h"
#include "app/login/FrmLogin.h"
#include "app/startup/Startup.h"
#include "app/startup/NetworkDrives.h"
#include "gridservices/print/cFpPreview.h"
#include "platform/PasswordHash.h"
#include "platform/SecretStore.h"
#include "platform/SingleInstance.h"
#include "platform/netdrive/DriveTable.h"
#include "platform/netdrive/Mounter.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QtTest>

namespace {
// The network share each client test saves as the network path setting and registers with the fake
// mounter. The mounted and unmounted lists are compared against this exact string.
const QString kNet = QStringLiteral("\\\\SERVER\\Tessara");
}

// QtTest runs each private slot as one test, with init() before it and cleanup() after it. Each
// slot ending in _data supplies the rows for the slot of the same name.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void singleInstancePerProgram();
    void settingNumbers_data();
    void settingNumbers();

    void serverOpensItsOwnFolder();
    void serverWithoutFolderEnds();
    void clientFolderSetting();
    void clientUnreachableWithoutNetworkSettings();
    void unwritableFolderSettingIsReported();
    void clientReconnectsOnItsLetter_data();
    void clientReconnectsOnItsLetter();
    void staleDriveIsReconnected();
    void failedReconnectionEnds();

    void databasePasswordFromProtectedSetting();
    void databasePasswordTypedInPlain_data();
    void databasePasswordTypedInPlain();
    void startAppShowsLoginOnlyWhenOpen();
    void destroyAppReleasesInOrder();
    void loginUserInfo();

private:
    // Dereferences m_app without a check, so it is only valid between init() and cleanup().
    TestApp& t() { return *m_app; }
    void createDb(const QString& file);
    void setSetting(const QString& section, const QString& key, const QString& value);
    QString setting(const QString& section, const QString& key);

    std::unique_ptr<TestApp> m_app;
    // Owned here; setMounter only gets a raw pointer, so this must outlive every use the app makes
    // of it.
    std::unique_ptr<FakeMounter> m_mounter;
};

void TestStartup::init()
{
    m_app = std::make_unique<TestApp>();
    m_mounter = std::make_unique<FakeMounter>();
    // From here on, drive connections made during InitApp go to the fake, which records them in
    // mounted, unmounted and passwords.
    setMounter(m_mounter.get());
}

void TestStartup::cleanup()
{
    // Runs first, while the mounter is still installed and the sandbox still exists, because a
    // test may end with the app still open. A second call releases nothing, as
    // destroyAppReleasesInOrder checks.
    DestroyApp();
    // Unhooked before the fake is destroyed, so no dangling mounter stays installed.
    setMounter(nullptr);
    m_mounter.reset();
    m_app.reset();
}

void TestStartup::createDb(const QString& file)
{
    DatabaseCreator::create(file, schemaDir() + QStringLiteral("/schema.sql"));
}

void TestStartup::setSetting(const QString& section, const QString& key, const QString& value)
{
    t().settings().save(QStringLiteral("Tessara"), section, key, value);
}

QString TestStartup::setting(const QString& section, const QString& key)
{
    return t().settings().value(QStringLiteral("Tessara"), section, key, QStringLiteral("<none>"));
}

void TestStartup::singleInstancePerProgram()
{
    QTemporaryDir locks;
    const QString program = t().path(QStringLiteral("Tessara"));
    // The program file has to exist, because the test links to it and expects the link to resolve
    // to the same program.
    QVERIFY(writeFile(program));
    auto first = std::make_unique<SingleInstance>(program, locks.path());
    QVERIFY(first->acquire());
    QVERIFY(first->acquire());   // asking again keeps the lock

    // A second holder for the same program is refused while the first still holds the lock.
    SingleInstance second(program, locks.path());
    QVERIFY(!second.acquire());
    // The same program reached by another name is the same program.
    QVERIFY(QFile::link(program, t().path(QStringLiteral("link"))));
    SingleInstance viaLink(t().path(QStringLiteral("link")), locks.path());
    QVERIFY(!viaLink.acquire());

    // A different program path gets a lock of its own.
    SingleInstance other(t().path(QStringLiteral("Other")), locks.path());
    QVERIFY(other.acquire());

    // Destroying the first holder releases its lock, so the waiting holder can now take it.
    first.reset();
    QVERIFY(second.acquire());
}

// Rows show that only a leading number is read and blanks around it are ignored. Text with no
// number, or empty text, gives 0. Fractions round half to even, so "0.4" gives 0 and "2.5" gives
// 2. Overflow clamps to the int maximum, 2147483647.
void TestStartup::settingNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("one") << "1" << 1;
    QTest::newRow("blanks") << "  2 " << 2;
    QTest::newRow("trailing text") << "1abc" << 1;
    QTest::newRow("garbage") << "server" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("sign") << "-1" << -1;
    QTest::newRow("fraction") << "0.4" << 0;
    QTest::newRow("half to even") << "2.5" << 2;
    QTest::newRow("huge") << "99999999999" << 2147483647;
}

void TestStartup::settingNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(settingNumber(text), number);
}

void TestStartup::serverOpensItsOwnFolder()
{
    createDb(t().mainDbPath());
    // "garbage" reads as 0, which means server. The saved Z:\DBS is then ignored, replaced by the
    // program folder's DBS and written back.
    setSetting(QStringLiteral("환경설정"), QStringLiteral("CSType"), QStringLiteral("garbage"));
    setSetting(QStringLiteral("Config"), QStringLiteral("DB경로"), QStringLiteral("Z:\\DBS"));

    QVERIFY(InitApp());
    QCOMPARE(app().gCSType, 0);
    const QString dbs = t().appFolder() + QStringLiteral("/DBS");
    QCOMPARE(app().gDBPath, dbs);
    QCOMPARE(setting(QStringLiteral("Config"), QStringLiteral("DB경로")), dbs);
    QCOMPARE(app().gDBFile, dbs + QStringLiteral("/dbMain.db"));
    QVERIFY(app().conn());
    QVERIFY(app().gUseColorTheme);
    QCOMPARE(app().gSpreadStyle, 1);
    auto* preview = qobject_cast<cFpPreview*>(app().gPreview);
    QVERIFY(preview);
    QCOMPARE(preview->appName(), QStringLiteral("Tessara"));
    QCOMPARE(t().messages().count(), 0);
    // A server never mounts anything.
    QVERIFY(m_mounter->mounted.isEmpty());
}

void TestStartup::serverWithoutFolderEnds()
{
    // Without the DBS folder InitApp fails with one information box naming the folder. The folder
    // setting is still written.
    QVERIFY(QDir(t().path(QStringLiteral("DBS"))).removeRecursively());
    QVERIFY(!InitApp());
    const QString dbs = t().appFolder() + QStringLiteral("/DBS");
    QCOMPARE(t().messages().count(), 1);
    QCOMPARE(t().messages().last().text,
             QStringLiteral("데이터베이스 파일을 찾을수 없습니다.\r\n") + dbs);
    QCOMPARE(t().messages().last().icon, MsgIcon::Information);
    QCOMPARE(t().messages().last().title, QStringLiteral("Tessara"));
    QCOMPARE(setting(QStringLiteral("Config"), QStringLiteral("DB경로")), dbs);
    QVERIFY(!app().conn());

    // A file where the folder should be is no folder either.
    QVERIFY(writeFile(dbs));
    QVERIFY(!InitApp());
    QCOMPARE(t().messages().count(), 2);
}

void TestStartup::clientFolderSetting()
{
    createDb(t().mainDbPath());
    const QString dbs = t().appFolder() + QStringLiteral("/DBS");
    setSetting(QStringLiteral("환경설정"), QStringLiteral("CSType"), QStringLiteral("1"));

    // No key: the default folder, not saved.
    QVERIFY(InitApp());
    QCOMPARE(app().gCSType, 1);
    QCOMPARE(app().gDBPath, dbs);
    QCOMPARE(setting(QStringLiteral("Config"), QStringLiteral("DB경로")), QStringLiteral("<none>"));
    DestroyApp();

    // An empty key: the default folder, saved.
    setSetting(QStringLiteral("Config"), QStringLiteral("DB경로"), QString());
    QVERIFY(InitApp());
    QCOMPARE(setting(QStringLiteral("Config"), QStringLiteral("DB경로")), dbs);
    DestroyApp();

    // A saved folder elsewhere.
    const QString elsewhere = t().path(QStringLiteral("elsewhere"));
    // The database file must exist in the other folder for the open to succeed.
    createDb(elsewhere + QStringLiteral("/dbMain.db"));
    setSetting(QStringLiteral("Config"), QStringLiteral("DB경로"), elsewhere);
    QVERIFY(InitApp());
    QCOMPARE(app().gDBFile, elsewhere + QStringLiteral("/dbMain.db"));
    QCOMPARE(t().messages().count(), 0);
}

void TestStartup::clientUnreachableWithoutNetworkSettings()
{
    setSetting(QStringLiteral("환경설정"), QStringLiteral("CSType"), QStringLiteral("1"));
    setSetting(QStringLiteral("Config"), QStringLiteral("DB경로"), QStringLiteral("Y:\\Data\\DBS"));
    setSetting(QStringLiteral("환경설정"), QStringLiteral("네트웍경로"), kNet);
    // The share is reachable, but no saved drive letter is set, so no reconnection is tried and
    // the open of Y:\Data\DBS fails.
    m_mounter->addShare(kNet, t().path(QStringLiteral("share")));

    // The saved drive is missing: no reconnection, the open fails.
    QVERIFY(!InitApp());
    QVERIFY(m_mounter->mounted.isEmpty());
    QCOMPARE(t().messages().count(), 1);
    QVERIFY(t().messages().last().text.startsWith(QStringLiteral("DB 연결 실패")));
    QVERIFY(!app().conn());
}

void TestStartup::unwritableFolderSettingIsReported()
{
    QVERIFY(QDir().mkpath(t().settings().filePath(QStringLiteral("Tessara"))));
    // A directory sits where the settings file belongs, so saving fails. gDBPath is still set, but
    // the call returns false, shows an exclamation box and leaves the key absent.
    QVERIFY(!SetDBPath(QStringLiteral("/srv/DBS")));
    QCOMPARE(app().gDBPath, QStringLiteral("/srv/DBS"));
    QCOMPARE(t().messages().count(), 1);
    QCOMPARE(t().messages().last().icon, MsgIcon::Exclamation);
    QVERIFY(t().messages().last().text.startsWith(QStringLiteral("설정을 저장하지 못했습니다.\r\n")));
    QVERIFY(!t().settings().contains(QStringLiteral("Tessara"), QStringLiteral("Config"),
                                     QStringLiteral("DB경로")));
}

void TestStartup::clientReconnectsOnItsLetter_data()
{
    QTest::addColumn<QString>("savedDrive");
    QTest::addColumn<QString>("dbPath");
    QTest::addColumn<QString>("driveAfter");
    // Saved drive Z: differs from the letter Y: of the DB path, so the path becomes Y:/DBS and the
    // drive setting Y:. With Y: saved, Y:\Data\DBS is kept. A saved "y:" behaves like a different
    // letter and gives Y:/DBS.
    QTest::newRow("letter differs from saved drive") << "Z:" << "Y:/DBS" << "Y:";
    QTest::newRow("letter is the saved drive") << "Y:" << "Y:\\Data\\DBS" << "Y:";
    QTest::newRow("saved drive differs in case only") << "y:" << "Y:/DBS" << "Y:";
}

void TestStartup::clientReconnectsOnItsLetter()
{
    QFETCH(QString, savedDrive);
    QFETCH(QString, dbPath);
    QFETCH(QString, driveAfter);

    const QString share = t().path(QStringLiteral("share"));
    // Both database files exist, so whichever path a row expects can be opened.
    createDb(share + QStringLiteral("/DBS/dbMain.db"));
    createDb(share + QStringLiteral("/Data/DBS/dbMain.db"));
    m_mounter->addShare(kNet, share);
    setSetting(QStringLiteral("환경설정"), QStringLiteral("CSType"), QStringLiteral("1"));
    setSetting(QStringLiteral("Config"), QStringLiteral("DB경로"), QStringLiteral("Y:\\Data\\DBS"));
    setSetting(QStringLiteral("환경설정"), QStringLiteral("네트웍경로"), kNet);
    setSetting(QStringLiteral("환경설정"), QStringLiteral("네트웍드라이브"), savedDrive);

    QVERIFY(InitApp());
    QCOMPARE(m_mounter->mounted, QStringList{kNet});
    // Exactly one mount of kNet, with an empty password.
    QCOMPARE(m_mounter->passwords, QStringList{QString()});
    // The drive table records the share's local folder under Y:.
    QCOMPARE(DriveTable(t().settings().folder()).find(QStringLiteral("Y:"))->localFolder, share);
    QCOMPARE(app().gDBPath, dbPath);
    QCOMPARE(setting(QStringLiteral("Config"), QStringLiteral("DB경로")), dbPath);
    QCOMPARE(setting(QStringLiteral("환경설정"), QStringLiteral("네트웍드라이브")), driveAfter);
    QCOMPARE(app().gDBFile, dbPath + QStringLiteral("/dbMain.db"));
    // The connection holds a local file while gDBFile keeps the drive-letter path. LocalPath maps
    // one onto the other, and the canonical forms must match.
    QCOMPARE(QFileInfo(app().conn()->file()).canonicalFilePath(),
             QFileInfo(LocalPath(app().gDBFile)).canonicalFilePath());
    QCOMPARE(t().messages().count(), 0);
}

void TestStartup::staleDriveIsReconnected()
{
    // Y: is still in the table but its mount is gone: it is cancelled and
    // connected afresh.
    const QString share = t().path(QStringLiteral("share"));
    createDb(share + QStringLiteral("/DBS/dbMain.db"));
    m_mounter->addShare(kNet, share);
    // Y: is preset in the drive table, pointing at a folder that does not exist.
    DriveTable(t().settings().folder()).add({QStringLiteral("Y:"), kNet, t().path(QStringLiteral("gone"))});
    setSetting(QStringLiteral("환경설정"), QStringLiteral("CSType"), QStringLiteral("1"));
    setSetting(QStringLiteral("Config"), QStringLiteral("DB경로"), QStringLiteral("Y:\\DBS"));
    setSetting(QStringLiteral("환경설정"), QStringLiteral("네트웍경로"), kNet);
    setSetting(QStringLiteral("환경설정"), QStringLiteral("네트웍드라이브"), QStringLiteral("Y:"));

    QVERIFY(InitApp());
    // Expects one unmount of kNet followed by one fresh mount.
    QCOMPARE(m_mounter->unmounted, QStringList{kNet});
    QCOMPARE(m_mounter->mounted, QStringList{kNet});
    QCOMPARE(app().gDBPath, QStringLiteral("Y:\\DBS"));
    QVERIFY(app().conn());
}

void TestStartup::failedReconnectionEnds()
{
    // No share is registered with the fake, so mounting Z:'s share fails.
    setSetting(QStringLiteral("환경설정"), QStringLiteral("CSType"), QStringLiteral("1"));
    setSetting(QStringLiteral("Config"), QStringLiteral("DB경로"), QStringLiteral("Y:\\Data\\DBS"));
    setSetting(QStringLiteral("환경설정"), QStringLiteral("네트웍경로"), kNet);
    setSetting(QStringLiteral("환경설정"), QStringLiteral("네트웍드라이브"), QStringLiteral("Z:"));

    QVERIFY(!InitApp());
    const auto& shown = t().messages().shown();
    // Two boxes: the drive failure with no icon, then an information box whose lines the checks
    // below pin, including its empty lines.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text, QStringLiteral("Y:드라이브 연결이 실패되었습니다."));
    QCOMPARE(shown[0].icon, MsgIcon::None);
    QCOMPARE(shown[1].icon, MsgIcon::Information);
    QCOMPARE(shown[1].title, QStringLiteral("Tessara"));
    const QStringList lines = shown[1].text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 22);
    QCOMPARE(lines[0], QStringLiteral("서버 컴퓨터를 찾을 수 없습니다."));
    QCOMPARE(lines[2], QString());
    QCOMPARE(lines[6], QStringLiteral("   서버컴퓨터는 항상 제일 먼저 켜야 하며,"));
    QCOMPARE(lines[17], QStringLiteral("   네트워크 공사를 한 업체에 문의하셔서 장애를 복구하시면 됩니다."));
    QCOMPARE(lines[18] + lines[19], QString());
    // The last line names the program folder.
    QCOMPARE(lines[21], QStringLiteral("[") + t().appFolder()
                            + QStringLiteral("]폴더안의 [Ostrivan.exe]를 실행하시면 됩니다."));
    // Nothing was changed.
    QCOMPARE(setting(QStringLiteral("Config"), QStringLiteral("DB경로")), QStringLiteral("Y:\\Data\\DBS"));
    QCOMPARE(setting(QStringLiteral("환경설정"), QStringLiteral("네트웍드라이브")), QStringLiteral("Z:"));
    QVERIFY(!app().conn());
}

void TestStartup::databasePasswordFromProtectedSetting()
{
    createDb(t().mainDbPath());
    {
        // The inner block ends c before InitApp opens the same file.
        auto c = Connection::open(t().mainDbPath());
        // Stores the hash of the password that the database will accept.
        c->exec(QStringLiteral("UPDATE dbinfo SET pwdhash = ?"), {PasswordHash::hash(QStringLiteral("s3cret"))});
    }
    Settings& s = t().settings();
    SecretStore store(s.folder());
    // A wrong password is refused like a wrong Jet password.
    QVERIFY(saveSecretSetting(s, store, QStringLiteral("Tessara"), QStringLiteral("Config"),
                              QStringLiteral("DB암호"), QStringLiteral("wrong")));
    QVERIFY(!InitApp());
    QVERIFY(t().messages().last().text.startsWith(QStringLiteral("DB 연결 실패")));
    QVERIFY(!t().messages().last().text.contains(QStringLiteral("wrong")));

    QVERIFY(saveSecretSetting(s, store, QStringLiteral("Tessara"), QStringLiteral("Config"),
                              QStringLiteral("DB암호"), QStringLiteral("s3cret")));
    // The stored setting must not contain the password in plain.
    QVERIFY(!setting(QStringLiteral("Config"), QStringLiteral("DB암호")).contains(QStringLiteral("s3cret")));
    // Cleared so that the zero count checks only the second run.
    t().messages().clear();
    QVERIFY(InitApp());
    QCOMPARE(t().messages().count(), 0);
    DestroyApp();

}

void TestStartup::databasePasswordTypedInPlain_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("protectable");
    // A plain password that happens to read as Base64 must still be taken as plain and protected.
    QTest::newRow("reads as Base64") << QStringLiteral("czNjcmV0") << true;
    QTest::newRow("Hangul and signs") << QStringLiteral("비밀!번호#1") << true;
    QTest::newRow("blank inside") << QStringLiteral("two words") << true;
    QTest::newRow("no key file can be made") << QStringLiteral("czNjcmV0") << false;
}

void TestStartup::databasePasswordTypedInPlain()
{
    // The administrator writes the password into the setting as it is; the
    // program keeps it protected from the first start on.
    QFETCH(QString, password);
    QFETCH(bool, protectable);
    // A directory at the key file's path means no key file can be made, so the password cannot be
    // protected.
    if (!protectable)   // a folder stands where the key file would go
        QVERIFY(QDir().mkpath(SecretStore(t().settings().folder()).keyFile()));
    createDb(t().mainDbPath());
    {
        auto c = Connection::open(t().mainDbPath());
        c->exec(QStringLiteral("UPDATE dbinfo SET pwdhash = ?"), {PasswordHash::hash(password)});
    }
    setSetting(QStringLiteral("Config"), QStringLiteral("DB암호"), password);
    QVERIFY(InitApp());
    QCOMPARE(t().messages().count(), 0);
    const QString stored = setting(QStringLiteral("Config"), QStringLiteral("DB암호"));
    if (protectable) {
        QVERIFY(SecretStore::isProtected(stored));
        QVERIFY(!stored.contains(password));
    } else {
        // Unprotectable, so it stays as written instead of being dropped.
        QCOMPARE(stored, password);   // kept as written, never lost
    }
    DestroyApp();
    // A second start reads the stored value back, protected or plain, and must open again.
    QVERIFY(InitApp());
    QCOMPARE(t().messages().count(), 0);
}

void TestStartup::startAppShowsLoginOnlyWhenOpen()
{
    QVERIFY(QDir(t().path(QStringLiteral("DBS"))).removeRecursively());
    // With no DBS folder StartApp fails and no login form appears among the top-level widgets.
    QVERIFY(!StartApp());
    QVERIFY(!QApplication::topLevelWidgets().contains(nullptr));
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<FrmLogin*>(w));

    createDb(t().mainDbPath());
    t().messages().clear();
    // gDBFile keeps the value the failed run derived.
    QCOMPARE(app().gDBFile, t().appFolder() + QStringLiteral("/DBS/dbMain.db"));
    QVERIFY(StartApp());
    FrmLogin* login = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<FrmLogin*>(w); f && f->isVisible())
            login = f;
    }
    QVERIFY(login);
    // The login form is not modal, so StartApp returns while it is shown.
    QVERIFY(!login->isModal());
    QPointer<FrmLogin> guard(login);
    // Closing it ends the program: the connection and preview are gone at once. The form itself is
    // only deleted later, so QTRY_VERIFY spins the event loop until the guard clears.
    login->close();   // the close box: the program ends
    QVERIFY(!app().conn());
    QVERIFY(!app().gPreview);
    QTRY_VERIFY(guard.isNull());
}

void TestStartup::destroyAppReleasesInOrder()
{
    createDb(t().mainDbPath());
    QVERIFY(InitApp());
    QPointer<QObject> preview = app().gPreview;
    // Starts true, so the check below only passes if the slot ran and saw no connection.
    bool connAtRelease = true;
    // Samples the connection at the moment the preview is destroyed, proving the connection was
    // closed first.
    connect(preview.data(), &QObject::destroyed, this, [&] { connAtRelease = app().conn() != nullptr; });
    DestroyApp();
    QVERIFY(preview.isNull());
    QVERIFY(!connAtRelease);   // the connection was closed first
    QVERIFY(!app().gPreview);
    DestroyApp();   // again: nothing left to release
    QCOMPARE(t().messages().count(), 0);
}

void TestStartup::loginUserInfo()
{
    QVERIFY(t().openMainDb());
    // The doubled quote stores O'NEIL. 'kim' and 'KIM' differ only in case.
    ExecSQL(QStringLiteral("INSERT INTO local_user (code, loginid, name) VALUES "
                           "('01', 'O''NEIL', '오닐'), ('02', 'kim', '김'), ('03', 'KIM', '김대리')"));
    // The lowercase o'neil is expected to find O'NEIL, so the lookup ignores case and handles the
    // quote.
    app().gLoginID = QStringLiteral("o'neil");
    GetLoginUserInfo();
    QCOMPARE(app().gUserCode, QStringLiteral("01"));
    QCOMPARE(app().gUserName, QStringLiteral("오닐"));

    // The row whose password was accepted decides among ids that differ in case.
    app().gLoginID = QStringLiteral("KIM");
    // The accepted row's code picks between ids that differ only in case.
    GetLoginUserInfo(QStringLiteral("03"));
    QCOMPARE(app().gUserCode, QStringLiteral("03"));
    QCOMPARE(app().gUserName, QStringLiteral("김대리"));

    // No row: both keep their values.
    app().gLoginID = QStringLiteral("NOBODY' OR '1'='1");
    GetLoginUserInfo();
    QCOMPARE(app().gUserCode, QStringLiteral("03"));
    QCOMPARE(t().messages().count(), 0);

    // No connection: the data layer's box, and nothing changes.
    CloseDB();
    GetLoginUserInfo();
    QCOMPARE(app().gUserCode, QStringLiteral("03"));
    QVERIFY(t().messages().count() >= 1);
}

// QTEST_MAIN builds the QApplication and runs the slots. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
