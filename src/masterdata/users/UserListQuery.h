#pragma once

#include "masterdata/lists/MasterListQuery.h"
#include "masterdata/users/UserRights.h"

// The user list: every user for the system user, the own row for any other.
namespace UserList {
const MasterListKind& kind();
}

class UserListQuery : public MasterListQuery {
public:
    explicit UserListQuery(UserRights rights)
        : MasterListQuery(UserList::kind()), m_rights(std::move(rights)) {}

    QString statement(const ListSearch& search) const override;
    SqlParams statementParams(const ListSearch& search) const override;

private:
    UserRights m_rights;
};
