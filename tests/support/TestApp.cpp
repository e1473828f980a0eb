#include "support/TestApp.h"

#include "app/db/DataAccess.h"
#include "app/db/DatabaseCreator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

QString schemaDir()
{
    const QByteArray env = qgetenv("TESSARA_SCHEMA_DIR");
    return env.isEmpty() ? QStringLiteral(TESSARA_SCHEMA_DIR_DEFAULT) : QString::fromLocal8Bit(env);
}

TestApp::TestApp(const QDateTime& now) : m_clock(now)
{
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    QDir(m_dir.path()).mkpath(QStringLiteral("DBS"));
    m_settings = std::make_unique<Settings>(m_dir.filePath(QStringLiteral("settings")));
    m_context = std::make_unique<AppContext>(m_dir.path(), *m_settings, m_messages, m_clock);
    m_context->setLauncher(m_launcher);
    m_context->gDBPath = m_dir.filePath(QStringLiteral("DBS"));
}

TestApp::~TestApp()
{
    setComponentVersionSource({});
    m_context.reset();
}

bool TestApp::openMainDb()
{
    if (!QFileInfo::exists(mainDbPath()))
        DatabaseCreator::create(mainDbPath(), schemaDir() + QStringLiteral("/schema.sql"));
    if (!OpenDB(mainDbPath(), QString()))
        return false;
    m_context->gDBFile = mainDbPath();
    return true;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}
