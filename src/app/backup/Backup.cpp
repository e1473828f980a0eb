/*
 * Starts the external backup program and offers, through frmMsgBackUp, a choice between server
 * backup, hard backup, ending without a backup and cancelling. ExecBackUp checks that the program
 * exists, may ask the user, may write the database folder to the settings, and then launches the
 * program detached. AppContext::gBackUpStarted then stops any further launch for the run.
 * ExecBackUpAuto shows the dialog and maps the button pressed to a backup mode.
 */
#include "app/backup/Backup.h"

#include "core/AppContext.h"
#include "core/AppError.h"
#include "core/Messages.h"
#include "core/SettingsWrite.h"
#include "core/forms/FormRegistry.h"
#include "app/mainwindow/ShellPictures.h"
#include "platform/Launcher.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/widgets/CenterOnScreen.h"
#include "platform/widgets/PictureButton.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>

QString BackUpProgram()
{
    return QDir::toNativeSeparators(app().appFolder() + QStringLiteral("/Brisvel.EXE"));
}

QString GetBackUpArg(int mode)
{
    // Mode 1 gives " SERVERUP"; any other mode gives nothing. ExecBackUp splits this on spaces,
    // dropping empty parts, so mode 1 yields the single argument SERVERUP and other modes yield
    // none.
    return mode == 1 ? QStringLiteral(" SERVERUP") : QString();
}

bool ExecBackUp(int mode, bool noQuestion, const QString& backupFolder)
{
    AppContext& a = app();
    // Once a backup has been launched in this run, no other is started.
    if (a.gBackUpStarted)
        return false;
    try {
        const QString program = BackUpProgram();
        if (!QFileInfo(program).isFile()) {
            MsgBox(QStringLiteral("데이터백업 프로그램을 찾을 수 없습니다.\r\n경로) ") + program);
            return false;
        }
        if (!noQuestion) {
            const QString word = mode == 1 ? QStringLiteral("서버") : QStringLiteral("하드");
            const int answer = MsgBox(
                QStringLiteral("안전한 백업을 위하여 현재 사용중인 ") + a.gAppTitle
                    + QStringLiteral(" 프로그램을 종료합니다.\r\n계속하시겠습니까?"),
                MsgIcon::Question, MsgButtons::YesNo,
                QStringLiteral("데이터 백업(") + word + QLatin1Char(')'), 0);
            // Any answer other than Yes cancels before anything is written or launched.
            if (answer != MsgYes)
                return false;
        }
        // The backup program finds the database through this setting: it
        // must not start on an old one.
        if (!backupFolder.isEmpty()
            && !SaveSetting(QStringLiteral("Backup"), QStringLiteral("DB경로"),
                            QStringLiteral("경로"), QDir::toNativeSeparators(backupFolder)))
            return false;
        const QStringList arguments = GetBackUpArg(mode).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!a.launcher().startDetached(program, arguments))
            throw AppError(75, QStringLiteral("Path/File access error"));
        // Set only after a successful launch, since a failed launch throws before this line.
        a.gBackUpStarted = true;
        return true;
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, QStringLiteral("ExecBackUp"), OwnerKind::Module,
                            QStringLiteral("mdlBackUp"));
    }
    return false;
}

bool ExecBackUpAuto(const QString& backupFolder)
{
    // Already launched: returns true, as when a backup was started from the dialog.
    if (app().gBackUpStarted)
        return true;
    try {
        int result = 3;
        {
            // The dialog lives in its own scope, so it is destroyed before any launch.
            frmMsgBackUp dialog(MainForm());
            dialog.exec();
            result = dialog.Result();
        }
        // Button indices map as 0 to server backup (mode 1), 1 to hard backup (mode 0) and 2 to
        // ending without a backup; these return true whatever ExecBackUp returns. Cancel, index 3,
        // and any other result return false.
        switch (result) {
        case 0: ExecBackUp(1, true, backupFolder); return true;
        case 1: ExecBackUp(0, true, backupFolder); return true;
        case 2: return true;
        default: return false;
        }
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, QStringLiteral("ExecBackUpAuto"), OwnerKind::Module,
                            QStringLiteral("mdlBackUp"));
    }
    // Reached only after an exception, which is reported and then treated as true.
    return true;
}

frmMsgBackUp::frmMsgBackUp(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMsgBackUp"));
    setWindowTitle(QStringLiteral("데이터 백업"));
    setFixedSize(twipsToPixelsX(6405), twipsToPixelsY(3600));

    static const char* const captions[] = {"서버백업", "하드백업", "종 료", "취 소"};
    static const char* const pictures[] = {"서버", "하드", "종료", "취소"};
    // Left edges in twips; each button is 1560 twips wide and 795 high, with its top at 2745.
    static const int lefts[] = {60, 1635, 3210, 4800};
    for (int i = 0; i < 4; ++i) {
        auto* b = new PictureButton(QString::fromUtf8(captions[i]), this);
        b->setObjectName(QStringLiteral("cmdResult(%1)").arg(i));
        b->setPicture(ShellPicture(QString::fromUtf8(pictures[i]), 24));
        b->setBackColor(Qt::white);
        b->setGeometry(twipsToPixelsX(lefts[i]), twipsToPixelsY(2745), twipsToPixelsX(1560),
                       twipsToPixelsY(795));
        b->setAutoDefault(true);
        // Button i stores i as the result and closes the dialog, so the index order here is what
        // ExecBackUpAuto's switch reads.
        connect(b, &QPushButton::clicked, this, [this, i] {
            m_result = i;
            accept();
        });
        m_buttons[i] = b;
    }
    // Hard backup (index 1) is the button Enter presses.
    m_buttons[1]->setDefault(true);
}

PictureButton* frmMsgBackUp::cmdResult(int index) const
{
    // An index outside 0 to 3 gives nullptr.
    return index >= 0 && index < 4 ? m_buttons[index] : nullptr;
}

void frmMsgBackUp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the screen the dialog is shown on.
    centerOnScreen(*this, screen());
    // Enter chooses the default button, wherever the focus would start.
    m_buttons[1]->setFocus(Qt::OtherFocusReason);
}

void frmMsgBackUp::paintEvent(QPaintEvent*)
{
    // The dialog's background picture.
    QPainter p(this);
    // Painted in pixels over the whole client rect: a vertical gradient, then an icon, a bold
    // title and a word-wrapped description of the two backup locations.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(232, 241, 248));
    g.setColorAt(1, QColor(196, 216, 232));
    p.fillRect(rect(), g);
    const QRect iconRect(24, 28, 56, 56);
    p.drawPixmap(iconRect, TessaraIcon().pixmap(iconRect.size()));
    QFont title = font();
    title.setPointSize(15);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(32, 64, 96));
    p.drawText(QRect(96, 24, width() - 110, 34), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("데이터 백업"));
    QFont body = font();
    body.setPointSize(10);
    p.setFont(body);
    p.setPen(QColor(48, 56, 64));
    p.drawText(QRect(96, 60, width() - 110, 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("프로그램을 종료하기 전에 데이터를 백업할 수 있습니다.\n"
                              "서버백업: 데이터 폴더 안의 Backup 폴더\n"
                              "하드백업: 프로그램 폴더 안의 Backup 폴더"));
}
