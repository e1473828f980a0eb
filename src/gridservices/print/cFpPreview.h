#pragma once

#include <QObject>
#include <QString>

// The one print-preview service of the program (gPreview). Start-up creates
// it and gives it the application name; shutdown releases it.
class cFpPreview : public QObject {
    Q_OBJECT
public:
    explicit cFpPreview(QObject* parent = nullptr);

    // The application name under which print settings are kept.
    void SetAppName(const QString& name);
    QString appName() const { return m_appName; }

private:
    QString m_appName;
};
