/*
 * Reads an INI file into a list of lines, finds sections and keys by scanning those lines, and
 * writes the whole list back through QSaveFile. The list is loaded on construction and loaded
 * again before every write, so a write starts from the file as it is on disk. The line ending is
 * picked up at load time: one CRLF anywhere makes every written line end in CRLF. Section and key
 * lookups both go through sectionLine and sectionEnd, and keyOf splits each candidate line.
 */
#include "gridservices/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

IniFile::IniFile(QString path) : m_path(std::move(path))
{
    // A missing or unreadable file leaves m_lines empty, so lookups return nullopt and the first
    // setValue creates the file.
    load();
}

bool IniFile::exists() const
{
    return QFileInfo::exists(m_path);
}

void IniFile::load()
{
    m_lines.clear();
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(f.readAll());
    if (text.contains(QLatin1String("\r\n")))
        m_eol = QStringLiteral("\r\n");
    // Splitting on '\n' and then chopping '\r' reads both endings. For example, "a\r\nb\r\n" gives
    // "a\r", "b\r" and "", which become "a", "b" and "".
    m_lines = text.split(QLatin1Char('\n'));
    for (QString& l : m_lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // Dropping this empty last entry matters because setValue appends m_eol after the join;
    // without it, every rewrite would add a blank line.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();   // the final line break
}

QString IniFile::sectionName(const QString& line)
{
    const QString t = line.trimmed();
    // "[ Main ]" gives "Main". "[]" gives an empty name, which callers treat as not a header, so
    // it counts as part of the section above.
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return QString();
}

int IniFile::sectionLine(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString name = sectionName(m_lines[i]);
        // The first matching header wins, so keys under a repeated header further down are not
        // seen.
        if (!name.isEmpty() && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int headerLine) const
{
    int i = headerLine + 1;
    // A section runs up to the next header or the end of the file, and its blank and comment lines
    // are included.
    while (i < m_lines.size() && sectionName(m_lines[i]).isEmpty())
        ++i;
    return i;
}

static bool keyOf(const QString& line, QString& key, QString& value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return false;
    // The split is at the first '=', so "a=b=c" gives key "a" and value "b=c".
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
    return !key.isEmpty();
}

std::optional<QString> IniFile::find(const QString& section, const QString& key) const
{
    const int h = sectionLine(section);
    if (h < 0)
        return std::nullopt;
    const int end = sectionEnd(h);
    for (int i = h + 1; i < end; ++i) {
        QString k, v;
        if (keyOf(m_lines[i], k, v) && k.compare(key, Qt::CaseInsensitive) == 0) {
            // Only a pair of quotes around the whole trimmed value is removed. The size check
            // keeps a lone '"' as it is.
            if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return std::nullopt;
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    return find(section, key).value_or(defaultValue);
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    // Reloading keeps lines that another writer added since this object read the file. Anything
    // held only in memory is replaced by the file's content.
    load();   // another writer may have added lines since we read
    const QString line = key + QLatin1Char('=') + value;
    int h = sectionLine(section);
    if (h < 0) {
        m_lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        m_lines.append(line);
    } else {
        const int end = sectionEnd(h);
        int found = -1;
        for (int i = h + 1; i < end && found < 0; ++i) {
            QString k, v;
            if (keyOf(m_lines[i], k, v) && k.compare(key, Qt::CaseInsensitive) == 0)
                found = i;
        }
        if (found >= 0) {
            QString k, v;
            keyOf(m_lines[found], k, v);
            // The key is written as the file already spells it, with no blanks around '='.
            // Anything else on the old line, quotes included, is lost.
            m_lines[found] = k + QLatin1Char('=') + value;
        } else {
            int at = end;
            while (at > h + 1 && m_lines[at - 1].trimmed().isEmpty())
                --at;   // after the section's last line, before blank lines
            m_lines.insert(at, line);
        }
    }
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file in
    // place. The result is that of commit.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write((m_lines.join(m_eol) + m_eol).toUtf8());
    return f.commit();
}
