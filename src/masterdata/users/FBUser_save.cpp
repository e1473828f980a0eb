/*
 * Builds the user dialog from the users' edit kind and adds a password box in the right half of
 * the login id row. SetFormMode empties that box for every record shown. Save checks the required
 * boxes, may draw the next code, then hands a UserFields to UserRecord::SaveRec. The Focus value
 * SaveRec gives back puts the cursor into the box that caused a refusal. The rights come from the
 * logged-in user's code and decide, at construction and for each record, whether only the password
 * stays editable.
 */
#include "masterdata/users/FBUser_save.h"

#include "core/AppContext.h"
#include "core/AppError.h"
#include "core/Messages.h"
#include "core/db/DataAccess.h"
#include "core/forms/FormHelpers.h"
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
        MasterEditKind k = EditKinds::named(QStringLiteral("FBUser_save"),
                                            QStringLiteral("사용자 추가, 수정"), QStringLiteral("사용자"),
                                            QStringLiteral("local_user"), 2, 8265, 2265);
        k.keyDrawing = KeyDrawing::PrefixCode;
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
    // With a login box 200 wide, the login id keeps 96 and the password starts at x + 104 with
    // width 96, leaving an 8-pixel gap between the two.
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
    // The password box is created after the other boxes, so it is placed between login id and name
    // in the tab order explicitly.
    setTabOrder(login->txtBox(), htPassword->txtBox());
    setTabOrder(htPassword->txtBox(), htField(NameBox)->txtBox());
    // A user other than the system user may change only the password, whichever record is opened.
    if (!m_rights.isSystemUser())
        LockAllButPassword();
}

void FBUser_save::SetFormMode(int mode, QWidget* opener, const QString& param)
{
    MasterRecordDialog::SetFormMode(mode, opener, param);
    // The box is emptied for every mode, so a password typed for one record never goes into
    // another.
    htPassword->setText(QString());
    // Even the system user editing the system user's record keeps only the password open.
    if (mode == 2 && FieldText(EditBox::Key) == UserRights::systemUserCode())
        LockAllButPassword();
}

void FBUser_save::LockAllButPassword()
{
    for (int n : {int(EditBox::Key), LoginBox, NameBox, int(EditBox::Memo)})
        htField(n)->setEnabled(false);
    htPassword->setEnabled(true);
}

bool FBUser_save::Save()
{
    // A true result from CheckRequired stops the save; login id and name are checked before the
    // code, because the code may still be drawn automatically.
    if (CheckRequired(htField(LoginBox), QStringLiteral("아이디"))
        || CheckRequired(htField(NameBox), QStringLiteral("성명")))
        return false;
    if (mode() == 1 && chkAutoCode->isChecked()) {
        try {
            // For a new record with the auto-code box ticked, the key box is replaced by what
            // GetNextPrefixCode returns for local_user.code, with the typed key passed in.
            htField(EditBox::Key)->setText(GetNextPrefixCode(
                QStringLiteral("local_user"), QStringLiteral("code"), 2, FieldText(EditBox::Key)));
        } catch (const std::exception& e) {
            ShowUnexpectedError(e, QStringLiteral("btnSave_Click"), OwnerKind::Form, objectName());
            return false;
        }
    }
    // The code is checked after the automatic draw, so a drawn code counts as filled.
    if (CheckRequired(htField(EditBox::Key), QStringLiteral("코드")))
        return false;

    UserRecord record(m_rights);
    record.mode = mode();
    UserRecord::Focus focus = UserRecord::Focus::None;
    // The password comes from the extra box, not from the kind's boxes.
    const UserFields fields{FieldText(EditBox::Key), FieldText(LoginBox), htPassword->text(),
                            FieldText(NameBox),      FieldText(EditBox::Memo), HiddenChecked()};
    bool saved = false;
    try {
        saved = record.SaveRec(fields, &focus);
    } catch (const std::exception& e) {
        // An exception from SaveRec is reported and handled like a refusal, with focus left at
        // None.
        ShowUnexpectedError(e, QStringLiteral("SaveRec"), OwnerKind::Form, objectName());
    }
    if (!saved) {
        // Focus names the box whose value was a duplicate; any other refusal leaves the cursor
        // where it was.
        if (focus == UserRecord::Focus::LoginId)
            htField(LoginBox)->txtBox()->setFocus();
        else if (focus == UserRecord::Focus::Code)
            htField(EditBox::Key)->txtBox()->setFocus();
        return false;
    }
    // The typed password leaves the dialog's memory with the save.
    htPassword->setText(QString());
    finishSave(QString());
    return true;
}
