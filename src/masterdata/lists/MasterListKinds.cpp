/*
 * Describes the stop, driver and vehicle list windows. Each description is built once, on the
 * first call, by a lambda into a function-local static and returned by reference. It gives the
 * table, the base query, the clause that limits the list to open records, the sort, the grid
 * columns with the dialog boxes they take, the search choices, and the guards, each a table, its
 * code column and a window caption.
 */
#include "masterdata/lists/MasterListKinds.h"

namespace {
// Builds a QString from a UTF-8 literal, which the Korean captions need to come out intact.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}
}

const MasterListKind& ListKinds::stop()
{
    static const MasterListKind k = [] {
        MasterListKind k;
        k.formName = u("FBStop_admin");
        k.caption = u("정류장코드 관리");
        k.printTitle = k.caption;
        k.kind = RecordKind::Stop;
        k.table = u("station");
        // The code <> '' condition keeps rows with an empty code out of the list and gives
        // openOnly and orderBy a WHERE to follow, each with a leading space.
        k.select = u("SELECT s.code, s.writer, s.stname, s.bigo, s.hidden FROM station AS s"
                     " WHERE s.code <> ''");
        k.openOnly = u(" AND s.hidden = 0");
        k.orderBy = u(" ORDER BY s.code");
        // Each column's last member is the box whose text its cell takes after a save, by
        // FieldText index: 0 is the key and 13 the memo.
        k.columns = {{u("코드"), {u("code")}, 11.5, HAlign::Left, {0}},
                     {u("정류장명"), {u("stname")}, 18.37, HAlign::Left, {1}},
                     {u("비고"), {u("bigo")}, 48.35, HAlign::Left, {13}}};
        k.searchColumns = {{u("코드"), u("code")}, {u("정류장명"), u("stname")},
                           {u("비고"), u("bigo")}};
        k.defaultSearch = 0;
        k.guards = {{u("course_d"), u("stcode"), u("코스노선 등록")},
                    {u("sale_d"), u("stcode"), u("운행전표")}};
        return k;
    }();
    return k;
}

const MasterListKind& ListKinds::driver()
{
    static const MasterListKind k = [] {
        MasterListKind k;
        k.formName = u("FBDriv_admin");
        k.caption = u("운전자 코드관리");
        k.printTitle = u("운전자 리스트");
        k.kind = RecordKind::Driver;
        k.table = u("driver");
        k.select = u("SELECT v.code, v.name, v.telno, v.hpno, v.bigo, v.hidden FROM driver AS v"
                     " WHERE v.code <> ''");
        k.openOnly = u(" AND v.hidden = 0");
        k.orderBy = u(" ORDER BY v.code");
        k.columns = {{u("코드"), {u("code")}, 6, HAlign::Center, {0}},
                     {u("성명"), {u("name")}, 11.5, HAlign::Left, {2}},
                     {u("연락처"), {u("telno"), u("hpno")}, 17.12, HAlign::Left, {3, 5}},
                     {u("메모"), {u("bigo")}, 46.6, HAlign::Left, {13}}};
        k.searchColumns = {{u("코드"), u("v.code")}, {u("성명"), u("v.name")},
                           {u("메모"), u("v.bigo")}};
        // Drivers search by name (index 1) by default, while the other two kinds search by code
        // (index 0).
        k.defaultSearch = 1;
        k.guards = {{u("car"), u("dvcode"), u("차량코드 관리")},
                    {u("expense_d"), u("dvcode"), u("여비지출 등록")},
                    {u("sale_m"), u("dvcode"), u("운행전표 등록")}};
        k.rowNumbers = false;
        k.activeColAfterRefresh = 2;
        k.hourglassInRefresh = true;
        k.focusGridAfterGuard = true;
        return k;
    }();
    return k;
}

const MasterListKind& ListKinds::vehicle()
{
    static const MasterListKind k = [] {
        MasterListKind k;
        k.formName = u("FBCar_admin");
        k.caption = u("차량코드 관리");
        k.printTitle = k.caption;
        k.kind = RecordKind::Vehicle;
        k.table = u("car");
        // An outer join: a vehicle whose driver row is missing is still listed,
        // with an empty driver name, so that it can be corrected or deleted.
        k.select = u("SELECT c.code, c.writer, c.carno, c.cartype, c.date1, c.date2, c.capacity,"
                     " c.dvcode, c.bigo, c.hidden, d.name AS drname"
                     " FROM car AS c LEFT JOIN driver AS d ON c.dvcode = d.code"
                     " WHERE c.code <> ''");
        k.openOnly = u(" AND c.hidden = 0");
        k.orderBy = u(" ORDER BY c.code");
        k.columns = {{u("차량코드"), {u("code")}, 11.5, HAlign::Left, {0}},
                     {u("차량등록번호"), {u("carno")}, 18.37, HAlign::Left, {1}},
                     {u("운전자"), {u("drname")}, -1, HAlign::Center, {SyncSource::LookupText}},
                     {u("비고"), {u("bigo")}, 40, HAlign::Left, {13}}};
        // The names are qualified because the join brings in driver's own code, name and bigo
        // columns, which would make the bare names ambiguous.
        k.searchColumns = {{u("차량코드"), u("c.code")}, {u("등록번호"), u("c.carno")},
                           {u("운전자명"), u("d.name")}, {u("비고"), u("c.bigo")}};
        k.defaultSearch = 0;
        k.guards = {{u("sale_m"), u("cacode"), u("운행전표")},
                    {u("expense_d"), u("cacode"), u("여비지출")}};
        return k;
    }();
    return k;
}
