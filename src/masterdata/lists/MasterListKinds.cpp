#include "masterdata/lists/MasterListKinds.h"

namespace {
using ListKinds::text;
}

MasterListKind ListKinds::named(RecordKind kind, const char* formName, const char* caption,
                                const char* table, const char* alias)
{
    MasterListKind k;
    k.formName = text(formName);
    k.caption = text(caption);
    k.printTitle = k.caption;
    k.kind = kind;
    k.table = text(table);
    k.openOnly = QStringLiteral(" AND %1.hidden = 0").arg(text(alias));
    k.orderBy = QStringLiteral(" ORDER BY %1.code").arg(text(alias));
    return k;
}

const MasterListKind& ListKinds::stop()
{
    static const MasterListKind k = [] {
        MasterListKind k = ListKinds::named(RecordKind::Stop, "FBStop_admin", "정류장코드 관리",
                                            "station", "s");
        k.select = text("SELECT s.code, s.writer, s.stname, s.bigo, s.hidden FROM station AS s"
                        " WHERE s.code <> ''");
        k.columns = {{text("코드"), {text("code")}, 11.5, HAlign::Left, {0}},
                     {text("정류장명"), {text("stname")}, 18.37, HAlign::Left, {1}},
                     {text("비고"), {text("bigo")}, 48.35, HAlign::Left, {13}}};
        k.searchColumns = {{text("코드"), text("code")}, {text("정류장명"), text("stname")},
                           {text("비고"), text("bigo")}};
        k.defaultSearch = 0;
        k.guards = {{text("course_d"), text("stcode"), text("코스노선 등록")},
                    {text("sale_d"), text("stcode"), text("운행전표")}};
        return k;
    }();
    return k;
}

const MasterListKind& ListKinds::driver()
{
    static const MasterListKind k = [] {
        MasterListKind k = ListKinds::named(RecordKind::Driver, "FBDriv_admin", "운전자 코드관리",
                                            "driver", "v");
        k.printTitle = text("운전자 리스트");
        k.select = text("SELECT v.code, v.name, v.telno, v.hpno, v.bigo, v.hidden FROM driver AS v"
                        " WHERE v.code <> ''");
        k.columns = {{text("코드"), {text("code")}, 6, HAlign::Center, {0}},
                     {text("성명"), {text("name")}, 11.5, HAlign::Left, {2}},
                     {text("연락처"), {text("telno"), text("hpno")}, 17.12, HAlign::Left, {3, 5}},
                     {text("메모"), {text("bigo")}, 46.6, HAlign::Left, {13}}};
        k.searchColumns = {{text("코드"), text("v.code")}, {text("성명"), text("v.name")},
                           {text("메모"), text("v.bigo")}};
        k.defaultSearch = 1;
        k.guards = {{text("car"), text("dvcode"), text("차량코드 관리")},
                    {text("expense_d"), text("dvcode"), text("여비지출 등록")},
                    {text("sale_m"), text("dvcode"), text("운행전표 등록")}};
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
        MasterListKind k = ListKinds::named(RecordKind::Vehicle, "FBCar_admin", "차량코드 관리",
                                            "car", "c");
        // An outer join: a vehicle whose driver row is missing is still listed,
        // with an empty driver name, so that it can be corrected or deleted.
        k.select = text("SELECT c.code, c.writer, c.carno, c.cartype, c.date1, c.date2, c.capacity,"
                        " c.dvcode, c.bigo, c.hidden, d.name AS drname"
                        " FROM car AS c LEFT JOIN driver AS d ON c.dvcode = d.code"
                        " WHERE c.code <> ''");
        k.columns = {{text("차량코드"), {text("code")}, 11.5, HAlign::Left, {0}},
                     {text("차량등록번호"), {text("carno")}, 18.37, HAlign::Left, {1}},
                     {text("운전자"), {text("drname")}, -1, HAlign::Center, {SyncSource::LookupText}},
                     {text("비고"), {text("bigo")}, 40, HAlign::Left, {13}}};
        k.searchColumns = {{text("차량코드"), text("c.code")}, {text("등록번호"), text("c.carno")},
                           {text("운전자명"), text("d.name")}, {text("비고"), text("c.bigo")}};
        k.defaultSearch = 0;
        k.guards = {{text("sale_m"), text("cacode"), text("운행전표")},
                    {text("expense_d"), text("cacode"), text("여비지출")}};
        return k;
    }();
    return k;
}
