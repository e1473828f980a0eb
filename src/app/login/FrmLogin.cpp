/*
 * Shows the login window: an id box that forces capitals, a password box, a save-password check
 * box and a default login button, laid out in twips and filled from the Config settings. Enter or
 * the button checks the login, stores a changed id and a changed password that is to be saved, and
 * closes on success or on the third failure. closeEvent then either opens the main window or ends
 * the program, once. Normal echo mode in the password box marks the hint text, which passwordValue
 * turns into an empty password.
 */
#include "app/login/FrmLogin.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/SettingsWrite.h"
#include "app/login/LoginCheck.h"
#include "app/startup/Startup.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QValidator>

namespace {
const QLatin1String kForm("FrmLogin");

// Outer size of the window in twips. The fixed single border takes 3 pixels
// at each side; border and caption take 22 pixels of the height, which
// leaves the lowest control (its bottom at 93 pixels) inside.
constexpr int kOuterWidth = 5340;
constexpr int kOuterHeight = 1740;
// At 15 twips to the pixel, frameX is 90 and frameY 330 twips, so the client area is (5340 - 90) /
// 15 = 350 by (1740 - 330) / 15 = 94 pixels; the login button's bottom, 990 + 405 = 1395 twips, is
// the 93 pixels named above.
int frameX() { return 3 * 2 * twipsPerPixelX(); }
int frameY() { return 22 * twipsPerPixelY(); }

// Every character typed into the id box goes in as a capital.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the text in place and never refuses it, so typed and pasted ids alike become
    // capitals.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// The login button's picture: a key on a green disc.
QPixmap loginPicture()
{
    QPixmap pm(44, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 22);
    g.setColorAt(0, QColor(120, 200, 120));
    g.setColorAt(1, QColor(40, 140, 60));
    p.setBrush(g);
    p.setPen(QPen(QColor(30, 100, 45), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, 43, 21), 6, 6);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(14, 11), 4.5, 4.5);
    p.drawLine(QPointF(18.5, 11), QPointF(33, 11));
    p.drawLine(QPointF(28, 11), QPointF(28, 15));
    p.drawLine(QPointF(32, 11), QPointF(32, 15));
    return pm;
}

QFont boxFont()
{
    QFont f(QStringLiteral("굴림"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    return f;
}

bool isWindowSwitch(const QFocusEvent* e)
{
    // A message box taking or giving back the focus is no move between
    // this window's controls.
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}
}

QString FrmLogin::hintText()
{
    return QStringLiteral("엔터를 치세요");
}

FrmLogin::FrmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
    setSizeGripEnabled(false);
    // The fixed size is the client area, the outer size less the frame, so the whole window comes
    // to kOuterWidth by kOuterHeight.
    setFixedSize(twipsToPixelsX(kOuterWidth - frameX()), twipsToPixelsY(kOuterHeight - frameY()));
    buildControls();
    loadForm();

    // Centred on the screen, frame included.
    if (QScreen* s = screen()) {
        const QRect avail = s->availableGeometry();
        move(avail.center().x() - twipsToPixelsX(kOuterWidth) / 2,
             avail.center().y() - twipsToPixelsY(kOuterHeight) / 2);
    }
}

void FrmLogin::buildControls()
{
    QPalette boxPalette = palette();
    boxPalette.setColor(QPalette::Base, QColor(238, 255, 238));

    txtUser = new QLineEdit(this);
    txtUser->setObjectName(QStringLiteral("txtUser"));
    txtUser->setGeometry(twipsRect(1230, 630, 1335, 315));
    txtUser->setPalette(boxPalette);
    txtUser->setFont(boxFont());
    txtUser->setValidator(new UpperCaseValidator(txtUser));

    txtPass = new QLineEdit(this);
    txtPass->setObjectName(QStringLiteral("txtPass"));
    txtPass->setGeometry(twipsRect(3450, 630, 1650, 315));
    txtPass->setPalette(boxPalette);
    txtPass->setFont(boxFont());
    txtPass->setEchoMode(QLineEdit::Password);

    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Button, Qt::white);

    chkSavePwd = new QCheckBox(QStringLiteral("저장"), this);
    chkSavePwd->setObjectName(QStringLiteral("chkSavePwd"));
    chkSavePwd->setGeometry(twipsRect(3435, 1080, 690, 225));
    chkSavePwd->setPalette(white);
    chkSavePwd->setAutoFillBackground(true);

    btnLogin = new QPushButton(this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->setGeometry(twipsRect(4230, 990, 840, 405));
    btnLogin->setPalette(white);
    btnLogin->setIcon(QIcon(loginPicture()));
    btnLogin->setIconSize(QSize(44, 22));
    btnLogin->setAccessibleName(QStringLiteral("로그인"));
    btnLogin->setDefault(true);

    setTabOrder(txtUser, txtPass);
    setTabOrder(txtPass, chkSavePwd);
    setTabOrder(chkSavePwd, btnLogin);

    // The window sees every key before its controls.
    for (QWidget* w : {static_cast<QWidget*>(txtUser), static_cast<QWidget*>(txtPass),
                       static_cast<QWidget*>(chkSavePwd), static_cast<QWidget*>(btnLogin)})
        w->installEventFilter(this);

    connect(btnLogin, &QPushButton::clicked, this, &FrmLogin::DoLogin);
    connect(chkSavePwd, &QCheckBox::clicked, this, &FrmLogin::chkSavePwd_Click);
    // textChanged also fires on setText, so both slots check isVisible to ignore the text loadForm
    // sets before the window is shown.
    connect(txtUser, &QLineEdit::textChanged, this, &FrmLogin::txtUser_Change);
    connect(txtPass, &QLineEdit::textChanged, this, &FrmLogin::txtPass_Change);
}

void FrmLogin::loadForm()
{
    AppContext& a = app();
    setWindowTitle(a.gAppTitle + QStringLiteral(" 로그인"));
    const QString picture = a.appFolder() + QStringLiteral("/Image/loginbg.jpg");
    if (QFileInfo::exists(picture))
        m_background.load(picture);

    Settings& s = a.settings();
    const QString config = QStringLiteral("Config");
    // Checked only when SavePWD reads as 1; a missing value defaults to "0".
    chkSavePwd->setChecked(
        settingNumber(s.value(a.gAppTitle, config, QStringLiteral("SavePWD"), QStringLiteral("0")))
        == 1);

    QString id = s.value(a.gAppTitle, config, QStringLiteral("RecentID"));
    if (id.isEmpty())
        id = QStringLiteral("ADMIN");
    txtUser->setText(id.toUpper());

    try {
        // An id with an empty password shows the hint in Normal echo mode instead of any saved
        // password; the saved one is read only when the box is checked and the setting is
        // non-empty.
        if (IsEmptyPassword(id)) {
            txtPass->setEchoMode(QLineEdit::Normal);
            txtPass->setText(hintText());
        } else if (chkSavePwd->isChecked()
                   && !s.value(a.gAppTitle, config, QStringLiteral("passwd")).isEmpty()) {
            // An older Base64 value is rewritten protected as it is read; a
            // value that cannot be read leaves the box empty.
            txtPass->setText(readSecretSetting(s, SecretStore(s.folder()), a.gAppTitle, config,
                                               QStringLiteral("passwd"))
                                 .value_or(QString()));
        }
    } catch (const std::exception& e) {
        // A failure here only shows the error; the window still opens with whatever was filled.
        ShowUnexpectedError(e, QStringLiteral("Form_Load"), OwnerKind::Form, kForm);
    }

    // userGotFocus is called by hand so that m_idAtFocus starts as the loaded id, against which
    // userLostFocus judges a change.
    txtUser->setFocus(Qt::OtherFocusReason);
    userGotFocus();
}

bool FrmLogin::hintShown() const
{
    // Normal echo mode is set only for the hint, and typing in either box while the window is
    // shown sets Password mode back, so the echo mode tells whether the hint is showing.
    return txtPass->echoMode() == QLineEdit::Normal;
}

QString FrmLogin::passwordValue() const
{
    // The hint text is never sent or saved as a password; it stands for an empty one.
    return hintShown() ? QString() : txtPass->text();
}

// Also called with an empty string, to wipe the stored password when saving is turned off.
void FrmLogin::rememberPassword(const QString& password)
{
    Settings& s = app().settings();
    // When the password cannot be protected it is not remembered at all.
    bool written = true;
    saveSecretSetting(s, SecretStore(s.folder()), app().gAppTitle, QStringLiteral("Config"),
                      QStringLiteral("passwd"), password, &written);
    if (!written)
        ShowSettingsNotSaved(app().gAppTitle);
}

void FrmLogin::txtUser_Change()
{
    // The hint belonged to the loaded id; once the id is edited, the box is emptied and masked.
    if (isVisible() && hintShown()) {
        txtPass->clear();
        txtPass->setEchoMode(QLineEdit::Password);
    }
}

void FrmLogin::txtPass_Change()
{
    if (!isVisible())
        return;
    txtPass->setEchoMode(QLineEdit::Password);
    // Marks the password for saving after a successful login; passGotFocus clears the mark on each
    // entry, so only typing since the box last took focus counts.
    m_bPwdChanged = true;
}

void FrmLogin::userGotFocus()
{
    m_idAtFocus = txtUser->text();
    txtUser->selectAll();
}

void FrmLogin::userLostFocus()
{
    // RecentID is rewritten only when the id differs from its text at the last focus-in.
    if (txtUser->text() != m_idAtFocus)
        m_bIDChanged = true;
}

void FrmLogin::passGotFocus()
{
    txtPass->selectAll();
    m_bPwdChanged = false;
}

void FrmLogin::moveFocusTo(QWidget* target)
{
    // Done by hand as well as by the focus events: while a message box is
    // closing this window may not be active yet, and then no event comes.
    if (focusWidget() == txtUser && target != txtUser)
        userLostFocus();
    target->setFocus(Qt::OtherFocusReason);
    if (target == txtUser)
        userGotFocus();
    else if (target == txtPass)
        passGotFocus();
}

void FrmLogin::chkSavePwd_Click()
{
    if (!isVisible())
        return;
    const bool on = chkSavePwd->isChecked();
    // The password is stored or wiped only when SavePWD itself was written; turning the box off
    // stores an empty password.
    if (SaveSetting(app().gAppTitle, QStringLiteral("Config"), QStringLiteral("SavePWD"),
                    on ? QStringLiteral("1") : QStringLiteral("0")))
        rememberPassword(on ? passwordValue() : QString());
}

void FrmLogin::DoLogin()
{
    if (txtUser->text().trimmed().isEmpty()) {
        MsgInfo(QStringLiteral("사용자 ID를 입력하세요."));
        moveFocusTo(txtUser);
        return;
    }
    // Counted before the check, so a check that throws also uses up one of the three tries.
    ++m_nTryCount;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // CheckLogin fills m_acceptedCode, which closeEvent later passes to GetLoginUserInfo.
        m_bLoginOK = CheckLogin(txtUser->text(), passwordValue(), &m_acceptedCode);
        QGuiApplication::restoreOverrideCursor();
    } catch (const std::exception& e) {
        QGuiApplication::restoreOverrideCursor();
        m_bLoginOK = false;
        ShowUnexpectedError(e, QStringLiteral("DoLogin"), OwnerKind::Form, kForm);
    }

    if (m_bLoginOK) {
        if (m_bIDChanged)
            SaveSetting(app().gAppTitle, QStringLiteral("Config"), QStringLiteral("RecentID"),
                        txtUser->text());
        // Stored only when saving is on and the password was typed since the box last took focus.
        if (chkSavePwd->isChecked() && m_bPwdChanged)
            rememberPassword(passwordValue());
    } else if (m_nTryCount >= 3) {
        // The third failure: after this message, the close below ends the program through
        // closeEvent.
        MsgInfo(QStringLiteral("암호입력 제한 횟수를 초과하여, 프로그램이 종료됩니다."));
    } else {
        MsgInfo(QStringLiteral("유저명과 암호가 일치하지 않습니다.\r\n\r\n")
                + QStringLiteral("존재하지 않는 유저명이거나,\r\n")
                + QStringLiteral("암호가 잘못 입력되었습니다.\r\n\r\n")
                + QStringLiteral("※최초 접속인 경우, 암호란을 비우고 엔터키를 치세요."));
        moveFocusTo(txtPass);
    }
    if (m_bLoginOK || m_nTryCount >= 3)
        close();
}

void FrmLogin::askQuit()
{
    // Closing without a successful login ends the program in closeEvent.
    if (MsgYesNo(QStringLiteral("프로그램을 종료하시겠습니까?"), QString(), true) == MsgYes)
        close();
}

bool FrmLogin::previewKey(QObject* source, QKeyEvent* event)
{
    // Returns true when the key is used up, so the control never sees it.
    switch (event->key()) {
    case Qt::Key_Escape:
        askQuit();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The login button is the default button: Enter anywhere logs in.
        DoLogin();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Up and Down move between controls only from the id box, Down forward and Up back;
        // elsewhere they reach the control.
        if (source == txtUser) {
            focusNextPrevChild(event->key() == Qt::Key_Down);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool FrmLogin::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on all four controls, so every key reaches previewKey before the control; focus
    // events are tracked here except those caused by window switches.
    switch (event->type()) {
    case QEvent::KeyPress:
        return previewKey(watched, static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        if (!isWindowSwitch(static_cast<QFocusEvent*>(event))) {
            if (watched == txtUser)
                userGotFocus();
            else if (watched == txtPass)
                passGotFocus();
        }
        break;
    case QEvent::FocusOut:
        if (watched == txtUser && !isWindowSwitch(static_cast<QFocusEvent*>(event)))
            userLostFocus();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmLogin::keyPressEvent(QKeyEvent* event)
{
    // Keys reaching the window itself get the same preview; unused ones go on to QDialog.
    if (!previewKey(this, event))
        QDialog::keyPressEvent(event);
}

void FrmLogin::closeEvent(QCloseEvent* event)
{
    // m_closed makes the login hand-off or the shutdown run only once, even if closing is asked
    // again.
    if (!m_closed) {
        m_closed = true;
        if (m_bLoginOK) {
            app().gLoginID = txtUser->text();
            GetLoginUserInfo(m_acceptedCode);
            OpenMainWindow();
        } else {
            DestroyApp();
        }
    }
    QDialog::closeEvent(event);
}

void FrmLogin::paintEvent(QPaintEvent* event)
{
    if (m_background.isNull()) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter p(this);
    // The picture is drawn at its own size from the top-left, unscaled; without one, the default
    // painting is used.
    p.drawPixmap(0, 0, m_background);
}
