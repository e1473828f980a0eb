#pragma once

#include "platform/Launcher.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <memory>

// A stand-in for the desktop's opener (xdg-open): a shell script in the given
// folder that writes what it was handed to a file beside it, then runs the
// given ending ("exit 3", "kill -9 $$", "sleep 5", ...). Give its path to a
// DesktopLauncher.
struct OpenerScript {
    QString path;
    QString handedFile;

    OpenerScript(const QString& folder, const QString& ending)
        : path(QDir(folder).filePath(QStringLiteral("opener.sh"))),
          handedFile(QDir(folder).filePath(QStringLiteral("opener-handed.txt")))
    {
        QFile script(path);
        if (script.open(QIODevice::WriteOnly | QIODevice::Truncate))
            script.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + handedFile.toUtf8() + "'\n"
                         + ending.toUtf8() + "\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                              | QFileDevice::ExeOwner);
    }

    // What the opener was handed; empty when it never ran.
    QString handed() const
    {
        QFile f(handedFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// The desktop the test's program meets: with an ending, a DesktopLauncher over
// an OpenerScript that ends so; without one, no opener can be started at all.
class FailingDesktop {
public:
    FailingDesktop(TestApp& app, const QString& ending)
    {
        if (ending.isEmpty()) {
            app.launcher().succeed = false;
            return;
        }
        m_script = std::make_unique<OpenerScript>(app.appFolder(), ending);
        m_desktop = std::make_unique<DesktopLauncher>(m_script->path);
        app.context().setLauncher(*m_desktop);
    }

    // The opener put in place; null when none can be started.
    const OpenerScript* script() const { return m_script.get(); }

private:
    std::unique_ptr<OpenerScript> m_script;
    std::unique_ptr<DesktopLauncher> m_desktop;
};
