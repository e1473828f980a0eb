#pragma once

#include "core/AppContext.h"
#include "platform/ActivationAfterModal.h"
#include "platform/Clock.h"
#include "platform/ImmediateAccessKeys.h"
#include "platform/Launcher.h"
#include "platform/MessageService.h"
#include "platform/Settings.h"
#include "platform/InputOrder.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

// One test's world: a temporary application folder, its own settings folder,
// scripted message boxes, a recording launcher, a clock standing at a fixed
// time, access keys that act at once, modal boxes that give the activation
// back and input taken in the order it was made, as in the program,
// and the application context over them. While it lives, passwords are
// hashed at the lowest cost. Create one per test function (init/cleanup) so
// that nothing leaks from one case to the next.
class TestApp {
public:
    explicit TestApp(const QDateTime& now = QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    ~TestApp();

    QString appFolder() const { return m_dir.path(); }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    AppContext& context() { return *m_context; }
    Settings& settings() { return *m_settings; }
    ScriptedMessageService& messages() { return m_messages; }
    FixedClock& clock() { return m_clock; }
    // What would have been started or opened; no test starts a program or
    // opens an address unless it puts another launcher in place.
    RecordingLauncher& launcher() { return m_launcher; }

    // Creates DBS/dbMain.db from the schema file (when missing) and opens it
    // as the program's connection. False when either step fails.
    bool openMainDb();
    QString mainDbPath() const { return path(QStringLiteral("DBS/dbMain.db")); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Settings> m_settings;
    ScriptedMessageService m_messages;
    FixedClock m_clock;
    RecordingLauncher m_launcher;
    ImmediateAccessKeys m_accessKeys;
    ActivationAfterModal m_afterModal;
    InputOrder m_inputOrder;
    std::unique_ptr<AppContext> m_context;
};

// The folder that holds schema.sql and the other schema files.
QString schemaDir();

// Writes the file anew with the content (none: an empty file), making its
// folder first. False when it cannot be written whole.
bool writeFile(const QString& path, const QByteArray& content = {});
