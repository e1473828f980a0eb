#include "masterdata/users/UserListQuery.h"

#include "app/db/DataAccess.h"
#include "gridservices/search/SearchConditions.h"

namespace {
QString u(const char* text)
{
    return QString::fromUtf8(text);
}
}

const MasterListKind& UserList::kind()
{
    static const MasterListKind k = [] {
        MasterListKind k;
        k.formName = u("FBUser_admin");
        k.caption = u("사용자 코드관리");
        k.printTitle = u("사용자 리스트");
        k.kind = RecordKind::User;
        k.table = u("local_user");
        k.select = u("SELECT u.code, u.loginid, u.name, u.bigo, u.hidden FROM local_user AS u"
                     " WHERE u.code <> ''");
        k.openOnly = u(" AND u.hidden = 0");
        k.orderBy = u(" ORDER BY u.code");
        k.columns = {{u("코드"), {u("code")}, 4.12, HAlign::Center, {0}},
                     {u("ID"), {u("loginid")}, 12.25, HAlign::Left, {1}},
                     {u("성명"), {u("name")}, 13.08, HAlign::Left, {2}},
                     {u("메모"), {u("bigo")}, 51.75, HAlign::Left, {13}}};
        k.searchColumns = {{u("코드"), u("u.code")}, {u("ID"), u("u.loginid")},
                           {u("성명"), u("u.name")}, {u("메모"), u("u.bigo")}};
        k.defaultSearch = 1;
        k.guards = {{u("car"), u("writer"), u("차량코드 관리")},
                    {u("course_m"), u("writer"), u("코스노선 관리")},
                    {u("driver"), u("writer"), u("운전자코드 관리")},
                    {u("expense_m"), u("writer"), u("여비지출 등록")},
                    {u("sale_m"), u("writer"), u("운행전표 등록")},
                    {u("station"), u("writer"), u("정류장코드 관리")}};
        k.addWhenEmpty = false;
        k.activeColAfterRefresh = 3;
        k.hourglassInRefresh = true;
        return k;
    }();
    return k;
}

QString UserListQuery::statement(const ListSearch& search) const
{
    const MasterListKind& k = kind();
    QString sql = k.select;
    if (!search.showHidden)
        sql += k.openOnly;
    if (!m_rights.listOnlyCode().isEmpty())
        sql += QStringLiteral(" AND u.code = ?");
    if (!search.word.isEmpty())
        sql += QStringLiteral(" AND (") + MakeFindCond(search.column, search.word, search.op)
               + QLatin1Char(')');
    return sql + k.orderBy;
}

SqlParams UserListQuery::statementParams(const ListSearch&) const
{
    const QString only = m_rights.listOnlyCode();
    return only.isEmpty() ? SqlParams{} : SqlParams{only};
}
