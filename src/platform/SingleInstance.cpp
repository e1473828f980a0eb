/*
 * One lock file per user and per program path: acquire takes the lock without waiting, and the
 * lock is held until the object is destroyed.
 */
#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

SingleInstance::SingleInstance(const QString& program, const QString& folder)
{
    const QFileInfo info(program);
    // canonicalFilePath is empty for a path that does not exist, and the absolute path is used
    // then.
    const QString canonical = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath()
                                                                 : info.canonicalFilePath();
    QString dir = folder;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    // The first 24 hex characters of the path's SHA-256, so copies installed in different places
    // take different locks.
    const QByteArray hash =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    // The user id keeps users apart also in a shared temporary folder.
    m_path = dir + QStringLiteral("/tessara-") + QString::number(::getuid()) + QLatin1Char('-')
             + QString::fromLatin1(hash) + QStringLiteral(".lock");
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0);   // only a dead owner makes a lock stale
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    // A lock already held counts as acquired; tryLock(0) does not wait.
    return m_lock->isLocked() || m_lock->tryLock(0);
}
