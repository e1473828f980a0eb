/*
 * Puts the file and colour dialogs behind the CommonDialogs interface. Callers go through
 * commonDialogs(), which gives Qt's dialogs unless setCommonDialogs installed others, such as the
 * scripted ones that queue answers and record requests. CMDialogOpenFile adds a start folder
 * remembered for the run and a default picture filter. The Qt implementation then turns that
 * filter into Qt's form through qtFileFilter.
 */
#include "app/background/CommonDialogs.h"

#include "core/AppContext.h"
#include "platform/WinColor.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
// Not owned; null means Qt's dialogs are used.
CommonDialogs* g_dialogs = nullptr;

// The folder of the last chosen picture, for this run. It belongs to the
// application folder it was chosen under, so a new context starts afresh.
struct Remembered {
    QString appFolder;
    QString folder;
};

// A function-local static, so the memory is created on first use and lasts for the run.
Remembered& remembered()
{
    static Remembered r;
    return r;
}

const QString kPictureFilter = QStringLiteral("Pictures (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif");
}

QString qtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Takes entries two at a time, and a trailing description without patterns is dropped.
    // Example: "Pictures (*.bmp;*.jpg)|*.bmp;*.jpg" gives "Pictures (*.bmp *.jpg)": the
    // description is cut at its first parenthesis, and the patterns, with spaces instead of
    // semicolons, are put in its place.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const int paren = description.indexOf(QLatin1Char('('));
        if (paren >= 0)
            description = description.left(paren);
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        result.append(description.trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return result.join(QStringLiteral(";;"));
}

QString QtCommonDialogs::openFile(QWidget* parent, const QString& title,
                                  const QString& startFolder, const QString& initialFile,
                                  const QString& filter)
{
    const QFileInfo initial(initialFile);
    // Only the file name of initialFile is kept, placed in startFolder; its own folder part is
    // ignored.
    const QString start = initialFile.isEmpty() ? startFolder
                                                : QDir(startFolder).filePath(initial.fileName());
    return QFileDialog::getOpenFileName(parent, title, start, qtFileFilter(filter));
}

int QtCommonDialogs::chooseColor(QWidget* parent, const QString& title, int color)
{
    const QColor chosen = QColorDialog::getColor(winColor(color), parent, title);
    // A cancelled dialog returns an invalid colour, which is mapped to -1 here.
    return chosen.isValid() ? winColorValue(chosen) : -1;
}

QString ScriptedCommonDialogs::openFile(QWidget*, const QString& title, const QString& startFolder,
                                        const QString& initialFile, const QString& filter)
{
    // Recorded before answering, so a dialog with no queued answer still appears in requests().
    m_requests.append({QStringLiteral("file"), title, startFolder, initialFile, filter, 0});
    if (m_files.empty())
        return QString();
    const QString answer = m_files.front();
    m_files.pop_front();
    return answer;
}

int ScriptedCommonDialogs::chooseColor(QWidget*, const QString& title, int color)
{
    m_requests.append({QStringLiteral("color"), title, QString(), QString(), QString(), color});
    if (m_colors.empty())
        return -1;
    const int answer = m_colors.front();
    m_colors.pop_front();
    return answer;
}

CommonDialogs& commonDialogs()
{
    static QtCommonDialogs qtDialogs;
    return g_dialogs ? *g_dialogs : qtDialogs;
}

void setCommonDialogs(CommonDialogs* dialogs)
{
    g_dialogs = dialogs;
}

QString CMDialogOpenFile(QWidget* parent, const QString& title, const QString& initialFile,
                         const QString& filter)
{
    Remembered& r = remembered();
    // A change of application folder drops the remembered folder. A remembered folder that no
    // longer exists falls back to the application folder.
    if (r.appFolder != app().appFolder()) {
        r.appFolder = app().appFolder();
        r.folder.clear();
    }
    if (r.folder.isEmpty() || !QFileInfo(r.folder).isDir())
        r.folder = app().appFolder();
    const QString chosen = commonDialogs().openFile(parent, title, r.folder, initialFile,
                                                    filter.isEmpty() ? kPictureFilter : filter);
    if (chosen.isEmpty())
        return QString();
    const QString path = QDir::toNativeSeparators(chosen);
    // Remembers the folder of the native path; for example, C:\pics\a.jpg leaves C:\pics as the
    // start of the next call.
    const int slash = path.lastIndexOf(QDir::separator());
    if (slash >= 0)
        r.folder = path.left(slash);
    return path;
}

int CMDialogColor(QWidget* parent, const QString& title, int color)
{
    return commonDialogs().chooseColor(parent, title, color);
}
