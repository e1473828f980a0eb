#include "platform/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString groupKey(const QString& section, const QString& key)
{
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

bool Settings::save(const QString& app, const QString& section, const QString& key,
                    const QString& value)
{
    QSettings s(filePath(app), QSettings::IniFormat);
    s.setValue(groupKey(section, key), value);
    s.sync();
    return s.status() == QSettings::NoError;
}

void Settings::remove(const QString& app, const QString& section, const QString& key)
{
    QSettings s(filePath(app), QSettings::IniFormat);
    s.remove(groupKey(section, key));
    s.sync();
}
