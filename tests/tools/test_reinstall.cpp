/*
 * Tests ReInstLauncher, which checks for the reinstaller's companion files in the program folder
 * and asks for confirmation. On Yes it copies those files into a staging folder, writes the
 * reinstaller's settings section and starts the staged reinstaller; the file also tests the update
 * menu command. Each test gets a fresh TestApp. run() wires a launcher to its folder, its settings
 * and its recording process launcher, and counts pause callbacks. Failures are seeded by putting a
 * file or folder where the launcher must write, or by making the fake launcher refuse to start.
 */
#include "support/TestApp.h"

#include "core/forms/ShellCommands.h"
#include "app/mainwindow/frmMain.h"
#include "tools/ToolCommands.h"
#include "tools/reinstall/ReInstall.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

namespace {
// Shown when the reinstaller is absent; shared by the missing-file rows and the menu command test.
const QString kMissingReInstaller = QStringLiteral("재설치관리자(Calvetor.exe)를 찾을 수 없습니다.");
}

class TestReInstall : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void missingFile_data();
    void missingFile();
    void declinedQuestionStagesNothing();
    void stagesWritesAndStarts();
    void earlierStagingIsReplaced();
    void failedStep_data();
    void failedStep();
    void updateCommandWithoutReinstaller();

private:
    // Staging folder under the app's data folder; the copied companions and the started program
    // live here.
    QString staging() const { return m_app->path(QStringLiteral("data/Korvell")); }
    void writeCompanions(const QStringList& files, const QByteArray& content = "new");
    bool run();
    QString calvetor(const QString& key) const;

    std::unique_ptr<TestApp> m_app;
    // Number of pause callbacks seen in the current test; reset in init.
    int m_pauses = 0;
};

void TestReInstall::init()
{
    m_app = std::make_unique<TestApp>();
    m_pauses = 0;
}

void TestReInstall::cleanup()
{
    // Clears registered commands so the menu test's registration does not carry into the next
    // test.
    RegisterMaintenanceCommands({});
    m_app.reset();
}

void TestReInstall::writeCompanions(const QStringList& files, const QByteArray& content)
{
    // Each file holds "new <name>" by default, so a staged copy can be matched to its source byte
    // for byte.
    for (const QString& f : files)
        QVERIFY(writeFile(m_app->path(f), content + ' ' + f.toUtf8()));
}

bool TestReInstall::run()
{
    ReInstLauncher launcher({m_app->appFolder(), staging()}, m_app->settings(), m_app->launcher());
    launcher.setPause([this] { ++m_pauses; });
    // "DBS" and the download file name come back as DBFoldName and FileURL in the reinstaller's
    // settings.
    return launcher.run(QStringLiteral("DBS"), QStringLiteral("velmora_tessara.exe"));
}

QString TestReInstall::calvetor(const QString& key) const
{
    return m_app->settings().value(QStringLiteral("Calvetor"), QStringLiteral("Config"), key,
                                   QStringLiteral("<none>"));
}

void TestReInstall::missingFile_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("message");
    // The rows show the check order: reinstaller first, then downloader, then library. Only the
    // first missing one is named.
    QTest::newRow("none") << QStringList{} << kMissingReInstaller;
    QTest::newRow("reinstaller")
        << QStringList{"Fennrik.exe", "libmySQL.dll"} << kMissingReInstaller;
    QTest::newRow("downloader") << QStringList{"Calvetor.exe", "libmySQL.dll"}
                                << QStringLiteral("자동 다운로드(Fennrik.exe)를 찾을 수 없습니다.");
    QTest::newRow("library only") << QStringList{"Calvetor.exe", "Fennrik.exe"}
                                  << QStringLiteral("DB라이브러리(libmySQL.dll)를 찾을 수 없습니다.");
}

void TestReInstall::missingFile()
{
    QFETCH(QStringList, present);
    QFETCH(QString, message);
    writeCompanions(present);
    // A folder of that name is no file.
    QDir().mkpath(m_app->path(QStringLiteral("libmySQL.dll")));

    // Any missing file gives one Ok box with no icon, and nothing is staged, written or started.
    QVERIFY(!run());
    QCOMPARE(m_app->messages().count(), 1);
    const MessageRequest box = m_app->messages().last();
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, MsgIcon::None);
    QCOMPARE(box.buttons, MsgButtons::Ok);
    QCOMPARE(box.title, QStringLiteral("Tessara"));
    QVERIFY(!QFileInfo::exists(staging()));
    QCOMPARE(calvetor(QStringLiteral("FileURL")), QStringLiteral("<none>"));
    QVERIFY(m_app->launcher().started.isEmpty());
}

void TestReInstall::declinedQuestionStagesNothing()
{
    writeCompanions(ReInstLauncher::requiredFiles());
    // The recorded box answers No; line with defaultAnswer shows No is also the question's
    // default.
    m_app->messages().queueAnswer(MsgNo);

    QVERIFY(!run());
    const MessageRequest box = m_app->messages().last();
    // The question names the app folder whose files would be deleted, the database excepted.
    QCOMPARE(box.text, QStringLiteral("정말 재설치 하시겠습니까?\r\n[") + m_app->appFolder()
                           + QStringLiteral("]경로내 모든 파일 삭제됨(DB제외)\r\n\r\n※ 개발자는 소스삭제 주의요함"));
    QCOMPARE(box.icon, MsgIcon::Question);
    QCOMPARE(box.buttons, MsgButtons::YesNo);
    QCOMPARE(defaultAnswer(box), int(MsgNo));
    QVERIFY(!QFileInfo::exists(staging()));
    QCOMPARE(calvetor(QStringLiteral("DestAppPath")), QStringLiteral("<none>"));
    QVERIFY(m_app->launcher().started.isEmpty());
}

void TestReInstall::stagesWritesAndStarts()
{
    writeCompanions(ReInstLauncher::requiredFiles());
    m_app->messages().queueAnswer(MsgYes);

    QVERIFY(run());
    // On success the confirmation is the only box.
    QCOMPARE(m_app->messages().count(), 1);   // the question alone
    for (const QString& f : ReInstLauncher::requiredFiles()) {
        QFile copy(staging() + QLatin1Char('/') + f);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), "new " + f.toUtf8());
    }
    QCOMPARE(calvetor(QStringLiteral("FileURL")), QStringLiteral("velmora_tessara.exe"));
    QCOMPARE(calvetor(QStringLiteral("DestAppPath")), m_app->appFolder());
    QCOMPARE(calvetor(QStringLiteral("DBFoldName")), QStringLiteral("DBS"));
    // The pause callback runs exactly once during a successful run.
    QCOMPARE(m_pauses, 1);
    QCOMPARE(m_app->launcher().started.size(), 1);
    // The reinstaller is started from its staged copy with no arguments.
    QCOMPARE(m_app->launcher().started[0].program, staging() + QStringLiteral("/Calvetor.exe"));
    QCOMPARE(m_app->launcher().started[0].arguments, QStringList());
}

void TestReInstall::earlierStagingIsReplaced()
{
    // Old copies in the staging folder are overwritten, and an unrelated file there survives, so
    // staging is not wiped first.
    for (const QString& f : ReInstLauncher::requiredFiles())
        QVERIFY(writeFile(staging() + QLatin1Char('/') + f, "old"));
    QVERIFY(writeFile(staging() + QStringLiteral("/keep.txt"), "other"));
    writeCompanions(ReInstLauncher::requiredFiles());
    m_app->messages().queueAnswer(MsgYes);

    QVERIFY(run());
    for (const QString& f : ReInstLauncher::requiredFiles()) {
        QFile copy(staging() + QLatin1Char('/') + f);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), "new " + f.toUtf8());
    }
    QVERIFY(QFileInfo::exists(staging() + QStringLiteral("/keep.txt")));
}

void TestReInstall::failedStep_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("description");
    // Each failing step has its own error number and description prefix. failedStep also checks
    // the trailing procedure and module suffix.
    QTest::newRow("staging folder") << "folder" << "Error 76 (폴더를 만들 수 없습니다: ";
    QTest::newRow("copy") << "copy" << "Error 70 (파일을 복사할 수 없습니다: ";
    QTest::newRow("setting") << "setting" << "Error 75 (설정을 저장할 수 없습니다: ";
    QTest::newRow("start") << "start" << "Error 53 (재설치관리자를 실행할 수 없습니다: ";
}

void TestReInstall::failedStep()
{
    // Each failure leaves the program open: the launcher says so and the
    // reinstaller is not (or not really) started.
    QFETCH(QString, step);
    QFETCH(QString, description);
    writeCompanions(ReInstLauncher::requiredFiles());
    // A plain file at the staging path blocks folder creation.
    if (step == QLatin1String("folder"))
        QVERIFY(writeFile(staging(), "a file where the folder belongs"));
    else if (step == QLatin1String("copy"))   // a copy that cannot be replaced
        QVERIFY(QDir().mkpath(staging() + QStringLiteral("/Fennrik.exe/busy")));
    else if (step == QLatin1String("setting"))   // an unwritable settings file
        QVERIFY(QDir().mkpath(m_app->settings().filePath(QStringLiteral("Calvetor"))));
    else
        m_app->launcher().succeed = false;
    m_app->messages().queueAnswer(MsgYes);

    QVERIFY(!run());
    // Two boxes: the confirmation, then the error.
    QCOMPARE(m_app->messages().count(), 2);
    const QString text = m_app->messages().last().text;
    QVERIFY2(text.startsWith(description), qPrintable(text));
    QVERIFY(text.endsWith(QStringLiteral(") in procedure GoReInst of Module modReInst")));
    // A failed start still records the attempt, so only the other steps expect no started process.
    if (step != QLatin1String("start"))
        QVERIFY(m_app->launcher().started.isEmpty());
}

void TestReInstall::updateCommandWithoutReinstaller()
{
    // The reinstaller is not part of the program: the update command says so
    // and the program stays open.
    QVERIFY(m_app->openMainDb());
    // Registers the tool commands so the menu actions exist and are enabled.
    RegisterToolCommands();
    auto* window = new frmMain;
    window->show();
    QAction* update = window->action(QStringLiteral("mnuReInstall"));
    QVERIFY(update->isEnabled());
    QVERIFY(window->action(QStringLiteral("mnuHomePage"))->isEnabled());
    QVERIFY(window->action(QStringLiteral("mnuSupport"))->isEnabled());

    // The fresh app folder has no reinstaller, so the command shows the missing-file box and the
    // window stays open with backups not skipped.
    update->trigger();
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, kMissingReInstaller);
    QVERIFY(window->isVisible());
    QVERIFY(!window->skipBackup());
    delete window;
}

QTEST_MAIN(TestReInstall)
#include "test_reinstall.moc"
