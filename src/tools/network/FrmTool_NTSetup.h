#pragma once

#include "tools/network/NetworkTree.h"

#include <QDialog>
#include <QString>
#include <functional>

class NetworkProvider;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "네트워크 설정": sets this computer up as the server, which keeps the
// database in its own application folder, or as a client, which reaches the
// server's shared application folder through a network drive. It writes the
// settings that start-up reads; they take effect at the next start. For a
// client it can find the server by itself: a shared folder named like the
// application folder on the Windows network, connected as a drive.
class FrmTool_NTSetup : public QDialog {
    Q_OBJECT
public:
    // The folder chooser: the chosen folder, or empty when cancelled.
    using FolderChooser = std::function<QString(QWidget* owner, const QString& title)>;

    explicit FrmTool_NTSetup(QWidget* parent = nullptr,
                             NetworkProvider* provider = nullptr);

    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }

    // The server path of the one shared folder named shareName on the
    // network ("\\server\share"); empty after a box when there is none or
    // more than one.
    QString FindServerShare(const QString& shareName);
    const NetworkTree& networkTree() const { return m_tree; }

    QPushButton* chkAdven() const { return m_chkAdven; }
    QRadioButton* optCSType(int index) const { return m_opt[index]; }
    QPushButton* btnSave() const { return m_btnSave; }
    QPushButton* btnClose() const { return m_btnClose; }
    QLabel* lblStatus() const { return m_lblStatus; }
    QGroupBox* FraSvrSetup() const { return m_frame; }
    QCheckBox* chkAutoFindSvr() const { return m_chkAutoFindSvr; }
    QLineEdit* txtInput(int index) const { return m_txt[index]; }
    QPushButton* btnPath() const { return m_btnPath; }
    QPushButton* btnAutoNTDrv() const { return m_btnAutoNTDrv; }

    int fullHeight() const { return m_fullHeight; }
    int compactHeight() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load();
    void EnableServerInputs(bool enabled);
    void ShowAdvanced(bool show);
    void optCSType_Click(int index);
    void btnPath_Click();
    void btnAutoNTDrv_Click();
    void btnSave_Click();
    bool saveSetting(const QString& section, const QString& key, const QString& value);

    NetworkProvider& m_provider;
    NetworkTree m_tree;
    FolderChooser m_chooseFolder;
    int m_fullHeight = 0;

    QPushButton* m_chkAdven = nullptr;
    QRadioButton* m_opt[2] = {};
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnClose = nullptr;
    QLabel* m_lblStatus = nullptr;
    QGroupBox* m_frame = nullptr;
    QCheckBox* m_chkAutoFindSvr = nullptr;
    QLineEdit* m_txt[2] = {};
    QPushButton* m_btnPath = nullptr;
    QPushButton* m_btnAutoNTDrv = nullptr;
};

// The server path that a folder chosen in the folder chooser stands for:
// a share mounted by GVfs gives "\\server\share[\folder...]"; any other
// folder is returned as it is, in native form.
QString ServerPathOfFolder(const QString& folder);
