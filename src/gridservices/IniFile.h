#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A Windows-style INI file read and written one key at a time. Writing a
// key rewrites only its own line (or adds it, or its section); every other
// line, comments and unknown sections included, stays as it was. Section
// and key names are matched without regard to letter case; blanks around
// values are dropped when reading.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }
    bool exists() const;

    std::optional<QString> find(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = QString()) const;
    // Writes at once, creating the file, the section or the key when
    // missing; false when the file cannot be written.
    bool setValue(const QString& section, const QString& key, const QString& value);

private:
    void load();
    int sectionLine(const QString& section) const;   // -1 when absent
    int sectionEnd(int headerLine) const;              // first line after the section
    static QString sectionName(const QString& line);   // empty when not a header

    QString m_path;
    QStringList m_lines;
    QString m_eol = QStringLiteral("\n");
};
