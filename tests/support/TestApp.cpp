/*
 * Builds each test's surroundings. The constructor sets the Korean locale, installs the cheap
 * password hash, makes the DBS folder and builds the settings and the application context over the
 * members. openMainDb then creates the main database from schema.sql if needed and opens it. The
 * destructor clears the hooks before the context goes.
 */
#include "support/TestApp.h"

#include "core/db/DataAccess.h"
#include "core/db/DatabaseCreator.h"
#include "platform/PasswordHash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <sodium.h>

QString schemaDir()
{
    const QByteArray env = qgetenv("TESSARA_SCHEMA_DIR");
    // An empty variable counts as unset, so the built-in default folder is used.
    return env.isEmpty() ? QStringLiteral(TESSARA_SCHEMA_DIR_DEFAULT) : QString::fromLocal8Bit(env);
}

namespace {
// Fixtures hash passwords by the dozen; at the program's cost each takes a
// good part of a second. The lowest cost gives a hash of the same form,
// checked the same way.
QString cheapPasswordHash(const QString& password)
{
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // A nonzero result gives an empty string instead of a hash.
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_MIN,
                          crypto_pwhash_MEMLIMIT_MIN)
        != 0)
        return QString();
    return QString::fromLatin1(out);
}
}

TestApp::TestApp(const QDateTime& now) : m_clock(now)
{
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    PasswordHash::init();
    // Set after init, and in force until the destructor clears it.
    PasswordHash::setHashHook(cheapPasswordHash);
    QDir(m_dir.path()).mkpath(QStringLiteral("DBS"));
    m_settings = std::make_unique<Settings>(m_dir.filePath(QStringLiteral("settings")));
    m_context = std::make_unique<AppContext>(m_dir.path(), *m_settings, m_messages, m_clock);
    m_context->setLauncher(m_launcher);
    m_context->gDBPath = m_dir.filePath(QStringLiteral("DBS"));
}

TestApp::~TestApp()
{
    setComponentVersionSource({});
    PasswordHash::setHashHook({});
    m_context.reset();
}

bool TestApp::openMainDb()
{
    // A database file that already exists is opened as it is, without reapplying the schema.
    if (!QFileInfo::exists(mainDbPath()))
        DatabaseCreator::create(mainDbPath(), schemaDir() + QStringLiteral("/schema.sql"));
    if (!OpenDB(mainDbPath(), QString()))
        return false;
    // Recorded only once the open succeeded.
    m_context->gDBFile = mainDbPath();
    return true;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // WriteOnly truncates an existing file, and a short write counts as failure.
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}
