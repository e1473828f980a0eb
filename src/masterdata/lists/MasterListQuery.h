#pragma once

#include "core/db/Connection.h"
#include "masterdata/lists/MasterListKinds.h"

#include <QString>
#include <QStringList>

class GridStore;

// The search the user set: the search column's SQL name, the operator as the
// operator box shows it, the word, and whether closed records are listed.
struct ListSearch {
    QString column;
    QString op;
    QString word;
    bool showHidden = false;
};

enum class DeleteResult {
    Deleted,
    InUse,        // a guard refused, after its message
    NotDeleted,   // no row was deleted, after the warning
    Failed,       // an unexpected failure, after its message
};

// The list of one kind without a window: the grid's columns, the statement,
// filling the grid, the count, the delete with its guards, and a saved
// record written into the grid.
class MasterListQuery {
public:
    explicit MasterListQuery(const MasterListKind& kind) : m_kind(kind) {}
    virtual ~MasterListQuery() = default;

    const MasterListKind& kind() const { return m_kind; }

    // Columns, captions, widths and alignment of an empty list grid (after
    // the common grid look).
    virtual void designGrid(GridStore& grid) const;

    virtual QString statement(const ListSearch& search) const;
    // Values bound to the statement's placeholders (none for these kinds).
    virtual SqlParams statementParams(const ListSearch& search) const;

    // Refills the grid (drawing paused); the active cell stays on the same
    // row index when it still exists, otherwise on row 1. The number of rows,
    // or -1 when the statement failed (reported by the data layer).
    virtual long fill(GridStore& grid, const ListSearch& search) const;

    // The records of the table (open ones, or all), whatever the search.
    // Throws AppError.
    virtual long count(bool showHidden) const;

    // The in-use guards in their order, then the delete, which names the
    // guards again so that a reference added meanwhile still keeps the row.
    virtual DeleteResult deleteRecord(const QString& key) const;
    // The delete statement alone: the rows deleted, none while a guarded
    // table names the record.
    long deleteRow(const QString& key) const;
    // The key as its statements bind it: a number for a number key.
    QVariant keyValue(const QString& key) const;

    // Writes a saved record's cells into the grid: appended as a new last row
    // (mode 1) or over the active row; red when closed, else black; the
    // active cell moves to that row in the active column. The row written.
    int syncRow(GridStore& grid, const QStringList& cells, bool hidden, int mode) const;

private:
    const MasterListKind& m_kind;
};

// The colour of a closed record's row.
QColor ClosedRowColor();
