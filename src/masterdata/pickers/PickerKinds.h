#pragma once

#include "masterdata/kinds/RecordKinds.h"

#include <QList>
#include <QString>
#include <QStringList>

class MasterEditDialog;
class Recordset;

// What the four pickers differ in: one table per kind, read by the one
// picker design (MasterSelForm).

struct PickerColumn {
    QString header;
    double width = 0;       // in the grid's character units
    bool centred = false;
    bool hidden = false;
};

// A field offered by the search-field chooser.
struct PickerField {
    QString caption;
    QString fieldName;      // one column, or several separated by commas
    QString op;             // default operator code
};

struct PickerKind {
    RecordKind kind;
    QString formName;       // window name, also the chooser's ParentName
    QString caption;
    // The statement up to the open-records condition, and its order.
    QString select;
    QString order;
    QList<PickerColumn> columns;
    QList<PickerField> fields;
    QList<int> defaultFields;   // ticked unless the user stored a choice
    // Grid columns that make a row's record key string: the key, then the
    // display parts, each after a NUL.
    QList<int> resultCols;
    bool numericKey = false;    // the key given to 수정 is a number (routes)
    int activeCol = 1;          // after a query
    QString addButtonName;
    QString editButtonName;
    int searchLeftTwips = 0;    // where the search label starts
    // The grid cells of a record, and of the record an edit dialog saved.
    QStringList (*recordCells)(const Recordset& rs) = nullptr;
    QStringList (*dialogCells)(const MasterEditDialog& frm) = nullptr;
};

const PickerKind& StopPickerKind();
const PickerKind& DriverPickerKind();
const PickerKind& RoutePickerKind();
const PickerKind& VehiclePickerKind();
