#pragma once

#include <QList>
#include <QString>
#include <optional>

// Drive letters stand for folders where a server's shared folder is mounted.
// The per-user table maps a letter ("Z:") to that local folder; paths that
// begin with a letter ("Z:\DBS") are kept as written and resolved here
// whenever the file system is touched. A letter with no entry does not exist.
// The table is the file drives.ini in the settings folder.
class DriveTable {
public:
    struct Entry {
        QString letter;        // "Z:"
        QString remote;        // the share as the user gave it (\\server\share\...)
        QString localFolder;   // where it is mounted on this computer
    };

    explicit DriveTable(QString settingsFolder);

    // "Z:" (upper case) when the path begins with a drive letter and colon,
    // followed by nothing or a separator; otherwise the empty text.
    static QString letterOf(const QString& path);

    std::optional<Entry> find(const QString& letter) const;
    QList<Entry> entries() const;
    void add(const Entry& entry);
    void remove(const QString& letter);
    // The first letter from `from` to Z: with no entry; empty when none.
    QString firstFreeLetter(QChar from = QLatin1Char('H')) const;

    // The local path of a path as the program writes it. Paths without a
    // letter are returned as they are. A letter with no entry resolves
    // below /dev/null, where nothing can exist, so that every test of
    // existence and every open fails as for a missing drive.
    QString localPath(const QString& path) const;

    QString filePath() const { return m_file; }

private:
    QString m_file;
};
