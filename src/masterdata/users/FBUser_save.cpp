#include "masterdata/users/FBUser_save.h"

#include "app/core/AppContext.h"
#include "app/core/AppError.h"
#include "app/core/Messages.h"
#include "app/db/DataAccess.h"
#include "app/forms/FormHelpers.h"
#include "app/forms/KeyPreview.h"
#include "app/notice/TransientNotice.h"
#include "controls/HCText.h"
#include "platform/widgets/PictureButton.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
constexpr int Alpha = 8, Hangul = 10;
constexpr int LoginBox = 1, NameBox = 2;
}

const MasterEditKind& UserEditKind()
{
    static const MasterEditKind k = [] {
        MasterEditKind k;
        k.formName = QStringLiteral("FBUser_save");
        k.designCaption = QStringLiteral("사용자 추가, 수정");
        k.word = QStringLiteral("사용자");
        k.table = QStringLiteral("local_user");
        k.keyWidth = 2;
        k.keyDrawing = KeyDrawing::PrefixCode;
        k.widthTwips = 8265;
        k.heightTwips = 2265;
        k.boxes = {{EditBox::Key, QStringLiteral("*코    드"), 2, QStringLiteral("code"), 0, Alpha, true, 0},
                   {LoginBox, QStringLiteral("*아이디/암호"), 16, QStringLiteral("loginid"), 0, Alpha, true, 1},
                   {NameBox, QStringLiteral("*성    명"), 30, QStringLiteral("name"), 0, Hangul, true, 2},
                   {EditBox::Memo, QStringLiteral(" 메    모"), 50, QStringLiteral("bigo"), 0, Hangul, true, 3}};
        k.keyRequiredInEdit = true;
        k.keyCaption = QStringLiteral("코드");
        k.nameCaption = QStringLiteral("성명");
        k.nameBox = NameBox;
        k.paramBox = NameBox;
        k.firstDataBox = LoginBox;
        k.dupKeyText = QStringLiteral("는 이미 존재하는 코드입니다.");
        k.lockedKeyNotice = QStringLiteral("코드는 수정할 수 없습니다.");
        return k;
    }();
    return k;
}

FBUser_save::FBUser_save(QWidget* parent)
    : MasterRecordDialog(UserEditKind(), RecordKind::User, parent), m_rights(app().gUserCode)
{
    // The password box takes the right half of the login id's row.
    HCText* login = htField(LoginBox);
    const QRect r = login->geometry();
    const int half = r.width() / 2;
    login->setFixedWidth(half - 4);
    htPassword = new HCText(login->parentWidget());
    htPassword->setObjectName(QStringLiteral("htField_7"));
    htPassword->setGeometry(r.x() + half + 4, r.y(), r.width() - half - 4, r.height());
    htPassword->setPasswordChar(QStringLiteral("*"));
    htPassword->setConvertCase(1);
    htPassword->setIMEMode(HCText::ImeDisable);
    htPassword->setMaxLength(16);
    login->setConvertCase(1);
    setTabOrder(login->txtBox(), htPassword->txtBox());
    setTabOrder(htPassword->txtBox(), htField(NameBox)->txtBox());

    // The users' save sequence in place of the design's.
    disconnect(btnSave, &QPushButton::clicked, this, nullptr);
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveUser(); });
    SetKeyPreview(this, [this](KeyArgs& a) {
        if (a.keyCode == WinKey::F2) {
            a.keyCode = 0;
            SaveUser();
        }
    });
    if (!m_rights.isSystemUser())
        LockAllButPassword();
}

void FBUser_save::SetFormMode(int mode, QWidget* opener, const QString& param)
{
    if (opener)
        m_userOpener = opener;
    MasterRecordDialog::SetFormMode(mode, opener, param);
    htPassword->setText(QString());
    if (mode == 2 && FieldText(EditBox::Key) == UserRights::systemUserCode())
        LockAllButPassword();
}

void FBUser_save::LockAllButPassword()
{
    for (int n : {int(EditBox::Key), LoginBox, NameBox, int(EditBox::Memo)})
        htField(n)->setEnabled(false);
    htPassword->setEnabled(true);
}

bool FBUser_save::SaveUser()
{
    if (CheckRequired(htField(LoginBox)->txtBox(), QStringLiteral("아이디"))
        || CheckRequired(htField(NameBox)->txtBox(), QStringLiteral("성명")))
        return false;
    if (mode() == 1 && chkAutoCode->isChecked()) {
        try {
            htField(EditBox::Key)->setText(GetNextPrefixCode(
                QStringLiteral("local_user"), QStringLiteral("code"), 2, FieldText(EditBox::Key)));
        } catch (const std::exception& e) {
            ShowUnexpectedError(e, QStringLiteral("btnSave_Click"), OwnerKind::Form, objectName());
            return false;
        }
    }
    if (CheckRequired(htField(EditBox::Key)->txtBox(), QStringLiteral("코드")))
        return false;

    UserRecord record(m_rights);
    record.mode = mode();
    UserRecord::Focus focus = UserRecord::Focus::None;
    const UserFields fields{FieldText(EditBox::Key), FieldText(LoginBox), htPassword->text(),
                            FieldText(NameBox),      FieldText(EditBox::Memo), HiddenChecked()};
    bool saved = false;
    try {
        saved = record.SaveRec(fields, &focus);
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, QStringLiteral("SaveRec"), OwnerKind::Form, objectName());
    }
    if (!saved) {
        if (focus == UserRecord::Focus::LoginId)
            htField(LoginBox)->txtBox()->setFocus();
        else if (focus == UserRecord::Focus::Code)
            htField(EditBox::Key)->txtBox()->setFocus();
        return false;
    }
    // The typed password leaves the dialog's memory with the save.
    htPassword->setText(QString());
    SyncUpdate(m_userOpener, this, mode());
    ShowTransientNotice(QStringLiteral("자료가 저장되었습니다."), 500);
    if (chkContinueAdd()->isChecked())
        ClearForm();
    else
        accept();
    return true;
}
