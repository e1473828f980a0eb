/*
 * Keeps the letter-to-folder table in an INI file, one group per bare letter holding Remote and
 * Local keys. Every method opens its own QSettings on the file, so each lookup reads what the last
 * add or remove wrote; entries, firstFreeLetter and localPath all go through find.
 */
#include "platform/netdrive/DriveTable.h"

#include <QDir>
#include <QSettings>

namespace {
const QLatin1String kRemote("Remote");
const QLatin1String kLocal("Local");

// The group of a letter in the file: the bare letter, "Z".
QString groupOf(const QString& letter)
{
    // "z:" and "Z:\DBS" alike give "Z".
    return letter.left(1).toUpper();
}
}

DriveTable::DriveTable(QString settingsFolder)
    : m_file(std::move(settingsFolder) + QStringLiteral("/drives.ini"))
{
}

QString DriveTable::letterOf(const QString& path)
{
    // A letter followed by anything but a separator is no drive: "C:foo" and "ZZ" give the empty
    // text.
    if (path.size() < 2 || path[1] != QLatin1Char(':'))
        return QString();
    const QChar c = path[0].toUpper();
    if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
        return QString();
    if (path.size() > 2 && path[2] != QLatin1Char('\\') && path[2] != QLatin1Char('/'))
        return QString();
    return QString(c) + QLatin1Char(':');
}

std::optional<DriveTable::Entry> DriveTable::find(const QString& letter) const
{
    const QString l = letterOf(letter.left(2));
    if (l.isEmpty())
        return std::nullopt;
    QSettings s(m_file, QSettings::IniFormat);
    s.beginGroup(groupOf(l));
    // A group counts as an entry only when its Local key is there.
    if (!s.contains(kLocal))
        return std::nullopt;
    return Entry{l, s.value(kRemote).toString(), s.value(kLocal).toString()};
}

QList<DriveTable::Entry> DriveTable::entries() const
{
    QList<Entry> out;
    QSettings s(m_file, QSettings::IniFormat);
    // Groups that are no letter give no entry through find and are skipped.
    for (const QString& group : s.childGroups()) {
        if (auto e = find(group + QLatin1Char(':')))
            out.append(*e);
    }
    return out;
}

void DriveTable::add(const Entry& entry)
{
    const QString l = letterOf(entry.letter.left(2));
    if (l.isEmpty())
        return;
    QSettings s(m_file, QSettings::IniFormat);
    s.beginGroup(groupOf(l));
    s.setValue(kRemote, entry.remote);
    s.setValue(kLocal, entry.localFolder);
    s.endGroup();
    // sync writes the file now, so that the next QSettings opened on it sees the change.
    s.sync();
}

void DriveTable::remove(const QString& letter)
{
    const QString l = letterOf(letter.left(2));
    if (l.isEmpty())
        return;
    QSettings s(m_file, QSettings::IniFormat);
    s.remove(groupOf(l));
    s.sync();
}

QString DriveTable::firstFreeLetter(QChar from) const
{
    // A lower-case from is raised to upper case; a from past Z finds nothing and gives the empty
    // text.
    for (char16_t c = from.toUpper().unicode(); c <= u'Z'; ++c) {
        const QString letter = QString(QChar(c)) + QLatin1Char(':');
        if (!find(letter))
            return letter;
    }
    return QString();
}

QString DriveTable::localPath(const QString& path) const
{
    const QString letter = letterOf(path);
    if (letter.isEmpty())
        return path;
    // "Z:\DBS\a.txt" gives rest "/DBS/a.txt"; with Local "/mnt/z" the result is
    // "/mnt/z/DBS/a.txt", without an entry "/dev/null/Z/DBS/a.txt". A listed letter with an empty
    // Local also resolves below /dev/null.
    QString rest = path.mid(2);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const std::optional<Entry> entry = find(letter);
    if (!entry || entry->localFolder.isEmpty())
        return QStringLiteral("/dev/null/") + letter.left(1) + rest;
    return QDir::cleanPath(entry->localFolder + QLatin1Char('/') + rest);
}
