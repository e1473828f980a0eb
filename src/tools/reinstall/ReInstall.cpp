/*
 * Hands the program over to the reinstaller. run checks that the three companion files lie beside
 * the program, asks for confirmation, copies them to the staging folder, writes the reinstaller's
 * settings, pauses and starts the staged copy detached. Each failing step throws AppError with its
 * own number, which run catches and reports. Places, settings and launcher are passed in, so tests
 * can point them elsewhere.
 */
#include "tools/reinstall/ReInstall.h"

#include "core/AppContext.h"
#include "core/AppError.h"
#include "core/Messages.h"
#include "platform/Launcher.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace {
const QString kReInstaller = QStringLiteral("Calvetor.exe");
const QString kSettingsApp = QStringLiteral("Calvetor");
const QString kSection = QStringLiteral("Config");

// The error numbers the failure box shows for each kind of failed step.
constexpr long kPathError = 76;      // the staging folder cannot be made
constexpr long kCopyError = 70;      // a staged copy cannot be replaced
constexpr long kFileError = 75;      // a setting cannot be written
constexpr long kStartError = 53;     // the reinstaller does not start

// Pairs each companion file with the message shown when it is missing; the list's order decides
// which missing file is reported first.
struct Required {
    QString file;
    QString missing;
};

const QList<Required>& required()
{
    // Built once on first use and shared by requiredFiles, filesPresent and stage.
    static const QList<Required> list = {
        {kReInstaller, QStringLiteral("재설치관리자(Calvetor.exe)를 찾을 수 없습니다.")},
        {QStringLiteral("Fennrik.exe"), QStringLiteral("자동 다운로드(Fennrik.exe)를 찾을 수 없습니다.")},
        {QStringLiteral("libmySQL.dll"), QStringLiteral("DB라이브러리(libmySQL.dll)를 찾을 수 없습니다.")},
    };
    return list;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}
}

ReInstLauncher::ReInstLauncher(Places places, Settings& settings, Launcher& launcher)
    : m_places(std::move(places)), m_settings(settings), m_launcher(launcher),
      m_pause([] { QThread::msleep(1000); })
{
}

QStringList ReInstLauncher::requiredFiles()
{
    QStringList files;
    for (const Required& r : required())
        files.append(r.file);
    return files;
}

QString ReInstLauncher::defaultStagingFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without a writable data location, the home folder's .local/share is used: home /home/u gives
    // /home/u/.local/share/Korvell.
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Korvell");
}

bool ReInstLauncher::filesPresent() const
{
    for (const Required& r : required()) {
        if (!QFileInfo(m_places.appFolder + QLatin1Char('/') + r.file).isFile()) {
            // Only the first missing file is reported; the later ones are not checked.
            MsgBox(r.missing);
            return false;
        }
    }
    return true;
}

bool ReInstLauncher::confirmed() const
{
    // Asked wherever the program lies: the reinstaller empties its folder.
    const QString text = QStringLiteral("정말 재설치 하시겠습니까?\r\n[") + native(m_places.appFolder)
                         + QStringLiteral("]경로내 모든 파일 삭제됨(DB제외)\r\n\r\n")
                         + QStringLiteral("※ 개발자는 소스삭제 주의요함");
    // Only an explicit Yes goes on; any other answer returns false.
    return MsgBox(text, MsgIcon::Question, MsgButtons::YesNo, QString(), 1) == MsgYes;
}

void ReInstLauncher::stage() const
{
    const QString staging = m_places.stagingFolder;
    // An existing folder is reused; mkpath also makes any missing parent folders.
    if (!QFileInfo(staging).isDir() && !QDir().mkpath(staging))
        throw AppError(kPathError, QStringLiteral("폴더를 만들 수 없습니다: ") + native(staging));
    for (const Required& r : required()) {
        const QString target = staging + QLatin1Char('/') + r.file;
        // A copy left by an earlier run is replaced.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            QFile::remove(target);
        // QFile::copy does not overwrite an existing file, which is why any earlier copy or link
        // is removed first.
        if (!QFile::copy(m_places.appFolder + QLatin1Char('/') + r.file, target))
            throw AppError(kCopyError, QStringLiteral("파일을 복사할 수 없습니다: ") + native(target));
    }
}

void ReInstLauncher::writeSettings(const QString& dbFolderName, const QString& setupFileName) const
{
    // The keys are written in this order, and the first failed save stops the rest with a message
    // naming the settings file.
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("FileURL"), setupFileName},
        {QStringLiteral("DestAppPath"), native(m_places.appFolder)},
        {QStringLiteral("DBFoldName"), dbFolderName},
    };
    for (const auto& [key, value] : values) {
        if (!m_settings.save(kSettingsApp, kSection, key, value))
            throw AppError(kFileError, QStringLiteral("설정을 저장할 수 없습니다: ")
                                           + native(m_settings.filePath(kSettingsApp)));
    }
}

void ReInstLauncher::start() const
{
    const QString program = m_places.stagingFolder + QLatin1Char('/') + kReInstaller;
    if (!m_launcher.startDetached(program, {}))
        throw AppError(kStartError, QStringLiteral("재설치관리자를 실행할 수 없습니다: ") + native(program));
}

bool ReInstLauncher::run(const QString& dbFolderName, const QString& setupFileName)
{
    // Both checks show their own box, so nothing more is said on false.
    if (!filesPresent() || !confirmed())
        return false;
    try {
        stage();
        writeSettings(dbFolderName, setupFileName);
        m_pause();
        start();
        return true;
    } catch (const std::exception& e) {
        // A failed step leaves the program open: nothing has been started.
        ShowUnexpectedError(e, QStringLiteral("GoReInst"), OwnerKind::Module,
                            QStringLiteral("modReInst"));
        return false;
    }
}

bool GoReInst(const QString& dbFolderName, const QString& setupFileName)
{
    AppContext& a = app();
    // A fresh launcher for each call, staged under the default folder; the result tells the caller
    // whether to close.
    ReInstLauncher launcher({a.appFolder(), ReInstLauncher::defaultStagingFolder()}, a.settings(),
                            a.launcher());
    return launcher.run(dbFolderName, setupFileName);
}
