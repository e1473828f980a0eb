/*
 * Drives the network setup dialog against a fake network browser and a fake drive mounter. It
 * checks server-share search, the server/client options, folder browsing, automatic drive
 * connection, saving settings and the command-line entry. init builds a fresh TestApp, puts an
 * executable file in its folder, installs a FakeMounter through setMounter and creates a
 * FakeNetwork. The dialog is built lazily by dialog(), so a test can first seed settings,
 * app().gCSType or m_net->isAvailable, and the dialog opens with them. Results are read back from
 * the settings store, the recorded message boxes and the processes the recording launcher started.
 */
#include "FakeNetwork.h"
#include "support/TestApp.h"

#include "core/db/Connection.h"
#include "core/db/DatabaseCreator.h"
#include "app/startup/NetworkDrives.h"
#include "app/startup/Startup.h"
#include "platform/netdrive/DriveTable.h"
#include "platform/netdrive/Mounter.h"
#include "tools/network/FrmTool_NTSetup.h"
#include "tools/network/NetworkSetup.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {
// Provider name the search reads; the "other provider" row shows a workgroup under any other
// provider name is never read.
const QString kWin = WindowsNetworkProviderName();
// Settings section holding CSType, the network path and the network drive.
const QString kSection = QStringLiteral("환경설정");
// Default passed to the settings lookup, so a key that was never written can be told apart from
// one saved as an empty string.
const QString kNone = QStringLiteral("<none>");
}

class TestNetworkSetup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void findServerShare_data();
    void findServerShare();

    void opensCompactWithSavedSettings();
    void optionsEnableTheServerInputs();
    void noSearchWithoutProvider();
    void browsedPath_data();
    void browsedPath();
    void autoConnect();
    void textBoxesSelectAndMoveOnEnter();

    void saveServerKeepsNetworkSettings();
    void saveClientFindsServerAndStartupOpensItsDatabase();
    void saveClientWithoutServerSavesNothing();
    void saveClientWithTypedPath();
    void driveIsALetterAndColon_data();
    void driveIsALetterAndColon();
    void unwritableSettingsAreNotReportedSaved();
    void commandLineOption();

private:
    // Last component of the test app folder. The client-save test shares a folder under this name
    // so the dialog's search finds it.
    QString shareName() const { return QFileInfo(m_app->appFolder()).fileName(); }
    QString setting(const QString& section, const QString& key) const
    {
        // All dialog settings live under the same settings file name; absent keys come back as
        // kNone.
        return m_app->settings().value(QStringLiteral("Tessara"), section, key, kNone);
    }
    void save(const QString& section, const QString& key, const QString& value)
    {
        m_app->settings().save(QStringLiteral("Tessara"), section, key, value);
    }
    // Built on first call with no parent and the fake network, then reused, so anything saved
    // before the first call is what the dialog loads.
    FrmTool_NTSetup& dialog();
    // Argument lines of the processes the launcher recorded, each joined by spaces; the dialog's
    // pop-up notices show up here with a trailing "/T500" argument.
    QStringList notices() const;

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<FakeMounter> m_mounter;
    std::unique_ptr<FakeNetwork> m_net;
    // Destroyed first in cleanup, before the app state it was built against.
    std::unique_ptr<FrmTool_NTSetup> m_dialog;
};

void TestNetworkSetup::init()
{
    m_app = std::make_unique<TestApp>();
    // QVERIFY inside init aborts the test function if the file cannot be written.
    QVERIFY(writeFile(m_app->path(QStringLiteral("Nimbrel.exe"))));
    m_mounter = std::make_unique<FakeMounter>();
    // Installs the fake as the global mounter that drive connection and startup use; cleanup
    // clears the hook before the fake is freed, so nothing points at a deleted object.
    setMounter(m_mounter.get());
    m_net = std::make_unique<FakeNetwork>();
}

void TestNetworkSetup::cleanup()
{
    // Order matters: dialog, then app state, then the mounter hook, and only then the objects the
    // hook and dialog pointed at.
    m_dialog.reset();
    DestroyApp();
    setMounter(nullptr);
    m_mounter.reset();
    m_net.reset();
    m_app.reset();
}

FrmTool_NTSetup& TestNetworkSetup::dialog()
{
    // The fake network outlives the dialog because cleanup resets m_dialog before m_net.
    if (!m_dialog)
        m_dialog = std::make_unique<FrmTool_NTSetup>(nullptr, m_net.get());
    return *m_dialog;
}

QStringList TestNetworkSetup::notices() const
{
    QStringList texts;
    // launcher().started grows by one entry per process start, in call order.
    for (const auto& s : m_app->launcher().started)
        texts.append(s.arguments.join(QLatin1Char(' ')));
    return texts;
}

void TestNetworkSetup::findServerShare_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QStringList>("shares");   // "SERVER/share" in workgroup WG
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("message");      // empty: none

    // Expected box when no share matches: it asks for the program folder to be shared read/write
    // and ends with the share name searched for.
    const QString none = QStringLiteral(
        "네트워크상에서 서버를 찾을 수 없습니다.\r\n"
        "먼저, 서버 컴퓨터의 해당 프로그램 폴더를 읽기/쓰기권한으로 공유하세요.\r\n\r\n찾을 공유명:Tessara");
    // Only SRV has an exact "Tessara" share, so the result is the UNC path \\SRV\Tessara and no
    // box is shown.
    QTest::newRow("one") << kWin << QStringList{"SRV/Docs", "SRV/Tessara", "PC2/Music"}
                         << "\\\\SRV\\Tessara" << "";
    // Two servers hold the share: the result is empty and the box lists both UNC paths in the
    // order the servers were added.
    QTest::newRow("two") << kWin << QStringList{"SRV/Tessara", "OLD/Tessara"} << ""
                         << "네트워크상에 서버가 2개이상 존재합니다.\r\n사용하지 않는 서버는 공유를 제거해 주세요.\r\n\r\n"
                            "서버목록\r\n=====================================\r\n\\\\SRV\\Tessara\r\n\\\\OLD\\Tessara";
    // Matching is case-sensitive: neither "tessara" nor "TESSARA" counts, so this is reported as
    // not found, not as two servers.
    QTest::newRow("other letter case") << kWin << QStringList{"SRV/tessara", "SRV/TESSARA"} << ""
                                       << none;
    QTest::newRow("other provider") << "Microsoft Windows Network" << QStringList{"SRV/Tessara"}
                                    << "" << none;
    // An empty provider adds no workgroups at all, so the search sees an empty network.
    QTest::newRow("empty network") << "" << QStringList{} << "" << none;
}

void TestNetworkSetup::findServerShare()
{
    QFETCH(QString, provider);
    QFETCH(QStringList, shares);
    QFETCH(QString, found);
    QFETCH(QString, message);
    QList<QPair<QString, QStringList>> servers;
    // Groups "SERVER/share" strings by server, keeping first-seen order:
    // {"SRV/Docs","SRV/Tessara","PC2/Music"} becomes [(SRV,[Docs,Tessara]),(PC2,[Music])].
    for (const QString& s : shares) {
        const QString server = s.section(QLatin1Char('/'), 0, 0);
        // section(…, 1) keeps everything after the first slash as the share name.
        const QString share = s.section(QLatin1Char('/'), 1);
        auto it = std::find_if(servers.begin(), servers.end(),
                               [&](const auto& p) { return p.first == server; });
        if (it == servers.end())
            servers.append({server, {share}});
        else
            it->second.append(share);
    }
    if (!provider.isEmpty()) {
        // The share also lies below a printer-only server and a second
        // workgroup, which are read too.
        m_net->addWorkgroup(provider, QStringLiteral("WG"), servers);
        // A second workgroup with no servers, which the search reads too.
        m_net->addWorkgroup(provider, QStringLiteral("EMPTY"), {});
        m_net->add(QStringLiteral("\\\\SRV"), NetShare, QStringLiteral("\\\\SRV\\Tessara_P"), true);
    }

    // found is the UNC path of the single match, or empty on none or several.
    QCOMPARE(dialog().FindServerShare(QStringLiteral("Tessara")), found);
    if (message.isEmpty()) {
        // A successful search shows no box; a failed one shows exactly one Information box.
        QCOMPARE(m_app->messages().count(), 0);
    } else {
        QCOMPARE(m_app->messages().count(), 1);
        QCOMPARE(m_app->messages().last().text, message);
        QCOMPARE(m_app->messages().last().icon, MsgIcon::Information);
    }
    if (!provider.isEmpty() && provider != kWin)
        QCOMPARE(m_net->calls.value(provider), 0);   // another provider is not read

    // A second search reads the network anew.
    const int reads = m_net->calls.value(QString());
    dialog().FindServerShare(QStringLiteral("Tessara"));
    QCOMPARE(m_net->calls.value(QString()), 2 * reads);
}

void TestNetworkSetup::opensCompactWithSavedSettings()
{
    save(kSection, QStringLiteral("네트웍경로"), QStringLiteral("\\\\SRV\\Tessara"));
    save(kSection, QStringLiteral("네트웍드라이브"), QStringLiteral("H:"));
    // Client mode, which the dialog reflects by checking option 1.
    app().gCSType = 1;

    FrmTool_NTSetup& d = dialog();
    QCOMPARE(d.windowTitle(), QStringLiteral("네트워크 설정"));
    QVERIFY(d.FraSvrSetup()->isHidden());
    QCOMPARE(d.height(), d.compactHeight());
    QVERIFY(d.optCSType(1)->isChecked());
    QCOMPARE(d.txtInput(0)->text(), QStringLiteral("\\\\SRV\\Tessara"));
    QCOMPARE(d.txtInput(1)->text(), QStringLiteral("H:"));
    QVERIFY(!d.btnAutoNTDrv()->isEnabled());   // a saved drive: nothing to connect
    QVERIFY(d.chkAutoFindSvr()->isChecked());

    // The advanced checkbox shows the server frame and grows the dialog to fullHeight; a second
    // click shrinks it back to compactHeight.
    d.chkAdven()->click();
    QVERIFY(!d.FraSvrSetup()->isHidden());
    QCOMPARE(d.height(), d.fullHeight());
    QVERIFY(d.txtInput(0)->isEnabled());
    d.chkAdven()->click();
    QCOMPARE(d.height(), d.compactHeight());
}

void TestNetworkSetup::optionsEnableTheServerInputs()
{
    FrmTool_NTSetup& d = dialog();
    d.show();
    d.chkAdven()->click();
    // With gCSType left unset the dialog starts in server mode. That disables the server frame,
    // both inputs and the search checkbox.
    QVERIFY(d.optCSType(0)->isChecked());
    QVERIFY(!d.FraSvrSetup()->isEnabled());
    QVERIFY(!d.txtInput(0)->isEnabled() && !d.txtInput(1)->isEnabled());
    QVERIFY(!d.chkAutoFindSvr()->isEnabled());

    // Clicked near the left edge at mid-height, as a user would, rather than through click().
    QTest::mouseClick(d.optCSType(1), Qt::LeftButton, {}, QPoint(5, d.optCSType(1)->height() / 2));
    QVERIFY(d.optCSType(1)->isChecked());
    QVERIFY(d.FraSvrSetup()->isEnabled());
    QVERIFY(d.txtInput(0)->isEnabled() && d.txtInput(1)->isEnabled());
    QVERIFY(d.chkAutoFindSvr()->isEnabled());

    // Without the search the path is typed: the inputs stay open.
    d.chkAutoFindSvr()->click();
    // Re-selecting the client option re-applies the enable rules with the search now unchecked.
    d.optCSType(1)->click();
    QVERIFY(d.txtInput(0)->isEnabled() && d.FraSvrSetup()->isEnabled());

    // Back in server mode everything is disabled again, whatever the search checkbox holds.
    d.optCSType(0)->click();
    QVERIFY(!d.txtInput(0)->isEnabled() && !d.FraSvrSetup()->isEnabled());
    QVERIFY(!d.chkAutoFindSvr()->isEnabled());
}

void TestNetworkSetup::noSearchWithoutProvider()
{
    // With no provider available the dialog starts with the search unchecked and the path input
    // open for typing.
    m_net->isAvailable = false;
    app().gCSType = 1;
    FrmTool_NTSetup& d = dialog();
    QVERIFY(!d.chkAutoFindSvr()->isChecked());
    QVERIFY(d.txtInput(0)->isEnabled());
}

void TestNetworkSetup::browsedPath_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");
    // A cancelled chooser returns an empty string and leaves the path empty.
    QTest::newRow("cancelled") << "" << "";
    // A GVfs SMB mount path becomes \\server\share from its server= and share= fields. Other
    // fields such as domain and user are dropped, and trailing folders are appended with
    // backslashes.
    QTest::newRow("share mounted by GVfs")
        << "/run/user/1000/gvfs/smb-share:server=srv,share=tessara" << "\\\\srv\\tessara";
    QTest::newRow("folder in a share")
        << "/run/user/1000/gvfs/smb-share:domain=wg,server=srv,share=data,user=kim/App/Tessara"
        << "\\\\srv\\data\\App\\Tessara";
    // A path outside a GVfs share is kept unchanged.
    QTest::newRow("local folder") << "/srv/tessara" << "/srv/tessara";
}

void TestNetworkSetup::browsedPath()
{
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    // A saved drive is loaded here and must be cleared once a new path is browsed.
    save(kSection, QStringLiteral("네트웍드라이브"), QStringLiteral("H:"));
    app().gCSType = 1;
    FrmTool_NTSetup& d = dialog();
    QString title;
    // The chooser records the title it is given and returns chosen only when the dialog passes
    // itself as owner, so a wrong owner shows up as a path mismatch.
    d.setFolderChooser([&](QWidget* owner, const QString& t) {
        title = t;
        return owner == &d ? chosen : QStringLiteral("wrong owner");
    });

    d.btnPath()->click();
    QCOMPARE(title, QStringLiteral("서버 경로 설정(서버내『Tessara』폴더를 선택하세요.)"));
    QCOMPARE(d.txtInput(0)->text(), path);
    // Browsing clears the drive and re-enables the connect button, since the old drive no longer
    // matches the new path.
    QCOMPARE(d.txtInput(1)->text(), QString());
    QVERIFY(d.btnAutoNTDrv()->isEnabled());
}

void TestNetworkSetup::autoConnect()
{
    app().gCSType = 1;
    FrmTool_NTSetup& d = dialog();
    // With no path, connecting only reports that the server path must be set first.
    d.btnAutoNTDrv()->click();
    QCOMPARE(m_app->messages().last().text, QStringLiteral("서버경로를 먼저 설정하세요."));

    // The share refuses: its message, no drive.
    d.txtInput(0)->setText(QStringLiteral("  \\\\SRV\\Tessara "));
    d.btnAutoNTDrv()->click();
    // The fake mounter knows no share yet, so the mount fails. The drive stays empty and the
    // button stays enabled.
    QCOMPARE(m_app->messages().last().text, QStringLiteral("H:드라이브 연결이 실패되었습니다."));
    QCOMPARE(d.txtInput(1)->text(), QString());
    QVERIFY(d.btnAutoNTDrv()->isEnabled());

    // Registers the share with the fake mounter, backed by a local folder.
    m_mounter->addShare(QStringLiteral("\\\\SRV\\Tessara"), m_app->path(QStringLiteral("share")));
    // A successful connection adds no box; the confirmation goes out as a launched notice instead.
    const int boxes = m_app->messages().count();
    d.btnAutoNTDrv()->click();
    QCOMPARE(m_app->messages().count(), boxes);
    QCOMPARE(d.txtInput(1)->text(), QStringLiteral("H:"));
    QVERIFY(!d.btnAutoNTDrv()->isEnabled());
    QCOMPARE(notices(), QStringList{"H:\\ 드라이브로 네트워크 드라이브 연결이 되었습니다./T500"});
    // The drive table in the settings folder now maps H: to the share; startup resolves the drive
    // through this table.
    QCOMPARE(DriveTable(m_app->settings().folder()).find(QStringLiteral("H:"))->remote,
             QStringLiteral("\\\\SRV\\Tessara"));
}

void TestNetworkSetup::textBoxesSelectAndMoveOnEnter()
{
    app().gCSType = 1;
    FrmTool_NTSetup& d = dialog();
    d.chkAdven()->click();
    d.show();
    // Focus can only be given reliably once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.txtInput(0)->setText(QStringLiteral("\\\\SRV\\Tessara"));
    d.txtInput(0)->setFocus();
    QTRY_VERIFY(d.txtInput(0)->hasFocus());
    // Focusing an input selects its whole text.
    QCOMPARE(d.txtInput(0)->selectedText(), QStringLiteral("\\\\SRV\\Tessara"));
    // Return in the path input and Up in the drive input both move focus to the browse button.
    QTest::keyClick(d.txtInput(0), Qt::Key_Return);
    QTRY_VERIFY(d.btnPath()->hasFocus());
    d.txtInput(1)->setFocus();
    QTRY_VERIFY(d.txtInput(1)->hasFocus());
    QTest::keyClick(d.txtInput(1), Qt::Key_Up);
    QTRY_VERIFY(d.btnPath()->hasFocus());
}

void TestNetworkSetup::saveServerKeepsNetworkSettings()
{
    save(kSection, QStringLiteral("네트웍경로"), QStringLiteral("\\\\SRV\\Tessara"));
    save(kSection, QStringLiteral("네트웍드라이브"), QStringLiteral("H:"));
    save(kSection, QStringLiteral("CSType"), QStringLiteral("1"));
    app().gCSType = 1;
    FrmTool_NTSetup& d = dialog();
    d.show();
    // Switches the saved client setup to server mode before saving.
    d.optCSType(0)->click();

    // F2 saves, like the save button.
    QTest::keyClick(&d, Qt::Key_F2);
    QCOMPARE(setting(kSection, QStringLiteral("CSType")), QStringLiteral("0"));
    // In server mode the database path is the app folder plus /DBS, written to settings and to
    // app().gDBPath.
    QCOMPARE(setting(QStringLiteral("Config"), QStringLiteral("DB경로")),
             m_app->appFolder() + QStringLiteral("/DBS"));
    QCOMPARE(app().gDBPath, m_app->appFolder() + QStringLiteral("/DBS"));
    QCOMPARE(app().gCSType, 0);
    // Switching to server mode leaves the saved network path and drive untouched.
    QCOMPARE(setting(kSection, QStringLiteral("네트웍경로")), QStringLiteral("\\\\SRV\\Tessara"));
    QCOMPARE(setting(kSection, QStringLiteral("네트웍드라이브")), QStringLiteral("H:"));
    // One launched notice plus one box saying a restart is needed, titled with the program name.
    QCOMPARE(notices(), QStringList{"설정이 저장되었습니다./T500"});
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text,
             QStringLiteral("설정이 저장되었습니다.\r\n프로그램을 다시 시작해야 정상적으로 적용됩니다.\r\n\r\n"
                            "프로그램을 종료후 다시 시작하세요."));
    QCOMPARE(m_app->messages().last().title, QStringLiteral("Tessara"));
    // Saving accepts and hides the dialog.
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(!d.isVisible());
}

void TestNetworkSetup::saveClientFindsServerAndStartupOpensItsDatabase()
{
    // The server shares its application folder, named like ours.
    const QString server = m_app->path(QStringLiteral("server"));
    // Creates the server's database from the schema inside the folder the fake share maps to.
    DatabaseCreator::create(server + QStringLiteral("/DBS/dbMain.db"),
                            schemaDir() + QStringLiteral("/schema.sql"));
    const QString remote = QStringLiteral("\\\\SRV\\") + shareName();
    // SRV shares Docs and a folder named like the app folder, so exactly one match is found.
    m_net->addWorkgroup(kWin, QStringLiteral("WG"), {{"SRV", {"Docs", shareName()}}});
    m_mounter->addShare(remote, server);

    FrmTool_NTSetup& d = dialog();
    d.chkAdven()->click();
    d.optCSType(1)->click();
    d.txtInput(0)->setText(QStringLiteral("\\\\ELSEWHERE\\typed"));   // searched anyway
    // The search checkbox is on by default here, so saving searches first and replaces the typed
    // path.
    d.btnSave()->click();

    QCOMPARE(m_app->messages().count(), 1);   // "saved"
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(d.lblStatus()->isHidden());
    QCOMPARE(setting(kSection, QStringLiteral("네트웍경로")), remote);
    QCOMPARE(setting(kSection, QStringLiteral("네트웍드라이브")), QStringLiteral("H:"));
    QCOMPARE(setting(kSection, QStringLiteral("CSType")), QStringLiteral("1"));
    // A client's database path is the drive plus /DBS.
    QCOMPARE(setting(QStringLiteral("Config"), QStringLiteral("DB경로")), QStringLiteral("H:/DBS"));
    // Saving mounted the found share exactly once.
    QCOMPARE(m_mounter->mounted, QStringList{remote});

    // The next start reads those settings and opens the server's database
    // through the drive table.
    app().gCSType = 0;
    app().gDBPath.clear();
    QVERIFY(InitApp());
    QCOMPARE(app().gCSType, 1);
    QCOMPARE(app().gDBPath, QStringLiteral("H:/DBS"));
    QVERIFY(app().conn());
    // Canonical paths are compared because the path opened through H: and the server folder are
    // spelled differently.
    QCOMPARE(QFileInfo(app().conn()->file()).canonicalFilePath(),
             QFileInfo(server + QStringLiteral("/DBS/dbMain.db")).canonicalFilePath());
    // Startup adds no box beyond the one from saving.
    QCOMPARE(m_app->messages().count(), 1);
}

void TestNetworkSetup::saveClientWithoutServerSavesNothing()
{
    // SRV has no share under the searched name, so the search fails.
    m_net->addWorkgroup(kWin, QStringLiteral("WG"), {{"SRV", {"Docs"}}});
    app().gCSType = 1;
    FrmTool_NTSetup& d = dialog();
    d.txtInput(1)->setText(QStringLiteral("H:"));
    d.btnSave()->click();

    QCOMPARE(m_app->messages().count(), 1);
    QVERIFY(m_app->messages().last().text.startsWith(
        QStringLiteral("네트워크상에서 서버를 찾을 수 없습니다.")));
    QCOMPARE(m_app->messages().pointers().last(), Qt::ArrowCursor);   // not the search's hourglass
    // The override cursor set for the search is removed before the dialog returns.
    QVERIFY(!QGuiApplication::overrideCursor());
    // Both inputs are cleared after the failed search, and neither settings nor mounts change.
    QVERIFY(d.txtInput(0)->text().isEmpty() && d.txtInput(1)->text().isEmpty());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(setting(kSection, QStringLiteral("CSType")), kNone);
    QCOMPARE(setting(QStringLiteral("Config"), QStringLiteral("DB경로")), kNone);
    QVERIFY(m_mounter->mounted.isEmpty());
}

void TestNetworkSetup::saveClientWithTypedPath()
{
    m_net->isAvailable = false;   // no search here: the path is typed
    const QString remote = QStringLiteral("\\\\SRV\\Tessara");
    m_mounter->addShare(remote, m_app->path(QStringLiteral("share")));
    FrmTool_NTSetup& d = dialog();
    d.show();
    d.chkAdven()->click();
    d.optCSType(1)->click();
    d.txtInput(0)->setText(remote);

    // Saving without a drive is refused with a required-field box and focus goes to the drive
    // input. Nothing is saved and the network is never read.
    d.btnSave()->click();
    QCOMPARE(m_app->messages().last().text, QStringLiteral("[네트웍 Drive]은(는) 필수 입력 사항입니다."));
    QCOMPARE(m_app->messages().last().title, QStringLiteral("필수입력"));
    QTRY_VERIFY(d.txtInput(1)->hasFocus());
    QCOMPARE(setting(kSection, QStringLiteral("CSType")), kNone);
    QCOMPARE(m_net->calls.size(), 0);

    // Connecting fills the drive with H:, after which saving succeeds and writes all four
    // settings.
    d.btnAutoNTDrv()->click();
    d.btnSave()->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(setting(kSection, QStringLiteral("네트웍경로")), remote);
    QCOMPARE(setting(kSection, QStringLiteral("네트웍드라이브")), QStringLiteral("H:"));
    QCOMPARE(setting(QStringLiteral("Config"), QStringLiteral("DB경로")), QStringLiteral("H:/DBS"));
    QCOMPARE(setting(kSection, QStringLiteral("CSType")), QStringLiteral("1"));
}

void TestNetworkSetup::driveIsALetterAndColon_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");   // kNone: refused
    // Accepted input is exactly one ASCII letter followed by a colon. Longer text, digits and
    // Hangul are refused.
    QTest::newRow("letter alone") << "H" << kNone;
    QTest::newRow("two letters") << "HH" << kNone;
    QTest::newRow("with a path") << "H:\\DBS" << kNone;
    QTest::newRow("digit") << "1:" << kNone;
    QTest::newRow("Hangul") << "한:" << kNone;
    // A lower-case letter is accepted and saved upper-case.
    QTest::newRow("lower case") << "k:" << "K:";
    QTest::newRow("Z") << "Z:" << "Z:";
}

void TestNetworkSetup::driveIsALetterAndColon()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    // Search off, so the typed path is kept and only the drive rule decides.
    m_net->isAvailable = false;
    FrmTool_NTSetup& d = dialog();
    d.show();
    d.chkAdven()->click();
    d.optCSType(1)->click();
    d.txtInput(0)->setText(QStringLiteral("\\\\SRV\\Tessara"));
    d.txtInput(1)->setText(typed);
    d.btnSave()->click();

    QCOMPARE(setting(kSection, QStringLiteral("네트웍드라이브")), saved);
    // A refused drive gives one box, a rejected dialog, focus back on the drive input and no
    // CSType.
    if (saved == kNone) {
        QCOMPARE(m_app->messages().count(), 1);
        QCOMPARE(m_app->messages().last().text,
                 QStringLiteral("네트웍 Drive는 영문자 한 글자와 ':'로 입력하세요. (예: H:)"));
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QTRY_VERIFY(d.txtInput(1)->hasFocus());
        QCOMPARE(setting(kSection, QStringLiteral("CSType")), kNone);
    } else {
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(setting(QStringLiteral("Config"), QStringLiteral("DB경로")), saved + "/DBS");
    }
}

void TestNetworkSetup::unwritableSettingsAreNotReportedSaved()
{
    // A directory at the settings file's path makes writing that file fail.
    QVERIFY(QDir().mkpath(m_app->settings().filePath(QStringLiteral("Tessara"))));
    FrmTool_NTSetup& d = dialog();
    d.btnSave()->click();
    QCOMPARE(m_app->messages().count(), 1);
    // A failed write is reported as such: no "saved" notice and the dialog is not accepted.
    QVERIFY(m_app->messages().last().text.startsWith(QStringLiteral("설정을 저장하지 못했습니다.")));
    QVERIFY(notices().isEmpty());
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

void TestNetworkSetup::commandLineOption()
{
    char prog[] = "tessara";
    char opt[] = "--network-setup";
    char other[] = "--other";
    char* with[] = {prog, other, opt};
    char* without[] = {prog, other};
    // The option is recognised anywhere among the arguments, not only right after the program
    // name.
    QVERIFY(WantsNetworkSetup(3, with));
    QVERIFY(!WantsNetworkSetup(2, without));

    // The dialog opens with the saved server or client choice.
    save(kSection, QStringLiteral("CSType"), QStringLiteral("1"));
    bool seen = false;
    // A zero-delay timer fires inside the modal dialog's event loop. It checks the dialog, then
    // closes it so RunNetworkSetup can return.
    QTimer::singleShot(0, this, [&] {
        auto* d = qobject_cast<FrmTool_NTSetup*>(QApplication::activeModalWidget());
        seen = d && d->optCSType(1)->isChecked();
        if (d)
            d->btnClose()->click();
    });
    // Closing without saving returns 0 and leaves the saved CSType as it was.
    QCOMPARE(RunNetworkSetup(), 0);
    QVERIFY(seen);
    QCOMPARE(setting(kSection, QStringLiteral("CSType")), QStringLiteral("1"));
}

QTEST_MAIN(TestNetworkSetup)
#include "test_networksetup.moc"
