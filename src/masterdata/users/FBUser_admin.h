#pragma once

#include "masterdata/lists/MasterListWindow.h"
#include "masterdata/users/UserRights.h"

// The child window "사용자 코드관리". The system user "00" lists, searches,
// adds and deletes every user but itself; any other user sees only the own
// row, can open it to change its password and closed flag, and nothing more:
// the controls are disabled and every handler asks the rights again.
class FBUser_admin : public MasterListWindow {
    Q_OBJECT
public:
    explicit FBUser_admin(QWidget* parent = nullptr);

    const UserRights& rights() const { return m_rights; }
    void DeleteFlow() override;
    void SyncUpdateUser(MasterEditDialog* Frm, int eUpdateMode) override;

private:
    UserRights m_rights;
};
