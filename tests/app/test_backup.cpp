/*
 * Checks the backup feature at three levels: ExecBackUp and ExecBackUpAuto, the BackupDatabase
 * copy of the SQLite file, and the built Brisvel.EXE program. ExecBackUp's messages, program
 * starts and settings writes are read back from a fresh TestApp. init creates that TestApp for
 * each test and cleanup destroys it, so no message, start or gBackUpStarted flag carries over from
 * one test to the next. touchProgram must run before any test that expects the program to be
 * found. The copies are inspected with the SQLite C API and stat, so the checks do not go through
 * the code under test.
 */
#include "BackupDialog.h"
#include "support/ModalDialog.h"
#include "support/TestApp.h"

#include "app/backup/Backup.h"
#include "app/backup/DatabaseBackup.h"
#include "core/db/DataAccess.h"
#include "platform/Launcher.h"
#include "platform/widgets/PictureButton.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Resolved against the folder of the running test binary, so the built programs must sit under
// ../src/programs relative to it.
QString builtProgram(const QString& name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../src/programs/") + name;
}

// Opens read-only so that counting never creates or changes the copy. Returns -1 if the open, the
// prepare or the step fails, for example when the table is missing.
long countRows(const QString& file, const char* table)
{
    sqlite3* db = nullptr;
    long n = -1;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // The table name is pasted into the SQL, so callers pass only literal names.
        const QByteArray sql = QByteArray("SELECT count(*) FROM ") + table;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        // Finalizing a null statement does nothing, so this runs even when the prepare failed.
        sqlite3_finalize(st);
    }
    // Outside the if because sqlite3_open_v2 can hand back a handle even when it fails, and
    // closing a null handle does nothing.
    sqlite3_close(db);
    return n;
}

QStringList filesIn(const QString& folder)
{
    // Only plain files are listed, sorted by name, with no dot entries or subfolders; a missing
    // folder gives an empty list.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

struct stat statOf(const QString& path)
{
    // Zero-initialised, and the result of stat is not checked, so a failed stat reads as mode 0
    // and group 0.
    struct stat st {};
    stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// The mode as ls -l's octal digits.
QString modeOf(const QString& path)
{
    // Masking with 07777 drops the file-type bits but keeps setgid: a file at 0100660 gives "660",
    // and a setgid folder at 042770 gives "2770", which matches QString::number(02770, 8).
    return QString::number(statOf(path).st_mode & 07777, 8);
}

// The umask of a user whose new files everyone may read.
struct OpenUmask {
    // umask returns the previous mask, which the destructor puts back, so the 022 mask lasts only
    // as long as the object's scope.
    mode_t was = umask(022);
    ~OpenUmask() { umask(was); }
};

// A group this process may give its files besides its own, or -1.
gid_t secondGroup()
{
    // Root may chown to any group, so any gid other than its own will do.
    if (geteuid() == 0)
        return getegid() + 4242;
    // If there are more than 64 groups, getgroups returns -1, the loop does not run and -1 is
    // returned.
    gid_t groups[64];
    const int n = getgroups(64, groups);
    for (int i = 0; i < n; ++i)
        if (groups[i] != getegid())
            return groups[i];
    // Callers skip the shared-group cases on this value.
    return gid_t(-1);
}
}

class TestBackup : public QObject {
    Q_OBJECT

private slots:
    // m_folder is the database folder with a trailing separator, which is the form ExecBackUp is
    // given here.
    void init()
    {
        m_app = std::make_unique<TestApp>();
        m_folder = m_app->context().gDBPath + QDir::separator();
    }

    // Destroying the app here ends its recorded messages, starts and settings before the next
    // test's init.
    void cleanup() { m_app.reset(); }

    // Mode 1 yields the argument with a leading space. The launcher later receives "SERVERUP" on
    // its own, as questionAnsweredYesStartsOnce checks.
    void backUpArgument()
    {
        QCOMPARE(GetBackUpArg(0), QString());
        QCOMPARE(GetBackUpArg(1), QStringLiteral(" SERVERUP"));
    }

    // No touchProgram here, so the program file is absent: ExecBackUp reports the path it looked
    // for, starts nothing and leaves the flag clear.
    void missingProgram()
    {
        QVERIFY(!ExecBackUp(0, false, m_folder));
        const MessageRequest box = m_app->messages().last();
        QCOMPARE(box.text, QStringLiteral("데이터백업 프로그램을 찾을 수 없습니다.\r\n경로) ")
                               + m_app->path(QStringLiteral("Brisvel.EXE")));
        QCOMPARE(box.icon, MsgIcon::None);
        QCOMPARE(box.buttons, MsgButtons::Ok);
        QCOMPARE(box.title, QStringLiteral("Tessara"));
        QVERIFY(m_app->launcher().started.isEmpty());
        QVERIFY(!m_app->context().gBackUpStarted);
    }

    // Answering No leaves no trace: nothing is started, no DB경로 setting is written and the flag
    // stays clear.
    void questionAnsweredNo()
    {
        touchProgram();
        m_app->messages().queueAnswer(MsgNo);
        QVERIFY(!ExecBackUp(0, false, m_folder));
        const MessageRequest box = m_app->messages().last();
        QCOMPARE(box.title, QStringLiteral("데이터 백업(하드)"));
        QCOMPARE(box.text, QStringLiteral("안전한 백업을 위하여 현재 사용중인 Tessara 프로그램을 종료합니다.\r\n"
                                          "계속하시겠습니까?"));
        QCOMPARE(box.icon, MsgIcon::Question);
        QCOMPARE(box.buttons, MsgButtons::YesNo);
        // Index 0 of the Yes/No pair, so Enter confirms.
        QCOMPARE(box.defaultButton, 0);   // Yes
        QVERIFY(m_app->launcher().started.isEmpty());
        QVERIFY(!m_app->settings().contains(QStringLiteral("Backup"), QStringLiteral("DB경로"),
                                            QStringLiteral("경로")));
        QVERIFY(!m_app->context().gBackUpStarted);
    }

    // Mode 1 is the server backup. Yes starts the program once, stores the DBS folder with its
    // trailing separator for the program to read, and sets gBackUpStarted.
    void questionAnsweredYesStartsOnce()
    {
        touchProgram();
        m_app->messages().queueAnswer(MsgYes);
        QVERIFY(ExecBackUp(1, false, m_folder));
        QCOMPARE(m_app->messages().last().title, QStringLiteral("데이터 백업(서버)"));
        QCOMPARE(m_app->launcher().started.size(), 1);
        QCOMPARE(m_app->launcher().started[0].program, m_app->path(QStringLiteral("Brisvel.EXE")));
        QCOMPARE(m_app->launcher().started[0].arguments, QStringList{QStringLiteral("SERVERUP")});
        QCOMPARE(m_app->settings().value(QStringLiteral("Backup"), QStringLiteral("DB경로"),
                                         QStringLiteral("경로")),
                 m_app->path(QStringLiteral("DBS")) + QDir::separator());
        QVERIFY(m_app->context().gBackUpStarted);

        // At most one backup per run.
        QVERIFY(!ExecBackUp(0, false, m_folder));
        // With the flag set, the second call returns false before asking anything, so the message
        // count stays at 1.
        QCOMPARE(m_app->messages().count(), 1);
        QCOMPARE(m_app->launcher().started.size(), 1);
    }

    // true skips the question, so no message is shown. An empty folder means no DB경로 setting is
    // written, and mode 0 passes no arguments.
    void noQuestionAndNoFolder()
    {
        touchProgram();
        QVERIFY(ExecBackUp(0, true, QString()));
        QCOMPARE(m_app->messages().count(), 0);
        QCOMPARE(m_app->launcher().started[0].arguments, QStringList());
        QVERIFY(!m_app->settings().contains(QStringLiteral("Backup"), QStringLiteral("DB경로"),
                                            QStringLiteral("경로")));
    }

    // A directory at the settings file's path makes the save fail, and that failure must stop the
    // backup before the launch.
    void unwritablePathSettingStopsTheBackup()
    {
        touchProgram();
        // A folder in place of the settings file: no write can reach it.
        QVERIFY(QDir().mkpath(m_app->settings().filePath(QStringLiteral("Backup"))));
        QVERIFY(!ExecBackUp(0, true, m_folder));
        QCOMPARE(m_app->messages().count(), 1);
        QVERIFY(m_app->messages().last().text.startsWith(QStringLiteral("설정을 저장하지 못했습니다.")));
        QVERIFY(m_app->launcher().started.isEmpty());
        QVERIFY(!m_app->context().gBackUpStarted);
    }

    void startFailureIsReported()
    {
        touchProgram();
        // The launcher is told to fail, so the error is reported in this procedure/module form and
        // the flag is not set.
        m_app->launcher().succeed = false;
        QVERIFY(!ExecBackUp(0, true, m_folder));
        QCOMPARE(m_app->messages().last().text,
                 QStringLiteral("Error 75 (Path/File access error) in procedure ExecBackUp of Module mdlBackUp"));
        QVERIFY(!m_app->context().gBackUpStarted);
    }

    // Result() is already 3 before any button is pressed. The four buttons are 104 wide and sit
    // side by side at y 183.
    void dialogLayout()
    {
        frmMsgBackUp d;
        QCOMPARE(d.windowTitle(), QStringLiteral("데이터 백업"));
        QCOMPARE(d.Result(), 3);
        const QStringList captions{QStringLiteral("서버백업"), QStringLiteral("하드백업"),
                                   QStringLiteral("종 료"), QStringLiteral("취 소")};
        const int lefts[] = {4, 109, 214, 320};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(d.cmdResult(i)->caption(), captions[i]);
            QCOMPARE(d.cmdResult(i)->geometry(), QRect(lefts[i], 183, 104, 53));
            QCOMPARE(d.cmdResult(i)->backColor(), QColor(Qt::white));
        }
        // Enter chooses 하드백업, which the "enter" data row relies on.
        QVERIFY(d.cmdResult(1)->isDefault());
        QVERIFY(!(d.windowFlags() & Qt::WindowMinMaxButtonsHint));
    }

    // goesOn is what ExecBackUpAuto returns and started is whether the program was launched. 종 료
    // goes on without a backup; 취 소, Esc and the close box stop the exit.
    void exitDialogChoices_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("Enter: 하드백업") << "enter" << true << true << QStringList();
        QTest::newRow("click 서버백업") << "click0" << true << true << QStringList{"SERVERUP"};
        QTest::newRow("click 하드백업") << "click1" << true << true << QStringList();
        QTest::newRow("click 종 료") << "click2" << true << false << QStringList();
        QTest::newRow("click 취 소") << "click3" << false << false << QStringList();
        QTest::newRow("Esc") << "esc" << false << false << QStringList();
        QTest::newRow("close box") << "close" << false << false << QStringList();
    }

    // m_sawDialog is passed by reference to actOnModal and is checked to prove the dialog appeared
    // at all.
    void exitDialogChoices()
    {
        QFETCH(QString, action);
        QFETCH(bool, goesOn);
        QFETCH(bool, started);
        QFETCH(QStringList, arguments);
        touchProgram();
        actOnDialog([action](frmMsgBackUp* d) { answerBackupDialog(d, action); });
        QCOMPARE(ExecBackUpAuto(m_folder), goesOn);
        QVERIFY(m_sawDialog);
        // A choice made in the dialog starts or skips the backup without ExecBackUp's Yes/No
        // question.
        QCOMPARE(m_app->messages().count(), 0);   // no question from the dialog's choices
        QCOMPARE(m_app->launcher().started.size(), started ? 1 : 0);
        if (started)
            QCOMPARE(m_app->launcher().started[0].arguments, arguments);
        QCOMPARE(m_app->context().gBackUpStarted, started);
    }

    // The program file is missing, yet the exit still goes on after the not-found message, and no
    // backup counts as started.
    void exitDialogWithMissingProgramStillGoesOn()
    {
        actOnDialog([](frmMsgBackUp* d) { QTest::mouseClick(d->cmdResult(0), Qt::LeftButton); });
        QVERIFY(ExecBackUpAuto(m_folder));
        QVERIFY(m_app->messages().last().text.startsWith(
            QStringLiteral("데이터백업 프로그램을 찾을 수 없습니다.")));
        QVERIFY(!m_app->context().gBackUpStarted);
    }

    // With a backup already started, ExecBackUpAuto shows no dialog. processEvents lets any
    // pending dialog appear before m_sawDialog is checked.
    void exitAfterBackupAsksNothing()
    {
        m_app->context().gBackUpStarted = true;
        actOnDialog([](frmMsgBackUp* d) { d->reject(); });
        QVERIFY(ExecBackUpAuto(m_folder));
        QCoreApplication::processEvents();
        QVERIFY(!m_sawDialog);
    }

    // Copies a database that the app's own connection still holds open, and checks that the
    // connection keeps working afterwards.
    void copyIsConsistentWhileDatabaseIsOpen()
    {
        QVERIFY(m_app->openMainDb());
        // Codes are zero-padded to four digits, for example i = 7 gives '0007', so the one deleted
        // later is '0000'.
        for (int i = 0; i < 50; ++i)
            ExecSQL(QStringLiteral("INSERT INTO station (code, writer, stname) VALUES ('%1', '00', '정류장%1')")
                        .arg(i, 4, 10, QLatin1Char('0')));
        const QString target = m_app->path(QStringLiteral("DBS/Backup"));
        // A fixed time makes the file name predictable.
        const QDateTime now(QDate(2026, 12, 14), QTime(10, 0, 5));
        const BackupOutcome first = BackupDatabase(m_app->mainDbPath(), target, now);
        QVERIFY2(first.ok, qPrintable(first.error));
        QCOMPARE(first.file, QDir::toNativeSeparators(target + QStringLiteral("/dbMain_20261214_100005.db")));
        QCOMPARE(countRows(first.file, "station"), 50L);
        // The open connection goes on working after the copy.
        QCOMPARE(ExecSQL(QStringLiteral("DELETE FROM station WHERE code = '0000'")), 1L);

        // The same time a second time gives the _2 suffix instead of overwriting the first copy.
        // The copy has 49 rows because of the delete, and the folder now holds 2 files.
        const BackupOutcome second = BackupDatabase(m_app->mainDbPath(), target, now);
        QVERIFY(second.ok);
        QVERIFY(second.file.endsWith(QStringLiteral("dbMain_20261214_100005_2.db")));
        QCOMPARE(countRows(second.file, "station"), 49L);
        QCOMPARE(filesIn(target).size(), 2);
    }

    // shareGroup moves the folder and the database into a second group of this process. 02770 adds
    // setgid on the folder.
    void copyHasTheDatabasesAccess_data()
    {
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("shareGroup");
        QTest::newRow("owner and group") << 0660 << 0770 << false;
        QTest::newRow("owner only") << 0600 << 0700 << false;
        QTest::newRow("the share's group") << 0660 << 0770 << true;
        QTest::newRow("the share's group, kept by the folder") << 0660 << 02770 << true;
    }

    // The Backup folder must take the mode and group of DBS, and the copy must take those of the
    // database, even though the process umask alone would give everyone read access.
    void copyHasTheDatabasesAccess()
    {
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        QFETCH(bool, shareGroup);
        const QString database = m_app->mainDbPath();
        const QString folder = m_app->path(QStringLiteral("DBS"));
        QVERIFY(m_app->openMainDb());
        if (shareGroup) {
            const gid_t group = secondGroup();
            if (group == gid_t(-1))
                QSKIP("this user is a member of one group only");
            QCOMPARE(chown(QFile::encodeName(folder).constData(), uid_t(-1), group), 0);
            QCOMPARE(chown(QFile::encodeName(database).constData(), uid_t(-1), group), 0);
        }
        // Runs after chown, so these are the modes in place when the copy is made.
        QCOMPARE(chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
        QCOMPARE(chmod(QFile::encodeName(database).constData(), mode_t(fileMode)), 0);

        const QString target = m_app->path(QStringLiteral("DBS/Backup"));
        BackupOutcome out;
        {
            // Scoped to the braces so the previous umask is back before the checks and the next
            // test.
            OpenUmask open;
            out = BackupDatabase(database, target, QDateTime::currentDateTime());
        }
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(modeOf(out.file), QString::number(fileMode, 8));
        QCOMPARE(modeOf(target), QString::number(folderMode, 8));
        QCOMPARE(statOf(out.file).st_gid, statOf(database).st_gid);
        QCOMPARE(statOf(target).st_gid, statOf(folder).st_gid);
    }

    // A second connection holds an exclusive transaction with an uncommitted row. The copy must
    // then fail with an error and leave no file in the target folder.
    void lockedDatabaseLeavesNoFile()
    {
        QVERIFY(m_app->openMainDb());
        sqlite3* writer = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(m_app->mainDbPath()).constData(), &writer), SQLITE_OK);
        QCOMPARE(sqlite3_exec(writer, "BEGIN EXCLUSIVE; INSERT INTO station (code, writer, stname) "
                                      "VALUES ('9999', '00', 'x')",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        const QString target = m_app->path(QStringLiteral("out"));
        const BackupOutcome locked = BackupDatabase(m_app->mainDbPath(), target, QDateTime::currentDateTime(), 200);
        QVERIFY(!locked.ok);
        QVERIFY(!locked.error.isEmpty());
        QVERIFY(filesIn(target).isEmpty());

        QCOMPARE(sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(writer);
        // After COMMIT the copy succeeds and has the one committed row.
        const BackupOutcome after = BackupDatabase(m_app->mainDbPath(), target, QDateTime::currentDateTime(), 200);
        QVERIFY2(after.ok, qPrintable(after.error));
        QCOMPARE(countRows(after.file, "station"), 1L);
    }

    // A missing source must not be created by the attempt to open it, and the target folder must
    // not be made either.
    void missingDatabaseCreatesNothing()
    {
        const QString source = m_app->path(QStringLiteral("DBS/dbMain.db"));
        const BackupOutcome out = BackupDatabase(source, m_app->path(QStringLiteral("out")),
                                                 QDateTime::currentDateTime());
        QVERIFY(!out.ok);
        QVERIFY(out.error.startsWith(QStringLiteral("데이터베이스 파일을 찾을 수 없습니다.")));
        QVERIFY(!QFile::exists(source));
        QVERIFY(!QFile::exists(m_app->path(QStringLiteral("out"))));
    }

    // Runs the real program in both modes against this test's folders. Server mode writes into
    // DBS/Backup and the hard backup writes into Backup beside the program. Each run must leave
    // exactly one dbMain_ copy with one row, at mode 660 in a 770 folder.
    void backupProgramBothModes()
    {
        const QString built = builtProgram(QStringLiteral("Brisvel.EXE"));
        QVERIFY2(QFile::exists(built), qPrintable(built + QStringLiteral(" is not built")));
        const QString program = m_app->path(QStringLiteral("Brisvel.EXE"));
        QVERIFY(QFile::copy(built, program));
        QVERIFY(m_app->openMainDb());
        ExecSQL(QStringLiteral("INSERT INTO station (code, writer, stname) VALUES ('0001', '00', '가')"));

        // What ExecBackUp leaves for the program: the database folder.
        Settings programSettings(m_app->path(QStringLiteral("xdg/Tessara")));
        programSettings.save(QStringLiteral("Backup"), QStringLiteral("DB경로"), QStringLiteral("경로"),
                             m_app->path(QStringLiteral("DBS")) + QDir::separator());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The program reads its DB경로 setting from xdg/Tessara through this variable.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_app->path(QStringLiteral("xdg")));
        // offscreen lets the program run with no display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("BRISVEL_QUIET"), QStringLiteral("1"));
        // Both copies are the database's own: owner and group only, as the
        // database, under a umask that would let everyone read them.
        QVERIFY(QFile::setPermissions(m_app->path(QStringLiteral("DBS")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup));
        QCOMPARE(modeOf(m_app->mainDbPath()), QStringLiteral("660"));
        // The umask is inherited by both child processes and lasts to the end of the test.
        OpenUmask open;

        for (const bool server : {true, false}) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(program, server ? QStringList{QStringLiteral("SERVERUP")} : QStringList());
            // Waits up to 30 seconds for each run.
            QVERIFY(p.waitForFinished(30000));
            QCOMPARE(p.exitCode(), 0);
            const QString folder = server ? m_app->path(QStringLiteral("DBS/Backup"))
                                          : m_app->path(QStringLiteral("Backup"));
            const QStringList files = filesIn(folder);
            QCOMPARE(files.size(), 1);
            QVERIFY(files[0].startsWith(QStringLiteral("dbMain_")));
            QCOMPARE(countRows(folder + QLatin1Char('/') + files[0], "station"), 1L);
            QCOMPARE(modeOf(folder + QLatin1Char('/') + files[0]), QStringLiteral("660"));
            QCOMPARE(modeOf(folder), QStringLiteral("770"));
        }
    }

private:
    // ExecBackUp only checks that the file exists. The start goes through m_app's launcher, whose
    // calls are kept in started.
    void touchProgram()
    {
        QVERIFY(writeFile(m_app->path(QStringLiteral("Brisvel.EXE"))));
    }

    void actOnDialog(std::function<void(frmMsgBackUp*)> act)
    {
        actOnModal(this, m_sawDialog, std::move(act));
    }

    std::unique_ptr<TestApp> m_app;
    QString m_folder;
    bool m_sawDialog = false;
};

QTEST_MAIN(TestBackup)
#include "test_backup.moc"
