#pragma once

#include "masterdata/kinds/RecordKinds.h"
#include "platform/grid/GridTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the master-data list windows differ in: their statement, grid
// columns, search columns, in-use guards, print title and a few details of
// behaviour. One list window design reads these tables.

// Where a grid column's text comes from after a save: the edit dialog's
// boxes htField(n), the first that is not empty, or the driver box's text.
namespace SyncSource {
constexpr int LookupText = -1;
}

struct ListColumnSpec {
    QString caption;
    QStringList fields;     // record fields; the first that is not empty is shown
    double width = -1;      // character units; -1 the grid's default
    HAlign align = HAlign::Left;
    QList<int> syncBoxes;   // dialog boxes read after a save (first not empty)
};

struct SearchColumnSpec {
    QString caption;        // shown in the search-column box
    QString column;         // named in the condition
};

// A table whose rows keep a record from being deleted, and the window that
// the refusal names.
struct InUseGuardSpec {
    QString table;
    QString column;
    QString usedIn;
};

struct MasterListKind {
    QString formName;       // "FBStop_admin"
    QString caption;        // "정류장코드 관리"
    QString printTitle;
    RecordKind kind = RecordKind::Stop;
    QString table;          // counted and deleted from, by its code
    // The list statement: select part (ends with its first WHERE condition),
    // the closed-record condition and the order.
    QString select;
    QString openOnly;
    QString orderBy;
    QList<ListColumnSpec> columns;
    QList<SearchColumnSpec> searchColumns;
    int defaultSearch = 0;
    QList<InUseGuardSpec> guards;
    bool rowNumbers = true;
    bool columnSort = true;            // a click on a column caption sorts
    bool addWhenEmpty = true;          // an empty list opens the add dialog at load
    int activeColAfterRefresh = 1;
    bool hourglassInRefresh = false;   // drivers: also for F5 and the load
    bool focusGridAfterGuard = false;  // drivers: the grid takes the focus after a refusal
};

namespace ListKinds {
const MasterListKind& stop();
const MasterListKind& driver();
const MasterListKind& vehicle();
}
