#pragma once

#include <QString>
#include <optional>

// Per-user settings as a tree application / section / key. Each application
// name is one INI file in the settings folder; sections are groups.
// A missing key is told apart from a key that holds an empty text.
class Settings {
public:
    // folder: where the INI files live (a temporary folder in tests).
    explicit Settings(QString folder);

    // The standard per-user folder of this program's settings.
    static QString defaultFolder();

    QString folder() const { return m_folder; }

    std::optional<QString> find(const QString& app, const QString& section,
                                const QString& key) const;
    // The stored text, or the default when the key is missing.
    QString value(const QString& app, const QString& section, const QString& key,
                  const QString& defaultValue = QString()) const;
    bool contains(const QString& app, const QString& section, const QString& key) const;

    // Saves and writes the file at once. False when the file could not be
    // written; the value read back is then still the one on disk.
    bool save(const QString& app, const QString& section, const QString& key,
              const QString& value);
    bool remove(const QString& app, const QString& section, const QString& key);

    QString filePath(const QString& app) const;

private:
    QString m_folder;
};
