#pragma once

#include <QDialog>
#include <QPixmap>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The login window: an id and a password checked against local_user, three
// tries, the last id and (on request) the password remembered per computer
// user. Closing it after a successful login opens the main window; closing
// it in any other way ends the program.
class FrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit FrmLogin(QWidget* parent = nullptr);

    // Shown in the password box, unmasked, for an id without password.
    static QString hintText();

    bool loginOK() const { return m_bLoginOK; }
    int tryCount() const { return m_nTryCount; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    void loadForm();
    void DoLogin();
    void chkSavePwd_Click();
    void txtUser_Change();
    void txtPass_Change();
    void userGotFocus();
    void userLostFocus();
    void passGotFocus();
    void moveFocusTo(QWidget* target);
    // Key preview: true when the key was handled here.
    bool previewKey(QObject* source, QKeyEvent* event);
    void askQuit();

    bool hintShown() const;
    // The password box's text; empty while it shows the hint.
    QString passwordValue() const;
    void rememberPassword(const QString& password);

    QLineEdit* txtUser = nullptr;
    QLineEdit* txtPass = nullptr;
    QCheckBox* chkSavePwd = nullptr;
    QPushButton* btnLogin = nullptr;
    QPixmap m_background;

    bool m_bLoginOK = false;
    int m_nTryCount = 0;
    bool m_bIDChanged = false;
    bool m_bPwdChanged = false;
    QString m_idAtFocus;
    QString m_acceptedCode;   // the local_user row whose password was accepted
    bool m_closed = false;
};
