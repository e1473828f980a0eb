#pragma once

#include <QString>
#include <QStringList>
#include <QList>

// Starts other programs and opens documents and web addresses, never through
// a shell and never waiting for them.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Opens a web address or a file with the desktop's default program.
    virtual bool openUrl(const QString& urlOrPath) = 0;
    // Starts a program with an argument list; true when it started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

class DesktopLauncher : public Launcher {
public:
    bool openUrl(const QString& urlOrPath) override;
    bool startDetached(const QString& program, const QStringList& arguments) override;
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
