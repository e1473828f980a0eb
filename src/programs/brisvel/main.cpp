// Brisvel.EXE: the backup program. Command: Brisvel.EXE [SERVERUP]
// Reads the database folder from the setting "Backup" / "DB경로" / "경로"
// (the program folder's DBS when none is saved), and writes a consistent
// copy of dbMain.db, made with SQLite's online backup while the main program
// may still have it open, into a dated file: with SERVERUP in the database
// folder's Backup folder, otherwise in the program folder's Backup folder.
// BRISVEL_QUIET=1 runs it without windows (exit code 0 on success).
#include "platform/netdrive/DriveTable.h"
#include "app/backup/DatabaseBackup.h"
#include "platform/Settings.h"
#include "platform/widgets/CenterOnScreen.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

namespace {
void showDone(const QString& file)
{
    QLabel label(QStringLiteral("데이터 백업이 완료되었습니다.\n") + file);
    label.setWindowTitle(QStringLiteral("데이터 백업"));
    label.setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    label.setStyleSheet(QStringLiteral("QLabel { padding: 16px 24px; }"));
    label.adjustSize();
    centerOnScreen(label);
    label.show();
    QTimer::singleShot(3000, qApp, &QCoreApplication::quit);
    qApp->exec();
}
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool quiet = qEnvironmentVariable("BRISVEL_QUIET") == QLatin1String("1");
    bool serverMode = false;
    for (const QString& a : app.arguments().mid(1))
        if (a.trimmed().compare(QStringLiteral("SERVERUP"), Qt::CaseInsensitive) == 0)
            serverMode = true;

    const QString programFolder = QCoreApplication::applicationDirPath();
    Settings settings(Settings::defaultFolder());
    QString dbFolder = settings.value(QStringLiteral("Backup"), QStringLiteral("DB경로"),
                                      QStringLiteral("경로"))
                           .trimmed();
    if (dbFolder.isEmpty())
        dbFolder = programFolder + QStringLiteral("/DBS");
    // A folder on a network drive ("Z:\DBS") lies where that drive is mounted.
    dbFolder = DriveTable(settings.folder()).localPath(dbFolder);
    dbFolder = QDir::cleanPath(QDir::fromNativeSeparators(dbFolder));

    const QString source = dbFolder + QStringLiteral("/dbMain.db");
    const QString target = BackupTargetFolder(serverMode, dbFolder, programFolder);
    const BackupOutcome outcome = BackupDatabase(source, target, QDateTime::currentDateTime());

    if (outcome.ok) {
        std::printf("%s\n", qPrintable(outcome.file));
        if (!quiet)
            showDone(outcome.file);
        return 0;
    }
    std::fprintf(stderr, "%s\n", qPrintable(outcome.error));
    if (!quiet)
        QMessageBox::warning(nullptr, QStringLiteral("데이터 백업"),
                             QStringLiteral("데이터 백업에 실패했습니다.\n") + outcome.error);
    return 1;
}
