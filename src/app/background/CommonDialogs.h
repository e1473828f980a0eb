#pragma once

#include <QList>
#include <QString>
#include <deque>

class QWidget;

// The picture-file and colour dialogs, behind one seam so that tests can
// answer them without showing anything.
class CommonDialogs {
public:
    virtual ~CommonDialogs() = default;
    // The chosen file's full path, or "" when cancelled. The filter is in
    // the form "Pictures (*.bmp;*.jpg)|*.bmp;*.jpg" (description|patterns,
    // pairs joined by "|").
    virtual QString openFile(QWidget* parent, const QString& title, const QString& startFolder,
                             const QString& initialFile, const QString& filter) = 0;
    // The chosen colour as R + 256 G + 65536 B, or -1 when cancelled.
    virtual int chooseColor(QWidget* parent, const QString& title, int color) = 0;
};

// Production: Qt's file and colour dialogs.
class QtCommonDialogs : public CommonDialogs {
public:
    QString openFile(QWidget* parent, const QString& title, const QString& startFolder,
                     const QString& initialFile, const QString& filter) override;
    int chooseColor(QWidget* parent, const QString& title, int color) override;
};

// Tests: answers are queued; every request is recorded. A dialog without a
// queued answer is cancelled.
class ScriptedCommonDialogs : public CommonDialogs {
public:
    struct Request {
        QString kind;   // "file" or "color"
        QString title;
        QString startFolder;
        QString initialFile;
        QString filter;
        int color = 0;
    };
    QString openFile(QWidget* parent, const QString& title, const QString& startFolder,
                     const QString& initialFile, const QString& filter) override;
    int chooseColor(QWidget* parent, const QString& title, int color) override;

    void queueFile(const QString& path) { m_files.push_back(path); }
    void queueColor(int color) { m_colors.push_back(color); }
    const QList<Request>& requests() const { return m_requests; }

private:
    std::deque<QString> m_files;
    std::deque<int> m_colors;
    QList<Request> m_requests;
};

// The dialogs in use: Qt's unless a test set others (null restores Qt's).
CommonDialogs& commonDialogs();
void setCommonDialogs(CommonDialogs* dialogs);

// A picture file chosen by the user, starting in the folder of the last
// choice of this run (or the application folder); "" when cancelled. An
// empty filter means pictures.
QString CMDialogOpenFile(QWidget* parent, const QString& title, const QString& initialFile,
                         const QString& filter = QString());
// A colour chosen by the user, or -1 when cancelled.
int CMDialogColor(QWidget* parent, const QString& title, int color);

// "Desc (*.a;*.b)|*.a;*.b" as Qt's file dialogs take it.
QString qtFileFilter(const QString& filter);
