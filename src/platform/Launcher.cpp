#include "platform/Launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QUrl>

#include <utility>

DesktopLauncher::DesktopLauncher(QString opener, int waitMs)
    : m_opener(std::move(opener)), m_waitMs(waitMs)
{
}

QString DesktopLauncher::defaultOpener()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return QStringLiteral("xdg-open");
#else
    return QString();
#endif
}

bool DesktopLauncher::openUrl(const QString& urlOrPath)
{
    const QFileInfo file(urlOrPath);
    const bool isFile = !urlOrPath.isEmpty() && file.exists();
    const QUrl url = isFile ? QUrl::fromLocalFile(file.absoluteFilePath())
                            : QUrl::fromUserInput(urlOrPath);
    if (m_opener.isEmpty())
        return QDesktopServices::openUrl(url);
    // A file goes by its full path, an address whole: neither reads as an
    // option of the opener (an absolute path starts with '/', an address with
    // its scheme).
    return runOpener(isFile ? file.absoluteFilePath() : url.toString(QUrl::FullyEncoded));
}

bool DesktopLauncher::runOpener(const QString& argument) const
{
    auto* process = new QProcess;
    process->setProgram(m_opener);
    process->setArguments({argument});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(m_waitMs)) {
        delete process;
        return false;
    }
    if (!process->waitForFinished(m_waitMs)) {
        // Some openers run the program themselves and end with it: this one
        // goes on alone, and is let go when it ends.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return opened;
}

bool DesktopLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}
