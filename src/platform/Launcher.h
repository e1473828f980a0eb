#pragma once

#include <QString>
#include <QStringList>
#include <QList>

// Starts other programs and opens documents and web addresses, never through
// a shell.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Opens a web address or a file with the desktop's default program; true
    // when the desktop took it.
    virtual bool openUrl(const QString& urlOrPath) = 0;
    // Starts a program with an argument list, without waiting for it; true
    // when it started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

// Where the desktop has an opener program (xdg-open), the address or file is
// handed to it and its answer awaited for a few seconds: an opener that does
// not start, or ends with an error (no program for the file type, none for
// web pages), has not opened it. One still running then is taken to be
// showing it and left to go on.
class DesktopLauncher : public Launcher {
public:
    static constexpr int kOpenerWaitMs = 3000;

    // opener: the program handed the address or file; empty for the desktop's
    // own (the system's opener where it has one).
    explicit DesktopLauncher(QString opener = defaultOpener(), int waitMs = kOpenerWaitMs);

    bool openUrl(const QString& urlOrPath) override;
    bool startDetached(const QString& program, const QStringList& arguments) override;

    static QString defaultOpener();

private:
    bool runOpener(const QString& argument) const;

    QString m_opener;
    int m_waitMs;
};

// Tests: records what would have been opened or started.
class RecordingLauncher : public Launcher {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };
    bool openUrl(const QString& urlOrPath) override
    {
        opened.append(urlOrPath);
        return succeed;
    }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        started.append({program, arguments});
        return succeed;
    }
    QStringList opened;
    QList<Start> started;
    bool succeed = true;
};
