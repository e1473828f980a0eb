/*
 * Describes the route list to the generic list window. kind() builds a MasterListKind once, with
 * the joined query, the columns, the search fields and the tables that refer to a route.
 * designGrid adds the distance format, column merging and the hidden sn column. countText builds
 * the count label. RouteList's column indexes, used here and by FBRute_admin, point into this
 * column list.
 */
#include "masterdata/routes/RouteListQuery.h"

#include "core/db/DataAccess.h"
#include "gridservices/GridLook.h"
#include "gridservices/search/SearchConditions.h"
#include "platform/grid/GridStore.h"

namespace {
using ListKinds::text;
}

const MasterListKind& RouteList::kind()
{
    // The lambda runs once, when kind() is first called, and the one table is then returned by
    // reference.
    static const MasterListKind k = [] {
        MasterListKind k = ListKinds::named(RecordKind::Route, "FBRute_admin", "코스노선 관리",
                                            "course_m", "m");
        k.keyColumn = text("sn");
        k.numericKey = true;
        // Outer joins: a route without stops (or with a stop whose stop row
        // is missing) is still listed, with empty stop cells, so that it can
        // be opened and deleted.
        k.select = text("SELECT m.sn, m.code3, m.csname, m.totkm, m.hidden,"
                        " d.stcode, d.stime, d.bigo, s.stname"
                        " FROM course_m AS m LEFT JOIN course_d AS d ON m.sn = d.mno"
                        " LEFT JOIN station AS s ON d.stcode = s.code"
                        " WHERE 1 = 1");
        // m.sn after code1 and code2 keeps routes with the same numbers apart, and d.seq puts each
        // route's stops in order, so every route's rows stay together.
        k.orderBy = text(" ORDER BY m.code1, m.code2, m.sn, d.seq");
        k.columns = {{text("코스-노선"), {text("code3")}, 11.5, HAlign::Center, {}},
                     {text("노선명"), {text("csname")}, 20.87, HAlign::Left, {}},
                     {text("총킬로수"), {text("totkm")}, 8.83, HAlign::Right, {}},
                     {text("정류장명"), {text("stname")}, 15.08, HAlign::Left, {}},
                     {text("출발시간"), {text("stime")}, 8.5, HAlign::Center, {}},
                     {text("비고"), {text("bigo")}, 16.12, HAlign::Left, {}},
                     {text("코드"), {text("sn")}, -1, HAlign::Left, {}}};
        // The memo searched is the route's own, which its dialog shows as 메모.
        k.searchColumns = {{text("코스노선"), text("code3")}, {text("노선명"), text("csname")},
                           {text("메모"), text("m.bigo")}};
        k.defaultSearch = 0;
        // Tables whose csno column refers to a route, each with a caption.
        k.guards = {{text("sale_m"), text("csno"), text("운행전표")},
                    {text("expense_d"), text("csno"), text("여비지출")}};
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
    // The distance column shows two decimals.
    SetNumberCell(grid, RouteList::Distance, 2, true, -1, true);
    grid.setColMerge(RouteList::Code3, 1);
    grid.setColMerge(RouteList::Name, 2);
    grid.setColMerge(RouteList::Distance, 2);
    // The sn column stays in the store for the code but is not shown.
    grid.setColHidden(RouteList::Sn, true);
}

QString RouteListQuery::countText(bool showHidden) const
{
    const QString open = showHidden ? QString() : QStringLiteral(" WHERE hidden = 0");
    // Counts distinct course numbers (code1), not routes: routes 1-1, 1-2 and 2-1 count as 2.
    const long courses = long(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT"
                                                         " code1 FROM course_m")
                                          + open + QStringLiteral(")"))
                                  .toLongLong());
    // Second figure: the record count from the base query.
    return QStringLiteral("%1 / %2").arg(courses).arg(count(showHidden));
}
