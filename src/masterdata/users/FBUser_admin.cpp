/*
 * Opens the user list with a query and rights built from the logged-in user's code. A user without
 * search rights finds the add, delete, search and name boxes disabled, and DeleteFlow checks the
 * rights again before the common list delete runs.
 */
#include "masterdata/users/FBUser_admin.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "controls/HCText.h"
#include "masterdata/users/UserListQuery.h"
#include "platform/grid/GridView.h"
#include "platform/widgets/PictureButton.h"

FBUser_admin::FBUser_admin(QWidget* parent)
    : MasterListWindow(UserList::kind(), std::make_unique<UserListQuery>(UserRights(app().gUserCode)), parent),
      m_rights(app().gUserCode)
{
    if (!m_rights.canSearch()) {
        btnAdd->setEnabled(false);
        btnDel->setEnabled(false);
        btnQuery->setEnabled(false);
        htName->setEnabled(false);
    }
}

void FBUser_admin::DeleteFlow()
{
    if (!m_rights.canDelete())
        return;
    const QString code = GetSelCode();
    // The per-code check runs only when a row is selected; the system user's own code is refused
    // with a message instead of reaching the base delete.
    if (!code.isEmpty() && !m_rights.canDelete(code)) {
        MsgInfo(QStringLiteral("시스템의 기본자료이므로 삭제할 수 없습니다.\r\n"
                               "현재자료를 수정후 사용하세요."));
        spList->setFocus();
        return;
    }
    MasterListWindow::DeleteFlow();
}
