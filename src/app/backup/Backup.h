#pragma once

#include <QDialog>
#include <QString>

class PictureButton;

// Backup through the companion program "Brisvel.EXE" in the application
// folder, told the database folder through the setting
// "Backup" / "DB경로" / "경로". At most one backup is started per run
// (app().gBackUpStarted).

// Mode 0: to the local disk (no argument); mode 1: to the server
// (" SERVERUP"). True when the program has been started.
bool ExecBackUp(int mode, bool noQuestion, const QString& backupFolder);
QString GetBackUpArg(int mode);
// The exit's backup question. True when the exit may go on.
bool ExecBackUpAuto(const QString& backupFolder);
// The backup program's path.
QString BackUpProgram();

// The exit-backup dialog "데이터 백업": "서버백업", "하드백업" (Enter),
// "종 료", "취 소" (Esc). Result: the index of the button that closed it,
// 3 when closed any other way.
class frmMsgBackUp : public QDialog {
    Q_OBJECT
public:
    explicit frmMsgBackUp(QWidget* parent = nullptr);

    int Result() const { return m_result; }
    PictureButton* cmdResult(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int m_result = 3;
    PictureButton* m_buttons[4] = {};
};
