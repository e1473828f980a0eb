/*
 * Reads one local_user row by code into UserFields and saves one back. SaveRec first asks the
 * rights whether this mode and code may be saved. It then checks for a duplicate login id and, for
 * a new user, a duplicate code. Finally it writes an insert, or an update whose columns depend on
 * what the rights let this user change. The optional Focus out-parameter tells the caller which
 * box caused a duplicate refusal.
 */
#include "masterdata/users/UserRecord.h"

#include "core/Messages.h"
#include "core/UserPassword.h"
#include "core/db/DataAccess.h"

namespace {
const QString kSaveFailed = QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다.");
void setFocus(UserRecord::Focus* out, UserRecord::Focus f)
{
    // A null pointer lets callers that place no cursor leave it out.
    if (out)
        *out = f;
}
}

bool UserRecord::DispRec(const QString& code, UserFields& fields)
{
    try {
        Recordset rs;
        if (OpenRecordset(rs,
                          QStringLiteral("SELECT code, loginid, name, bigo, hidden FROM local_user"
                                         " WHERE code = ?"),
                          SqlParams{code})
            <= 0)
            return false;
        fields.code = rs[QStringLiteral("code")].toString();
        fields.loginId = rs[QStringLiteral("loginid")].toString();
        fields.name = rs[QStringLiteral("name")].toString();
        fields.memo = rs[QStringLiteral("bigo")].toString();
        fields.hidden = rs[QStringLiteral("hidden")].toInt() == 1;
        // The stored hash never reaches the fields, so the password is empty after a read.
        fields.password.clear();
        CloseAdoObject(rs);
        return true;
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, QStringLiteral("DispRec"), OwnerKind::Form,
                            QStringLiteral("FBUser_save"));
        return false;
    }
}

bool UserRecord::allowed(const UserFields& fields) const
{
    // Any mode other than 1 or 2 is refused.
    return mode == 1 ? m_rights.canAdd() : mode == 2 && m_rights.canOpen(fields.code);
}

bool UserRecord::SaveRec(const UserFields& fields, Focus* focus)
{
    setFocus(focus, Focus::None);
    if (!allowed(fields)) {
        MsgInfo(QStringLiteral("다른 사용자의 자료를 저장할 권한이 없습니다."));
        return false;
    }
    // A new user writes every column; an edit writes name, login id and memo only where the rights
    // allow, otherwise just the hidden flag and the password.
    const bool details = mode == 1 || m_rights.canEditDetails(fields.code);
    // The login id check is skipped when the details are not written, since the id does not change
    // then; on edit the user's own row is excluded from the comparison.
    if (details && !fields.loginId.isEmpty()
        && IsDupValue(QStringLiteral("local_user"), QStringLiteral("loginid"), fields.loginId,
                      mode == 2 ? QStringLiteral("code <> '") + SQLText(fields.code)
                                      + QLatin1Char('\'')
                                : QString())) {
        MsgInfo(QStringLiteral("『") + fields.loginId + QStringLiteral("』는 이미 존재하는 아이디입니다."));
        setFocus(focus, Focus::LoginId);
        return false;
    }
    if (mode == 1
        && IsDupValue(QStringLiteral("local_user"), QStringLiteral("code"), fields.code)) {
        MsgInfo(QStringLiteral("『") + fields.code + QStringLiteral("』는 이미 존재하는 코드입니다."));
        setFocus(focus, Focus::Code);
        return false;
    }

    const int hidden = fields.hidden ? 1 : 0;
    long n = 0;
    if (mode == 1) {
        // A new user's password is hashed even when the box is empty.
        n = ExecSQL(QStringLiteral("INSERT INTO local_user (code, loginid, name, loginpwd, bigo, hidden)"
                                   " VALUES (?, ?, ?, ?, ?, ?)"),
                    SqlParams{fields.code, fields.loginId, fields.name,
                              UserPassword::hash(fields.password), fields.memo, hidden});
    } else {
        QString sets;
        SqlParams params;
        if (details) {
            sets = QStringLiteral("name = ?, loginid = ?, bigo = ?, ");
            params << fields.name << fields.loginId << fields.memo;
        }
        sets += QStringLiteral("hidden = ?");
        params << hidden;
        // An empty password box keeps the stored hash.
        if (!fields.password.isEmpty()) {
            sets += QStringLiteral(", loginpwd = ?");
            params << UserPassword::hash(fields.password);
        }
        // The code is bound last, matching the WHERE that follows all SET clauses.
        params << fields.code;
        n = ExecSQL(QStringLiteral("UPDATE local_user SET ") + sets + QStringLiteral(" WHERE code = ?"),
                    params);
    }
    // An update or insert that changed no row is reported like any other failure.
    if (n <= 0) {
        MsgInfo(kSaveFailed);
        return false;
    }
    return true;
}
