#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Launcher;
class Settings;

// The update command hands over to the reinstaller "Calvetor.exe", a
// companion program beside the program with its downloader "Fennrik.exe"
// and the client library "libmySQL.dll". The three are copied to a staging
// folder "Korvell" under the user's data folder (the reinstaller deletes
// the application folder, so it cannot run from there), the settings
// "Calvetor" / "Config" tell it what to install where, and it is started
// from the staging folder.
class ReInstLauncher {
public:
    struct Places {
        QString appFolder;       // the folder of the running program
        QString stagingFolder;   // where the reinstaller is copied and started from
    };

    ReInstLauncher(Places places, Settings& settings, Launcher& launcher);

    // True only when the reinstaller has been started: the caller then
    // closes the program. False after a missing file, a No to the question
    // or a failed step, each with its box; the program goes on.
    bool run(const QString& dbFolderName, const QString& setupFileName);

    // The pause between writing the settings and starting the reinstaller
    // (one second); tests put a no-op in its place.
    void setPause(std::function<void()> pause) { m_pause = std::move(pause); }

    static QStringList requiredFiles();
    // "<user data folder>/Korvell".
    static QString defaultStagingFolder();

private:
    bool filesPresent() const;
    bool confirmed() const;
    void stage() const;
    void writeSettings(const QString& dbFolderName, const QString& setupFileName) const;
    void start() const;

    Places m_places;
    Settings& m_settings;
    Launcher& m_launcher;
    std::function<void()> m_pause;
};

// The main window's update command: ReInstLauncher over the running
// program's folder, settings and launcher.
bool GoReInst(const QString& dbFolderName, const QString& setupFileName);
