#include "masterdata/users/UserRecord.h"

#include "app/core/AppError.h"
#include "app/core/Messages.h"
#include "app/core/UserPassword.h"
#include "app/db/DataAccess.h"
#include "gridservices/search/SearchConditions.h"

namespace {
const QString kSaveFailed = QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다.");
const QString kDeleteFailed = QStringLiteral("자료를 삭제 할 수 없습니다.\r\n\r\n"
                                             "이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다.");

// The tables whose writer column names a user, and the window each stands for.
struct WriterGuard {
    const char* table;
    const char* window;
};
constexpr WriterGuard kWriterGuards[] = {
    {"car", "차량코드 관리"},      {"course_m", "코스노선 관리"}, {"driver", "운전자코드 관리"},
    {"expense_m", "여비지출 등록"}, {"sale_m", "운행전표 등록"},   {"station", "정류장코드 관리"},
};

void setFocus(UserRecord::Focus* out, UserRecord::Focus f)
{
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
    return mode == 1 ? m_rights.canAdd() : mode == 2 && m_rights.canOpen(fields.code);
}

bool UserRecord::SaveRec(const UserFields& fields, Focus* focus)
{
    setFocus(focus, Focus::None);
    if (!allowed(fields)) {
        MsgInfo(QStringLiteral("다른 사용자의 자료를 저장할 권한이 없습니다."));
        return false;
    }
    const bool details = mode == 1 || m_rights.canEditDetails(fields.code);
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
        params << fields.code;
        n = ExecSQL(QStringLiteral("UPDATE local_user SET ") + sets + QStringLiteral(" WHERE code = ?"),
                    params);
    }
    if (n <= 0) {
        MsgInfo(kSaveFailed);
        return false;
    }
    return true;
}

bool UserRecord::DeleteRec(const QString& code, const UserRights& rights)
{
    if (!rights.canDelete())
        return false;
    if (code.isEmpty()) {
        MsgInfo(QStringLiteral("먼저 그리드에서 삭제할 자료를 선택하세요."));
        return false;
    }
    if (!rights.canDelete(code)) {
        MsgInfo(QStringLiteral("시스템의 기본자료이므로 삭제할 수 없습니다.\r\n현재자료를 수정후 사용하세요."));
        return false;
    }
    if (MsgYesNo(QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?"), QString(), true) != MsgYes)
        return false;
    try {
        for (const WriterGuard& g : kWriterGuards)
            if (IsDataInUse(QString::fromLatin1(g.table), QStringLiteral("writer"), code, true,
                            QString::fromUtf8(g.window)))
                return false;
        if (ExecSQL(QStringLiteral("DELETE FROM local_user WHERE code = ?"), SqlParams{code}) > 0)
            return true;
        MsgWarn(kDeleteFailed);
    } catch (const AppError& e) {
        MsgErr(kDeleteFailed, e);
    }
    return false;
}
