/*
 * Tests the network drive parts. DriveTable keeps each drive letter with its share and local
 * folder in the settings folder. Helper functions turn share names into smb addresses.
 * NetDriveConnector maps and drops letters through a Mounter and reports failures through a
 * message service, and GioMounter runs the gio program. init gives each test a fresh temporary
 * folder, a table, a FakeMounter that knows two shares mounted on temporary folders, a message
 * service that records each box, and a connector over all of them. The connector holds the other
 * three, so cleanup destroys it first.
 */
#include "platform/MessageService.h"
#include "platform/netdrive/DriveTable.h"
#include "platform/netdrive/Mounter.h"
#include "platform/netdrive/NetDriveConnector.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// The title that every failure box must carry.
const QString kTitle = QStringLiteral("Tessara");
// Both shares are registered with the FakeMounter in init, while a share it does not know fails to
// mount, as refusedShareShowsOneBox shows.
const QString kShareA = QStringLiteral("\\\\SERVER\\Tessara");
const QString kShareB = QStringLiteral("\\\\OTHER\\Data");
}

class TestNetDrive : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void letterOf_data();
    void letterOf();
    void pathsResolveThroughTheTable();
    void shareAddresses_data();
    void shareAddresses();

    void wholeFolderPathUsesItsLetter();
    void freeLetterFromH();
    void noFreeLetter();
    void takenLetterNeedsRetry();
    void refusedShareShowsOneBox();
    void cancelForgetsAndUnmounts();

    void gioRunsWithArgumentLists();

private:
    // Creates the folder under the temporary folder, with any missing parents, and returns its
    // path.
    QString folder(const QString& name);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DriveTable> m_table;
    std::unique_ptr<FakeMounter> m_mounter;
    std::unique_ptr<ScriptedMessageService> m_messages;
    std::unique_ptr<NetDriveConnector> m_conn;
};

QString TestNetDrive::folder(const QString& name)
{
    const QString path = m_dir->filePath(name);
    QDir().mkpath(path);
    return path;
}

void TestNetDrive::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_table = std::make_unique<DriveTable>(folder(QStringLiteral("settings")));
    m_mounter = std::make_unique<FakeMounter>();
    m_messages = std::make_unique<ScriptedMessageService>();
    m_conn = std::make_unique<NetDriveConnector>(*m_table, *m_mounter, *m_messages, kTitle);
    m_mounter->addShare(kShareA, folder(QStringLiteral("mnt/a")));
    m_mounter->addShare(kShareB, folder(QStringLiteral("mnt/b")));
}

void TestNetDrive::cleanup()
{
    m_conn.reset();
    m_messages.reset();
    m_mounter.reset();
    m_table.reset();
    m_dir.reset();
}

void TestNetDrive::letterOf_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("letter");
    // A letter is one letter and a colon, either alone or followed by a slash or backslash. It
    // comes back upper-cased with no folder part, and anything else gives an empty string.
    QTest::newRow("letter only") << "Z:" << "Z:";
    QTest::newRow("backslash folder") << "z:\\DBS" << "Z:";
    QTest::newRow("slash folder") << "Y:/Data/DBS" << "Y:";
    QTest::newRow("native path") << "/home/u/DBS" << "";
    QTest::newRow("relative") << "ZZ:/x" << "";
    QTest::newRow("no separator") << "Z:DBS" << "";
    QTest::newRow("digit") << "1:\\x" << "";
    QTest::newRow("unc") << "\\\\srv\\share" << "";
    QTest::newRow("empty") << "" << "";
}

void TestNetDrive::letterOf()
{
    QFETCH(QString, path);
    QFETCH(QString, letter);
    QCOMPARE(DriveTable::letterOf(path), letter);
}

void TestNetDrive::pathsResolveThroughTheTable()
{
    const QString mnt = folder(QStringLiteral("mnt/z"));
    QDir(mnt).mkpath(QStringLiteral("DBS"));
    // The entry is added as lower-case z: but is still found through Z:, and backslashes in the
    // rest of the path come back as slashes under the mount folder.
    m_table->add({QStringLiteral("z:"), kShareA, mnt});

    QCOMPARE(m_table->localPath(QStringLiteral("Z:\\DBS")), mnt + QStringLiteral("/DBS"));
    QCOMPARE(m_table->localPath(QStringLiteral("z:/DBS/dbMain.db")),
             mnt + QStringLiteral("/DBS/dbMain.db"));
    QCOMPARE(m_table->localPath(QStringLiteral("Z:")), mnt);
    QVERIFY(QFileInfo(m_table->localPath(QStringLiteral("Z:\\DBS"))).isDir());
    // Native paths stay as they are.
    QCOMPARE(m_table->localPath(QStringLiteral("/srv/app/DBS")), QStringLiteral("/srv/app/DBS"));
    // A letter without an entry names nothing that can exist.
    const QString nowhere = m_table->localPath(QStringLiteral("Y:\\DBS"));
    QVERIFY(!nowhere.isEmpty());
    QVERIFY(!QFileInfo::exists(nowhere));
    QVERIFY(!QFileInfo::exists(QFileInfo(nowhere).path()));

    // The table lives in the settings folder and survives a new reader.
    QCOMPARE(DriveTable(m_dir->filePath(QStringLiteral("settings"))).entries().size(), 1);
    // Only the path's letter counts, and the folder after it is ignored.
    m_table->remove(QStringLiteral("Z:\\whatever"));
    QVERIFY(!m_table->find(QStringLiteral("Z:")));
}

void TestNetDrive::shareAddresses_data()
{
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("root");
    // UNC and slash forms become smb URIs with the host lower-cased and the share's case kept. A
    // trailing backslash is dropped, the root keeps only the host and share, and non-ASCII names
    // are percent-encoded. A server alone, a local path or text starting with dashes gives no
    // address.
    QTest::newRow("unc share") << "\\\\SERVER\\Tessara" << "smb://server/Tessara"
                               << "smb://server/Tessara";
    QTest::newRow("unc folder") << "\\\\SERVER\\Tessara\\DBS\\" << "smb://server/Tessara/DBS"
                                << "smb://server/Tessara";
    QTest::newRow("slashes") << "//srv/share" << "smb://srv/share" << "smb://srv/share";
    QTest::newRow("smb uri") << "smb://srv/share/x" << "smb://srv/share/x" << "smb://srv/share";
    QTest::newRow("korean share") << "\\\\srv\\자료" << "smb://srv/%EC%9E%90%EB%A3%8C"
                                  << "smb://srv/%EC%9E%90%EB%A3%8C";
    QTest::newRow("server only") << "\\\\srv" << "" << "";
    QTest::newRow("local folder") << "C:\\Data" << "" << "";
    QTest::newRow("option-like") << "--help" << "" << "";
}

void TestNetDrive::shareAddresses()
{
    QFETCH(QString, remote);
    QFETCH(QString, uri);
    QFETCH(QString, root);
    QCOMPARE(shareUri(remote), uri);
    QCOMPARE(shareRootUri(remote), root);
}

void TestNetDrive::wholeFolderPathUsesItsLetter()
{
    // A whole folder path given as the local name maps the share to that path's letter, even with
    // the last argument false.
    QCOMPARE(m_conn->mapNetworkDrive(kShareA, QString(), QStringLiteral("Y:\\Data\\DBS"), false),
             QStringLiteral("Y:"));
    const auto entry = m_table->find(QStringLiteral("Y:"));
    QVERIFY(entry);
    QCOMPARE(entry->remote, kShareA);
    QCOMPARE(entry->localFolder, m_dir->filePath(QStringLiteral("mnt/a")));
    // The empty password is passed as such.
    QCOMPARE(m_mounter->passwords, QStringList{QString()});
    QCOMPARE(m_messages->count(), 0);
}

void TestNetDrive::freeLetterFromH()
{
    m_table->add({QStringLiteral("H:"), kShareB, folder(QStringLiteral("h"))});
    m_table->add({QStringLiteral("I:"), kShareB, folder(QStringLiteral("i"))});
    QCOMPARE(m_conn->mapNetworkDrive(kShareA, QString(), QString(), true), QStringLiteral("J:"));
    QCOMPARE(m_table->find(QStringLiteral("J:"))->remote, kShareA);
}

void TestNetDrive::noFreeLetter()
{
    // Fills every letter from H to Z, leaving none to pick.
    for (char c = 'H'; c <= 'Z'; ++c)
        m_table->add({QString(QLatin1Char(c)) + QLatin1Char(':'), kShareB, folder(QStringLiteral("x"))});
    QCOMPARE(m_conn->mapNetworkDrive(kShareA, QString(), QString(), true), QString());
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_messages->last().title, kTitle);
    // The failure is reported once under the title, and no mount is tried.
    QVERIFY(m_mounter->mounted.isEmpty());
}

void TestNetDrive::takenLetterNeedsRetry()
{
    QVERIFY(m_conn->addNetConnection(QStringLiteral("Y:"), kShareB, QString(), QString()));

    // Y: is held by share B, so with the last argument false the mapping fails with a box and the
    // table keeps B.
    QCOMPARE(m_conn->mapNetworkDrive(kShareA, QString(), QStringLiteral("Y:"), false), QString());
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_messages->last().text, QStringLiteral("Y:드라이브 연결이 실패되었습니다."));
    QCOMPARE(m_messages->last().icon, MsgIcon::None);
    QCOMPARE(m_messages->last().buttons, MsgButtons::Ok);
    QCOMPARE(m_messages->last().title, kTitle);
    QCOMPARE(m_table->find(QStringLiteral("Y:"))->remote, kShareB);

    m_messages->clear();
    // With the last argument true the letter is taken over: share B is unmounted, Y: now names
    // share A and no box appears.
    QCOMPARE(m_conn->mapNetworkDrive(kShareA, QString(), QStringLiteral("Y:"), true),
             QStringLiteral("Y:"));
    QCOMPARE(m_messages->count(), 0);
    QCOMPARE(m_table->find(QStringLiteral("Y:"))->remote, kShareA);
    QCOMPARE(m_mounter->unmounted, QStringList{kShareB});
}

void TestNetDrive::refusedShareShowsOneBox()
{
    const QString refused = QStringLiteral("\\\\GONE\\Tessara");
    QCOMPARE(m_conn->mapNetworkDrive(refused, QString(), QStringLiteral("Z:"), false), QString());
    QCOMPARE(m_messages->count(), 1);
    // The FakeMounter records failed mount attempts too, so one attempt is counted here.
    QCOMPARE(m_mounter->mounted.size(), 1);

    m_messages->clear();
    m_mounter->mounted.clear();
    QCOMPARE(m_conn->mapNetworkDrive(refused, QString(), QStringLiteral("Z:"), true), QString());
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_messages->last().text, QStringLiteral("Z:드라이브 연결이 실패되었습니다."));
    // With the last argument true the mount is tried twice, yet the user still sees a single box
    // and nothing is added to the table.
    QCOMPARE(m_mounter->mounted.size(), 2);
    QVERIFY(m_table->entries().isEmpty());
}

void TestNetDrive::cancelForgetsAndUnmounts()
{
    // A letter that was never added cannot be cancelled.
    QVERIFY(!m_conn->cancelNetConnection(QStringLiteral("Q:")));
    QVERIFY(m_conn->addNetConnection(QStringLiteral("X:"), kShareA, QString(), QString()));
    QVERIFY(m_conn->addNetConnection(QStringLiteral("Y:\\DBS"), kShareA, QString(), QString()));

    // Another letter still uses the share: it stays mounted.
    QVERIFY(m_conn->cancelNetConnection(QStringLiteral("x:")));
    QVERIFY(m_mounter->unmounted.isEmpty());
    QVERIFY(!m_table->find(QStringLiteral("X:")));

    // Files open on the share: the connection stays.
    m_mounter->setBusy(kShareA, true);
    // unmounted holds two entries after the one cancel that succeeds below, so the refused attempt
    // here is recorded as well.
    QVERIFY(!m_conn->cancelNetConnection(QStringLiteral("Y:")));
    QVERIFY(m_table->find(QStringLiteral("Y:")));

    m_mounter->setBusy(kShareA, false);
    QVERIFY(m_conn->cancelNetConnection(QStringLiteral("Y:")));
    QCOMPARE(m_mounter->unmounted.size(), 2);
    QVERIFY(m_table->entries().isEmpty());
    QCOMPARE(m_messages->count(), 0);
}

void TestNetDrive::gioRunsWithArgumentLists()
{
    // A stand-in for gio that records its arguments and its input.
    const QString log = m_dir->filePath(QStringLiteral("gio.log"));
    const QString input = m_dir->filePath(QStringLiteral("gio.in"));
    // The mount folder name has commas, equals signs and a space, and the script's info reply
    // gives its DBS folder as the local path.
    const QString mnt = folder(QStringLiteral("fuse/smb-share:server=srv,share=s p"));
    QDir(mnt).mkpath(QStringLiteral("DBS"));
    const QString script = m_dir->filePath(QStringLiteral("gio"));
    QFile f(script);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The script logs each argument on its own line with --- after each call. It copies its input
    // to a second file for any mount that is not -u, and answers info with a display name and a
    // local path.
    f.write(QStringLiteral("#!/bin/sh\n"
                           "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n"
                           "echo --- >> '%1'\n"
                           "if [ \"$1\" = mount ] && [ \"$2\" != -u ]; then cat >> '%2'; fi\n"
                           "if [ \"$1\" = info ]; then echo 'display name: s p'; "
                           "echo 'local path: %3/DBS'; fi\n"
                           "exit 0\n")
                .arg(log, input, mnt)
                .toUtf8());
    f.close();
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    GioMounter gio(script, 10000);
    // The password holds shell text, and the log and input file below show that it reaches gio
    // only on its input, never among the arguments.
    const Mounter::Result r = gio.mount(QStringLiteral("\\\\srv\\s p\\DBS"), QString(),
                                        QStringLiteral("pw; rm -rf ~"));
    QVERIFY2(r.ok, qPrintable(r.error));
    // The local folder comes from the local path line of the info reply.
    QCOMPARE(r.localFolder, mnt + QStringLiteral("/DBS"));
    QCOMPARE(gio.unmount(QStringLiteral("\\\\srv\\s p")), Mounter::Unmount::Done);

    QFile l(log);
    QVERIFY(l.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(l.readAll()).split(QLatin1Char('\n'));
    // The three calls, in order, are a mount of the share root with the space written as %20, an
    // info on the DBS folder, and a mount -u of the root for the unmount.
    QCOMPARE(args.mid(0, 9),
             (QStringList{QStringLiteral("mount"), QStringLiteral("smb://srv/s%20p"),
                          QStringLiteral("---"), QStringLiteral("info"),
                          QStringLiteral("smb://srv/s%20p/DBS"), QStringLiteral("---"),
                          QStringLiteral("mount"), QStringLiteral("-u"),
                          QStringLiteral("smb://srv/s%20p")}));
    QFile in(input);
    QVERIFY(in.open(QIODevice::ReadOnly));
    // Current user, default domain, the password as given.
    QCOMPARE(in.readAll(), QByteArray("\n\npw; rm -rf ~\n"));

    // A program that is not there fails the mount without a crash.
    GioMounter missing(m_dir->filePath(QStringLiteral("no-such-gio")), 2000);
    QVERIFY(!missing.mount(kShareA, QString(), QString()).ok);
}

QTEST_MAIN(TestNetDrive)
#include "test_netdrive.moc"
