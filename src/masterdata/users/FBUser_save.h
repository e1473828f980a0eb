#pragma once

#include "masterdata/editors/MasterRecordDialog.h"
#include "masterdata/users/UserRecord.h"
#include "masterdata/users/UserRights.h"

// The user dialog "사용자 추가, 수정": the edit-dialog design over the users'
// boxes, with the password box right of the login id. The password is never
// shown and reaches the table only as its hash; a user other than "00", and
// anyone on the record "00", may change only the password and the closed
// flag. The save sequence is the users' own (login id, name, code, then the
// checks of UserRecord) and asks the rights again whatever the controls show.
class FBUser_save : public MasterRecordDialog {
    Q_OBJECT
public:
    explicit FBUser_save(QWidget* parent = nullptr);

    void SetFormMode(int mode, QWidget* opener, const QString& param) override;
    // The users' save sequence; true when the user was saved.
    bool SaveUser();

    // htField(7): the password, shown as "*".
    HCText* htPassword = nullptr;

    const UserRights& rights() const { return m_rights; }

private:
    // Every box grey but the password box.
    void LockAllButPassword();

    UserRights m_rights;
    QPointer<QWidget> m_userOpener;
};

// The kind table of the users' dialog.
const MasterEditKind& UserEditKind();
