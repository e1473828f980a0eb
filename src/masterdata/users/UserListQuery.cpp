/*
 * Describes the user list for the common list window, including its select, columns, search
 * columns and the tables checked before a user is deleted. statement then builds the query in
 * order: the open-only filter unless hidden rows are wanted, a bound code filter when the rights
 * limit the list to one user, the search condition, and finally the order. The ? added for the
 * code gets its value from statementParams, so the two methods must agree on when that filter
 * applies.
 */
#include "masterdata/users/UserListQuery.h"

#include "core/db/DataAccess.h"
#include "gridservices/search/SearchConditions.h"

namespace {
using ListKinds::text;
}

const MasterListKind& UserList::kind()
{
    static const MasterListKind k = [] {
        MasterListKind k = ListKinds::named(RecordKind::User, "FBUser_admin", "사용자 코드관리",
                                            "local_user", "u");
        k.printTitle = text("사용자 리스트");
        k.select = text("SELECT u.code, u.loginid, u.name, u.bigo, u.hidden FROM local_user AS u"
                        " WHERE u.code <> ''");
        k.columns = {{text("코드"), {text("code")}, 4.12, HAlign::Center, {0}},
                     {text("ID"), {text("loginid")}, 12.25, HAlign::Left, {1}},
                     {text("성명"), {text("name")}, 13.08, HAlign::Left, {2}},
                     {text("메모"), {text("bigo")}, 51.75, HAlign::Left, {13}}};
        k.searchColumns = {{text("코드"), text("u.code")}, {text("ID"), text("u.loginid")},
                           {text("성명"), text("u.name")}, {text("메모"), text("u.bigo")}};
        k.defaultSearch = 1;
        // The guards checked before a delete: a table, its writer column that holds a user code,
        // and the screen name shown with it.
        k.guards = {{text("car"), text("writer"), text("차량코드 관리")},
                    {text("course_m"), text("writer"), text("코스노선 관리")},
                    {text("driver"), text("writer"), text("운전자코드 관리")},
                    {text("expense_m"), text("writer"), text("여비지출 등록")},
                    {text("sale_m"), text("writer"), text("운행전표 등록")},
                    {text("station"), text("writer"), text("정류장코드 관리")}};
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
    // The code is bound rather than written into the text; statementParams supplies it under the
    // same test.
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
