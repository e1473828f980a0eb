#include "app/login/LoginCheck.h"

#include "core/AppContext.h"
#include "core/UserPassword.h"
#include "core/db/DataAccess.h"

namespace {
Connection& connection()
{
    Connection* c = app().conn();
    if (!c)
        throw AppError(DbErrorNumber::NoConnection,
                       QStringLiteral("개체 변수 또는 With 블록 변수가 설정되어 있지 않습니다."));
    return *c;
}

QString textOf(const QVariant& v)
{
    return (!v.isValid() || v.isNull()) ? QString() : v.toString();
}

// A hash of no one's password, made once: a login that checks no stored
// hash checks this one, so that its time does not tell whether the id exists.
const QString& dummyHash()
{
    static const QString hash = UserPassword::hash(QStringLiteral("\x01no such user\x01"));
    return hash;
}
}

bool CheckLogin(const QString& id, const QString& password, QString* acceptedCode)
{
    // Several rows may hold ids that differ only in letter case; the one
    // whose password is accepted is the user who logs in.
    const QueryResult r = connection().query(
        QStringLiteral("SELECT code, loginpwd FROM local_user WHERE loginid = ? ORDER BY code"),
        {id});
    bool hashChecked = false;
    for (int row = 0; row < r.rowCount(); ++row) {
        const QString code = textOf(r.value(row, 0));
        const QString stored = textOf(r.value(row, 1));
        bool accepted = false;
        if (stored.isEmpty()) {
            accepted = password.isEmpty();
        } else if (UserPassword::isHash(stored)) {
            accepted = UserPassword::verify(stored, password);
            hashChecked = true;
        } else if (stored.toUpper() == password.toUpper()) {
            accepted = true;
            // Replace the plain password now that it has been seen to work;
            // when no hash could be made the plain one stays for next time.
            const QString hashed = UserPassword::hash(password);
            if (UserPassword::isHash(hashed))
                ExecSQL(QStringLiteral("UPDATE local_user SET loginpwd = ? WHERE code = ?"),
                        SqlParams{hashed, code});
        }
        if (accepted) {
            if (acceptedCode)
                *acceptedCode = code;
            return true;
        }
    }
    if (!hashChecked)
        UserPassword::verify(dummyHash(), password);
    return false;
}

bool IsEmptyPassword(const QString& id)
{
    return GetSQLValue(QStringLiteral("SELECT loginpwd FROM local_user WHERE loginid = ?"),
                       SqlParams{id.toUpper()})
        .toString()
        .isEmpty();
}
