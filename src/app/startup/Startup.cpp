/*
 * Starts and ends the program. Main sets up the application, lets only one copy run, sets the
 * Korean locale and the AppContext, then runs StartApp and the event loop. StartApp runs InitApp,
 * which creates the print-preview service, reads CSType, settles the database folder (reconnecting
 * a network drive on a client) and opens the database, before it shows the login window. The login
 * goes on through OpenMainWindow. DestroyApp and Main's clean-up release the database and the
 * preview service. These steps share state through the app() globals gDBPath, gDBFile, gPreview
 * and gCSType.
 */
#include "platform/FontNames.h"
#include "controls/zipcode/frmZipcode.h"
#include "gridservices/dialogs/FrmSprRPTCol.h"
#include "gridservices/SpreadMenu.h"
#include "app/startup/Startup.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/SettingsWrite.h"
#include "core/db/DataAccess.h"
#include "app/login/FrmLogin.h"
#include "app/startup/NetworkDrives.h"
#include "gridservices/print/cFpPreview.h"
#include "platform/ActivationAfterModal.h"
#include "platform/Clock.h"
#include "platform/ImmediateAccessKeys.h"
#include "platform/InputOrder.h"
#include "platform/MessageService.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLocale>

#include <cmath>
#include <exception>

namespace {
// The module name that every trapped error report carries, next to the name of the procedure.
const QLatin1String kModule("modMain");

// A function-local static, so it exists from its first use. It stays empty, and OpenMainWindow
// does nothing, until setMainWindowOpener fills it.
std::function<void()>& mainWindowOpener()
{
    static std::function<void()> opener;
    return opener;
}

void showTrapped(const std::exception& e, const char* procedure)
{
    ShowUnexpectedError(e, QString::fromLatin1(procedure), OwnerKind::Module, kModule);
}

QString setting(const QString& section, const QString& key, const QString& def = QString())
{
    return app().settings().value(app().gAppTitle, section, key, def);
}
}

// Only the number at the start of the text counts: " 12.5kg" scans "12.5" and gives 12, "13.5"
// gives 14, and "abc" gives 0.
int settingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    // Only ASCII digits count, so digits of other scripts end the number.
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
        ++i;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
            ++i;
    }
    bool ok = false;
    // An empty prefix or a lone sign fails the conversion, which gives 0.
    const double d = t.left(i).toDouble(&ok);
    if (!ok)
        return 0;
    const double r = std::nearbyint(d);   // rounds half to even
    // Values outside the range are clamped to ±2147483647, so "9999999999" gives 2147483647.
    return int(qBound(-2147483647.0, r, 2147483647.0));
}

namespace {
bool folderExists(const QString& folder)
{
    // The folder is tested at its local form, so a drive-letter path is checked where the drive is
    // mounted on this computer.
    return QFileInfo(LocalPath(folder)).isDir();
}

// The client's database folder; false when the start-up must end.
bool resolveClientFolder(const QString& defaultFolder)
{
    // find separates a missing key from an empty one. A missing key uses the default folder
    // without saving it.
    const std::optional<QString> saved =
        app().settings().find(app().gAppTitle, QStringLiteral("Config"), QStringLiteral("DB경로"));
    app().gDBPath = saved.value_or(defaultFolder);
    // An empty saved path is replaced by the default and written back, so gDBPath is never left
    // empty.
    if (saved && saved->isEmpty())
        SetDBPath(defaultFolder);
    if (folderExists(app().gDBPath))
        return true;

    const QString netPath = setting(QStringLiteral("환경설정"), QStringLiteral("네트웍경로"));
    const QString savedDrive = setting(QStringLiteral("환경설정"), QStringLiteral("네트웍드라이브"));
    // Without both network settings there is nothing to reconnect, and start-up goes on with the
    // folder as found.
    if (netPath.isEmpty() || savedDrive.isEmpty())
        return true;

    // The drive is the first two characters of the path, e.g. "Z:" from "Z:/DBS".
    const QString letter = app().gDBPath.left(2);
    // The letter's old connection is dropped before mapping again. Its result is not looked at.
    CancelNetConnection(letter);
    // An empty result means the mapping failed. The server hint is then shown and start-up ends.
    if (MapNetworkDrive(netPath, QString(), letter, false).isEmpty()) {
        MsgInfo(serverNotFoundText(app().appFolder()));
        return false;
    }
    // For a path "Y:/data" with the saved drive "Z:", the folder becomes "Y:/DBS". "Y:" is saved
    // as the drive only if that folder was saved.
    if (letter != savedDrive) {
        if (SetDBPath(letter + QStringLiteral("/DBS")))
            SaveSetting(app().gAppTitle, QStringLiteral("환경설정"),
                        QStringLiteral("네트웍드라이브"), letter);
    }
    return true;
}
}

int Main(int argc, char** argv, const std::function<int()>& run)
{
    // Runs before the QApplication exists. The three helpers that follow are created after it and
    // live for the whole of Main.
    InputOrder::prepare();
    QApplication qapp(argc, argv);
    const ImmediateAccessKeys accessKeys;
    const ActivationAfterModal afterModal;
    const InputOrder inputOrder;

    // Before anything else, and before any setting is read.
    SingleInstance instance(QCoreApplication::applicationFilePath());
    // No AppContext exists yet, so a second copy shows its notice through a message service of its
    // own and exits with 0.
    if (!instance.acquire()) {
        DialogMessageService messages;
        MessageRequest request;
        request.title = QStringLiteral("Tessara");
        request.text = QStringLiteral("이미 프로그램이 실행 중입니다.");
        request.icon = MsgIcon::Information;
        messages.show(request);
        return 0;
    }

    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    InstallFontSubstitutes();

    // Settings, messages and clock stay on Main's stack until it returns, past both the event loop
    // and the clean-up below.
    Settings settings(Settings::defaultFolder());
    DialogMessageService messages;
    Clock clock;
    AppContext context(QCoreApplication::applicationDirPath(), settings, messages, clock);
    // The title must be set before StartApp, because every setting read and the preview's name use
    // it.
    context.gAppTitle = QStringLiteral("Tessara");

    // 1 is the exit code when StartApp fails. With run, run's own code is returned instead.
    int rc = 1;
    if (run)
        rc = run();
    else if (StartApp())
        rc = qapp.exec();
    // Released here only when no window ran DestroyApp.
    delete context.gPreview;
    context.gPreview = nullptr;
    // Runs on every way out, including a failed start and after DestroyApp has already closed the
    // connection.
    CloseDB();
    return rc;
}

bool StartApp()
{
    // The default file name is in place before InitApp, which replaces it only after the database
    // opens.
    app().gDBFile = app().appFolder() + QStringLiteral("/DBS/dbMain.db");
    if (!InitApp())
        return false;
    // The login window deletes itself when it is closed.
    auto* login = new FrmLogin;
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    return true;
}

bool InitApp()
{
    AppContext& a = app();
    const QString defaultFolder = a.appFolder() + QStringLiteral("/DBS");

    try {
        // The new service is built before the old one is deleted, so a constructor that throws
        // leaves gPreview as it was.
        auto* preview = new cFpPreview;
        delete a.gPreview;
        a.gPreview = preview;
        preview->SetAppName(a.gAppTitle);
    } catch (const std::exception& e) {
        showTrapped(e, "InitApp");
    }

    // The grid menu's report-column command opens its dialog through this.
    setReportColumnDialog(ShowReportColumnDialog);

    a.gUseColorTheme = true;
    a.gSpreadStyle = 1;

    try {
        // The setting defaults to "0". "2 " reads as 2, and non-numeric text reads as 0.
        a.gCSType = settingNumber(setting(QStringLiteral("환경설정"), QStringLiteral("CSType"),
                                           QStringLiteral("0")));
    } catch (const std::exception& e) {
        showTrapped(e, "InitApp");
    }

    try {
        // With CSType 0 the program's own DBS folder is always used and saved. Any other value
        // goes through resolveClientFolder.
        if (a.gCSType == 0) {
            SetDBPath(defaultFolder);
            if (!folderExists(a.gDBPath)) {
                MsgInfo(QStringLiteral("데이터베이스 파일을 찾을수 없습니다.\r\n")
                        + QDir::toNativeSeparators(a.gDBPath));
                return false;
            }
        } else if (!resolveClientFolder(defaultFolder)) {
            return false;
        }
    } catch (const std::exception& e) {
        // A trapped error here is shown, and the open below is still tried.
        showTrapped(e, "InitApp");
    }

    try {
        const QString file = a.gDBPath + QStringLiteral("/dbMain.db");
        // The file is opened at its local path, while gDBFile keeps the path as written, e.g.
        // "Z:/DBS/dbMain.db".
        if (!OpenDB(LocalPath(file), DatabasePassword()))
            return false;
        a.gDBFile = file;
        return true;
    } catch (const std::exception& e) {
        showTrapped(e, "InitApp");
    }
    // Reached only after an exception in the open step.
    return false;
}

void DestroyApp()
{
    try {
        // Each step is trapped on its own, so a failure while closing still lets the preview
        // service be released.
        CloseDB();
        ReleaseZipcodeConnection();
    } catch (const std::exception& e) {
        showTrapped(e, "DestroyApp");
    }
    try {
        // Releasing the service closes its print windows.
        QObject* preview = app().gPreview;
        // Cleared before the delete, so Main's later delete finds a null pointer and deletes
        // nothing twice.
        app().gPreview = nullptr;
        delete preview;
    } catch (const std::exception& e) {
        showTrapped(e, "DestroyApp");
    }
}

bool SetDBPath(const QString& folder)
{
    app().gDBPath = folder;
    // gDBPath changes even when the save fails. The result reports only on the save.
    return SaveSetting(app().gAppTitle, QStringLiteral("Config"), QStringLiteral("DB경로"), folder);
}

void GetLoginUserInfo(const QString& userCode)
{
    Recordset rs;
    try {
        long n;
        // A code gets a parameterised query. Without one, the login id goes into the SQL text
        // through SQLText.
        if (!userCode.isEmpty()) {
            n = OpenRecordset(rs, QStringLiteral("SELECT code, name FROM local_user WHERE code = ?"),
                              SqlParams{userCode});
        } else {
            n = OpenRecordset(rs,
                              QStringLiteral("SELECT code, name FROM local_user WHERE loginid = '")
                                  + SQLText(app().gLoginID) + QLatin1Char('\''),
                              0, 1);
        }
        // When no row matches, gUserCode and gUserName keep their earlier values.
        if (n > 0 && !rs.eof()) {
            app().gUserCode = rs.field(QStringLiteral("code")).toString();
            app().gUserName = rs.field(QStringLiteral("name")).toString();
        }
        CloseAdoObject(rs);
    } catch (const std::exception& e) {
        // The recordset is closed on both paths, and on the trapped path before the error box.
        CloseAdoObject(rs);
        showTrapped(e, "GetLoginUserInfo");
    }
}

void setMainWindowOpener(std::function<void()> opener)
{
    mainWindowOpener() = std::move(opener);
}

void OpenMainWindow()
{
    if (mainWindowOpener())
        mainWindowOpener()();
}

QString serverNotFoundText(const QString& appFolder)
{
    const QStringList lines = {
        QStringLiteral("서버 컴퓨터를 찾을 수 없습니다."),
        QStringLiteral("다음 사항을 확인바랍니다."),
        QString(),
        QStringLiteral("1. 서버컴퓨터가 켜져 있는지 확인하세요."),
        QString(),
        QStringLiteral("2. 서버컴퓨터를 현 컴퓨터보다 늦게 켰는지 확인하세요."),
        QStringLiteral("   서버컴퓨터는 항상 제일 먼저 켜야 하며,"),
        QStringLiteral("   완전히 부팅후 다른 컴퓨터를 켜야 합니다."),
        QString(),
        QStringLiteral("3. 서버컴퓨터의 이름이 바뀌었는지 확인하세요."),
        QString(),
        QStringLiteral("4. 서버컴퓨터를 다른 컴퓨터로 이전 했는지 확인하세요."),
        QString(),
        QStringLiteral("5. 위 모든 사항이 아니라면 윈도우탐색기에서"),
        QStringLiteral("   서버컴퓨터에 접근이 가능한지 확인하세요."),
        QStringLiteral("   서버컴퓨터를 찾을수 없거나 접근이 불가능하다면"),
        QStringLiteral("   네트워크 장애이므로 컴퓨터를 구매한 곳이나"),
        QStringLiteral("   네트워크 공사를 한 업체에 문의하셔서 장애를 복구하시면 됩니다."),
        QString(),
        QString(),
        QStringLiteral("※ 만약, 현 컴퓨터의 DB로 연결하고자 할 경우"),
        QStringLiteral("[") + QDir::toNativeSeparators(appFolder)
            + QStringLiteral("]폴더안의 [Ostrivan.exe]를 실행하시면 됩니다."),
    };
    // Joined with CR LF, so the empty entries become blank lines in the box.
    return lines.join(QStringLiteral("\r\n"));
}

QString DatabasePassword()
{
    Settings& s = app().settings();
    // A missing setting becomes the empty text.
    return readSecretOrPlainSetting(s, SecretStore(s.folder()), app().gAppTitle,
                                    QStringLiteral("Config"), QStringLiteral("DB암호"))
        .value_or(QString());
}

void InstallFontSubstitutes()
{
    installFontSubstitutes();
}
