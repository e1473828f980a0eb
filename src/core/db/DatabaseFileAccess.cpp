#include "core/db/DatabaseFileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using Access = DatabaseFileAccess::Access;
constexpr gid_t kSystemsGroup = gid_t(-1);

// The group first: changing it clears the set-group-id bit. A group the
// user is no member of cannot be given; the mode still is. Where the file
// system keeps no modes of its own (a share whose server decides), what the
// server gives is what there is.
bool give(int fd, const Access& access)
{
    if (access.group != kSystemsGroup)
        (void)fchown(fd, uid_t(-1), access.group);
    return fchmod(fd, access.mode) == 0 || errno == EPERM || errno == ENOTSUP
           || errno == EOPNOTSUPP;
}

bool readAccess(const QString& path, mode_t keep, Access& access)
{
    struct stat st {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    access = {st.st_mode & keep, st.st_gid};
    return true;
}
}

DatabaseFileAccess DatabaseFileAccess::forNewDatabase()
{
    return {{0660, kSystemsGroup}, {0770, kSystemsGroup}};
}

DatabaseFileAccess DatabaseFileAccess::of(const QString& databaseFile)
{
    DatabaseFileAccess access = forNewDatabase();
    readAccess(databaseFile, 0777, access.m_file);
    // A folder's set-group-id bit keeps the files made in it in its group.
    readAccess(QFileInfo(databaseFile).absolutePath(), 0777 | S_ISGID, access.m_folder);
    return access;
}

bool DatabaseFileAccess::makeFolder(const QString& folder) const
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).path();
    if (parent == path || !makeFolder(parent))
        return false;
    const QByteArray name = QFile::encodeName(path);
    if (mkdir(name.constData(), 0700) != 0)
        return errno == EEXIST && QFileInfo(path).isDir();
    const int fd = open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const bool given = fd >= 0 && give(fd, m_folder);
    if (fd >= 0)
        close(fd);
    return given;
}

bool DatabaseFileAccess::createFile(const QString& file) const
{
    const int fd = open(QFile::encodeName(file).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool given = give(fd, m_file);
    close(fd);
    if (!given)
        QFile::remove(file);
    return given;
}
