#pragma once

#include <QString>
#include <sys/types.h>

// Who may read and write a database's files: the mode and the group of the
// file and of its folder. A new database, a copy of one and a folder made to
// hold them get their access here, set after they are made, so that the
// umask never widens it: the office's data and the users' password hashes
// stay with the owner and the share's group.
class DatabaseFileAccess {
public:
    // A new database: the owner and the group only (file 0660, folder 0770),
    // the group the one the system gives.
    static DatabaseFileAccess forNewDatabase();
    // The access the database file and its folder have now (a new
    // database's for what cannot be read).
    static DatabaseFileAccess of(const QString& databaseFile);

    // Makes the folder, and every missing folder above it, with the
    // folder's access. True when the folder exists.
    bool makeFolder(const QString& folder) const;
    // Makes the file, which must not exist yet, empty with the file's access.
    bool createFile(const QString& file) const;

    struct Access {
        mode_t mode;
        gid_t group;   // -1: the one the system gives
    };

private:
    DatabaseFileAccess(Access file, Access folder) : m_file(file), m_folder(folder) {}

    Access m_file;
    Access m_folder;
};
