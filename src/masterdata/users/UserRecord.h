#pragma once

#include "masterdata/users/UserRights.h"

#include <QString>

// What the user dialog's boxes hold.
struct UserFields {
    QString code;
    QString loginId;
    QString password;   // as typed; never read from the table
    QString name;
    QString memo;
    bool hidden = false;
};

// One row of local_user as the user dialog reads and writes it, under the
// rights of the logged-in user. The password goes into the table only as the
// login's salted hash.
class UserRecord {
public:
    explicit UserRecord(const UserRights& rights) : m_rights(rights) {}

    int mode = 0;   // 1 new user, 2 edit

    // The row of code into fields (the password stays empty); false when
    // there is none.
    bool DispRec(const QString& code, UserFields& fields);

    // Where the focus goes after a refused save.
    enum class Focus { None, Code, LoginId };
    // Checks the login id and (new user) the code, then inserts or updates.
    // False after its message; focus names the box to go to.
    bool SaveRec(const UserFields& fields, Focus* focus = nullptr);

private:
    bool allowed(const UserFields& fields) const;

    const UserRights& m_rights;
};
