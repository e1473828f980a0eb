/*
 * Per-user INI settings: each application name is one file in the folder and each section a group.
 * Every read or write opens its own QSettings on that file. A write is synced at once, and it is
 * undone in memory when the disk does not take it.
 */
#include "platform/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString groupKey(const QString& section, const QString& key)
{
    // "section/key" puts the key into the [section] group of the INI file.
    return section + QLatin1Char('/') + key;
}
}

Settings::Settings(QString folder) : m_folder(std::move(folder))
{
    QDir().mkpath(m_folder);
}

QString Settings::defaultFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Without a standard configuration location, ~/.config is used; the program's own subfolder is
    // appended either way.
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Tessara");
}

QString Settings::filePath(const QString& app) const
{
    return m_folder + QLatin1Char('/') + app + QStringLiteral(".ini");
}

std::optional<QString> Settings::find(const QString& app, const QString& section,
                                      const QString& key) const
{
    QSettings s(filePath(app), QSettings::IniFormat);
    const QString k = groupKey(section, key);
    // contains tells a missing key apart from one that holds the empty text, which value() alone
    // could not.
    if (!s.contains(k))
        return std::nullopt;
    return s.value(k).toString();
}

QString Settings::value(const QString& app, const QString& section, const QString& key,
                        const QString& defaultValue) const
{
    return find(app, section, key).value_or(defaultValue);
}

bool Settings::contains(const QString& app, const QString& section, const QString& key) const
{
    return find(app, section, key).has_value();
}

namespace {
// Writes one change; when the file cannot be written the change is taken
// back, because QSettings keeps unwritten changes for the next reader of the
// same file and would show a value that never reached the disk.
bool writeChange(const QString& file, const QString& key, const std::optional<QString>& value)
{
    QSettings s(file, QSettings::IniFormat);
    // The old value, or its absence, is kept so that a failed write can put it back.
    std::optional<QString> before;
    if (s.contains(key))
        before = s.value(key).toString();
    if (value)
        s.setValue(key, *value);
    else
        s.remove(key);
    s.sync();
    // sync writes the file; any error status means the disk did not take the change.
    if (s.status() == QSettings::NoError)
        return true;
    if (before)
        s.setValue(key, *before);
    else
        s.remove(key);
    return false;
}
}

bool Settings::save(const QString& app, const QString& section, const QString& key,
                    const QString& value)
{
    return writeChange(filePath(app), groupKey(section, key), value);
}

bool Settings::remove(const QString& app, const QString& section, const QString& key)
{
    return writeChange(filePath(app), groupKey(section, key), std::nullopt);
}
