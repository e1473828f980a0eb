/*
 * Builds the four picker tables, each a function-local static PickerKind made on first call and
 * returned by reference, so every picker of a kind reads one shared table. Each table joins an
 * open-records SELECT and its ORDER BY with grid columns, search fields and their default
 * operators, and two cell builders: recordCells turns a query row into grid cells and dialogCells
 * turns a saved edit dialog into the same cells. The helpers in the anonymous namespace are those
 * builders, and the cells each returns must follow its table's column order.
 */
#include "masterdata/pickers/PickerKinds.h"

#include "core/db/Recordset.h"
#include "core/text/TextHelpers.h"
#include "masterdata/kinds/MasterEditDialog.h"

namespace {
QString field(const Recordset& rs, const char* name)
{
    // Reads one named column as text through NullToStr.
    return NullToStr(rs.field(QLatin1String(name)));
}

// Every column read, in order.
QStringList allFields(const Recordset& rs)
{
    // Fits only where the SELECT lists exactly the grid's columns in grid order, as for stops,
    // routes and vehicles; another column order in the statement would shift every cell.
    QStringList cells;
    for (int i = 0; i < rs.fieldCount(); ++i)
        cells << NullToStr(rs.field(i));
    return cells;
}

QString phone(const QString& telno, const QString& hpno)
{
    // The first number when it has text, else the second: telno "" and hpno "555-1234" give
    // "555-1234".
    return telno.isEmpty() ? hpno : telno;
}

QStringList driverRecord(const Recordset& rs)
{
    // Seven selected columns fold into the driver's five cells: the two phones become one and the
    // two address parts are joined with a space.
    return {field(rs, "code"), field(rs, "name"), phone(field(rs, "telno"), field(rs, "hpno")),
            field(rs, "addr1") + QLatin1Char(' ') + field(rs, "addr2"), field(rs, "bigo")};
}

// Key box, name box, memo box: stops and vehicles.
QStringList codeNameMemo(const MasterEditDialog& f)
{
    // Box 13 is the memo box in the route dialog's numbering; the indexes must follow the layout
    // of whichever dialog saved.
    return {f.FieldText(0), f.FieldText(1), f.FieldText(13)};
}

QStringList driverDialog(const MasterEditDialog& f)
{
    // The same five cells as driverRecord, in its order, so a row written after a save matches one
    // read from the database.
    return {f.FieldText(0), f.FieldText(2), phone(f.FieldText(3), f.FieldText(5)),
            f.FieldText(11) + QLatin1Char(' ') + f.FieldText(12), f.FieldText(13)};
}

QStringList routeDialog(const MasterEditDialog& f)
{
    // The first cell is the hidden key column, filled from the dialog's sn and code rather than
    // from a box.
    return {QString::number(f.RouteSn()), f.RouteCode3(), f.FieldText(1), f.FieldText(13)};
}

// Shared captions and the two operator codes most search fields use; the phone and route-code
// fields carry their own codes.
const QString Code = QStringLiteral("코드");
const QString Memo = QStringLiteral("비고");
const QString Contains = QStringLiteral("*s*");
const QString Equals = QStringLiteral("=");
}

const PickerKind& StopPickerKind()
{
    // Positional initialisation in PickerKind's field order: the code and name fields are ticked
    // by default, resultCols {1, 2} gives the key then one display part, and the cursor goes to
    // column 1 after a query.
    static const PickerKind k{
        RecordKind::Stop, QStringLiteral("FBStop_sel"), QStringLiteral("정류장 검색"),
        QStringLiteral("SELECT c.code, c.stname, c.bigo FROM station c WHERE c.hidden = 0"),
        QStringLiteral(" ORDER BY c.code"),
        {{Code, 11.08}, {QStringLiteral("정류장명"), 22.0}, {Memo, 53.5}},
        {{Code, QStringLiteral("code"), Equals},
         {QStringLiteral("정류장명"), QStringLiteral("stname"), Contains},
         {Memo, QStringLiteral("bigo"), Contains}},
        {0, 1}, {1, 2}, false, 1, QStringLiteral("btnAdd"), QStringLiteral("btnEdit"), 0,
        allFields, codeNameMemo};
    return k;
}

const PickerKind& DriverPickerKind()
{
    // The code column is centred, the phone search field names both phone columns, and the buttons
    // have their own names.
    static const PickerKind k{
        RecordKind::Driver, QStringLiteral("FBDriv_sel"), QStringLiteral("운전자 검색"),
        QStringLiteral("SELECT code, name, telno, hpno, addr1, addr2, bigo FROM driver"
                       " WHERE hidden = 0"),
        QStringLiteral(" ORDER BY code, name"),
        {{Code, 5.0, true}, {QStringLiteral("성명"), 13.25}, {QStringLiteral("연락처"), 12.63},
         {QStringLiteral("주소"), 34.6}, {QStringLiteral("메모"), 21.37}},
        {{Code, QStringLiteral("code"), Equals},
         {QStringLiteral("성명"), QStringLiteral("name"), Contains},
         {QStringLiteral("전화번호"), QStringLiteral("telno,hpno"), QStringLiteral("*s")},
         {QStringLiteral("번지"), QStringLiteral("addr2"), Contains},
         {QStringLiteral("메모"), QStringLiteral("bigo"), Contains}},
        {0, 1}, {1, 2}, false, 1, QStringLiteral("btnRecAdd"), QStringLiteral("btnRecEdit"), -60,
        driverRecord, driverDialog};
    return k;
}

const PickerKind& RoutePickerKind()
{
    // The sn column has no width and is hidden, and numericKey makes the edit dialog get it as a
    // number; the key string has three parts (columns 1, 3, 2) and the cursor goes to column 2
    // after a query.
    static const PickerKind k{
        RecordKind::Route, QStringLiteral("FBRute_sel"), QStringLiteral("코스노선 검색"),
        QStringLiteral("SELECT c.sn, c.code3, c.csname, c.bigo FROM course_m c WHERE c.hidden = 0"),
        QStringLiteral(" ORDER BY code1, code2"),
        {{Code, 0, false, true}, {QStringLiteral("코스노선"), 11.08},
         {QStringLiteral("코스노선명"), 45.25}, {Memo, 30.37}},
        {{QStringLiteral("코스노선"), QStringLiteral("c.code3"), QStringLiteral("s*")},
         {QStringLiteral("노선명"), QStringLiteral("c.csname"), Contains},
         {Memo, QStringLiteral("c.bigo"), Contains}},
        {0, 1}, {1, 3, 2}, true, 2, QStringLiteral("btnAdd"), QStringLiteral("btnEdit"), 0,
        allFields, routeDialog};
    return k;
}

const PickerKind& VehiclePickerKind()
{
    // Only the code field is ticked by default.
    static const PickerKind k{
        RecordKind::Vehicle, QStringLiteral("FBCar_sel"), QStringLiteral("차량 검색"),
        QStringLiteral("SELECT c.code, c.carno, c.bigo FROM car c WHERE hidden = 0"),
        QStringLiteral(" ORDER BY code"),
        {{QStringLiteral("차량코드"), 11.08}, {QStringLiteral("차량 등록번호"), 22.0}, {Memo, 53.5}},
        {{QStringLiteral("차량코드"), QStringLiteral("code"), Equals},
         {QStringLiteral("등록번호"), QStringLiteral("carno"), Contains},
         {Memo, QStringLiteral("bigo"), Contains}},
        {0}, {1, 2}, false, 1, QStringLiteral("btnAdd"), QStringLiteral("btnEdit"), 0,
        allFields, codeNameMemo};
    return k;
}
