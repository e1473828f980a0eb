#include "masterdata/routes/RouteListQuery.h"

#include "app/core/AppError.h"
#include "app/core/Messages.h"
#include "app/db/DataAccess.h"
#include "gridservices/GridLook.h"
#include "gridservices/search/SearchConditions.h"
#include "platform/grid/GridStore.h"

namespace {
QString u(const char* text)
{
    return QString::fromUtf8(text);
}
}

const MasterListKind& RouteList::kind()
{
    static const MasterListKind k = [] {
        MasterListKind k;
        k.formName = u("FBRute_admin");
        k.caption = u("코스노선 관리");
        k.printTitle = k.caption;
        k.kind = RecordKind::Route;
        k.table = u("course_m");
        k.select = u("SELECT m.sn, m.code3, m.csname, m.totkm, m.hidden,"
                     " d.stcode, d.stime, d.bigo, s.stname"
                     " FROM course_m AS m, course_d AS d, station AS s"
                     " WHERE m.sn = d.mno AND d.stcode = s.code");
        k.openOnly = u(" AND m.hidden = 0");
        k.orderBy = u(" ORDER BY m.code1, m.code2, m.sn, d.seq");
        k.columns = {{u("코스-노선"), {u("code3")}, 11.5, HAlign::Center, {}},
                     {u("노선명"), {u("csname")}, 20.87, HAlign::Left, {}},
                     {u("총킬로수"), {u("totkm")}, 8.83, HAlign::Right, {}},
                     {u("정류장명"), {u("stname")}, 15.08, HAlign::Left, {}},
                     {u("출발시간"), {u("stime")}, 8.5, HAlign::Center, {}},
                     {u("비고"), {u("bigo")}, 16.12, HAlign::Left, {}},
                     {u("코드"), {u("sn")}, -1, HAlign::Left, {}}};
        // The memo searched is the route's own, which its dialog shows as 메모.
        k.searchColumns = {{u("코스노선"), u("code3")}, {u("노선명"), u("csname")},
                           {u("메모"), u("m.bigo")}};
        k.defaultSearch = 0;
        k.guards = {{u("sale_m"), u("csno"), u("운행전표")},
                    {u("expense_d"), u("csno"), u("여비지출")}};
        k.rowNumbers = false;
        k.columnSort = false;   // a route's rows stay together
        k.activeColAfterRefresh = RouteList::Sn;
        return k;
    }();
    return k;
}

void RouteListQuery::designGrid(GridStore& grid) const
{
    MasterListQuery::designGrid(grid);
    SetNumberCell(grid, RouteList::Distance, 2, true, -1, true);
    grid.setColMerge(RouteList::Code3, 1);
    grid.setColMerge(RouteList::Name, 2);
    grid.setColMerge(RouteList::Distance, 2);
    grid.setColHidden(RouteList::Sn, true);
}

long RouteListQuery::count(bool showHidden) const
{
    return GetRecordCount(QStringLiteral("course_m"),
                          showHidden ? QString() : QStringLiteral("hidden = 0"));
}

QString RouteListQuery::countText(bool showHidden) const
{
    const QString open = showHidden ? QString() : QStringLiteral(" WHERE hidden = 0");
    const long courses = long(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT"
                                                         " code1 FROM course_m")
                                          + open + QStringLiteral(")"))
                                  .toLongLong());
    return QStringLiteral("%1 / %2").arg(courses).arg(count(showHidden));
}

DeleteResult RouteListQuery::deleteRecord(const QString& sn) const
{
    const QString failed = QStringLiteral("자료를 삭제 할 수 없습니다.\r\n\r\n"
                                          "이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다.");
    long rows = 0;
    try {
        const qlonglong number = sn.toLongLong();
        for (const InUseGuardSpec& g : kind().guards)
            if (IsDataInUse(g.table, g.column, number, false, g.usedIn))
                return DeleteResult::InUse;
        // The guards again inside the delete: a voucher written meanwhile on
        // another computer still keeps the route.
        QString sql = QStringLiteral("DELETE FROM course_m WHERE sn = ?");
        SqlParams params{number};
        for (const InUseGuardSpec& g : kind().guards) {
            sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") + g.table
                   + QStringLiteral(" WHERE ") + g.column + QStringLiteral(" = ?)");
            params << number;
        }
        rows = ExecSQL(sql, params);
    } catch (const AppError& e) {
        MsgErr(failed, e);
        return DeleteResult::Failed;
    }
    if (rows > 0)
        return DeleteResult::Deleted;
    MsgWarn(failed);
    return DeleteResult::NotDeleted;
}
