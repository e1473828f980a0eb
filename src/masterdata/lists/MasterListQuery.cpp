/*
 * Turns one MasterListKind table into grid work and SQL. designGrid lays out the columns,
 * statement joins the kind's select with the closed-record and search conditions, and fill runs
 * that statement and copies each record into the grid. count and deleteRecord work on the kind's
 * table by its key column, and deleteRecord checks each in-use guard before deleteRow repeats them
 * inside its own statement. syncRow writes one saved record without a new query and colours it as
 * fill does.
 */
#include "masterdata/lists/MasterListQuery.h"

#include "core/Messages.h"
#include "core/db/DataAccess.h"
#include "gridservices/search/SearchConditions.h"
#include "platform/grid/GridStore.h"

// Shared by fill and syncRow, so a closed row looks the same whether it was loaded or just saved.
QColor ClosedRowColor()
{
    return QColor(255, 0, 0);
}

void MasterListQuery::designGrid(GridStore& grid) const
{
    // Grid columns 1..n follow the kind's columns in order; a width below zero keeps the grid's
    // default, and -1 as the row sets the alignment for the whole column.
    grid.setMaxCols(int(m_kind.columns.size()));
    for (int c = 1; c <= int(m_kind.columns.size()); ++c) {
        const ListColumnSpec& spec = m_kind.columns[c - 1];
        grid.setText(c, 0, spec.caption);
        if (spec.width >= 0)
            grid.setColWidth(c, spec.width);
        grid.setTypeHAlign(c, -1, spec.align);
    }
    grid.setColWidth(0, 3);
    grid.setRowHeadersShow(m_kind.rowNumbers);
}

QString MasterListQuery::statement(const ListSearch& search) const
{
    // The pieces are joined as they stand: with closed records hidden and the word "kim", the
    // statement is select + openOnly + " AND (condition)" + orderBy. An empty word adds no search
    // condition.
    QString sql = m_kind.select;
    if (!search.showHidden)
        sql += m_kind.openOnly;
    if (!search.word.isEmpty())
        sql += QStringLiteral(" AND (") + MakeFindCond(search.column, search.word, search.op)
               + QLatin1Char(')');
    return sql + m_kind.orderBy;
}

SqlParams MasterListQuery::statementParams(const ListSearch&) const
{
    return {};
}

long MasterListQuery::fill(GridStore& grid, const ListSearch& search) const
{
    const bool drawing = grid.reDraw();
    grid.setReDraw(false);
    // Read before setMaxRows(0) clears the rows, so the same row index can be selected again after
    // the refill.
    const int lastRow = grid.activeRow();
    grid.setMaxRows(0);
    Recordset rs;
    const long n = OpenRecordset(rs, statement(search), statementParams(search));
    // A zero or negative count leaves the grid empty and sets no active cell; the recordset is
    // closed either way.
    if (n > 0) {
        grid.setMaxRows(int(n));
        const QColor red = ClosedRowColor();
        const int cols = int(m_kind.columns.size());
        QList<QList<int>> fieldIndexes;
        // Field indexes are looked up once per column here, not once per row.
        for (const ListColumnSpec& spec : m_kind.columns) {
            QList<int> idx;
            for (const QString& f : spec.fields)
                idx << rs.fieldIndex(f);
            fieldIndexes << idx;
        }
        const int hiddenIndex = rs.fieldIndex(QStringLiteral("hidden"));
        for (int r = 1; !rs.eof(); ++r, rs.moveNext()) {
            for (int c = 1; c <= cols; ++c) {
                QString text;
                for (int i : fieldIndexes[c - 1]) {
                    text = rs.field(i).toString();
                    if (!text.isEmpty())
                        break;
                }
                grid.setText(c, r, text);
            }
            // A hidden value of 1 paints the whole row (-1) red.
            if (rs.field(hiddenIndex).toInt() == 1)
                grid.setForeColor(-1, r, red);
        }
        // With lastRow 7 and five records found, row 7 no longer exists, so row 1 becomes active.
        const int row = lastRow >= 1 && lastRow <= n ? lastRow : 1;
        grid.setActiveCell(m_kind.activeColAfterRefresh, row);
    }
    CloseAdoObject(rs);
    grid.setReDraw(drawing);
    return n;
}

long MasterListQuery::count(bool showHidden) const
{
    QStringList conds;
    // A text key leaves out empty codes; with closed records hidden the condition becomes "<key>
    // <> '' AND hidden = 0", and a number key with showHidden gives an empty condition.
    if (!m_kind.numericKey)
        conds << m_kind.keyColumn + QStringLiteral(" <> ''");
    if (!showHidden)
        conds << QStringLiteral("hidden = 0");
    return GetRecordCount(m_kind.table, conds.join(QStringLiteral(" AND ")));
}

QVariant MasterListQuery::keyValue(const QString& key) const
{
    // A text that is not a number becomes 0 under toLongLong.
    return m_kind.numericKey ? QVariant(key.toLongLong()) : QVariant(key);
}

long MasterListQuery::deleteRow(const QString& key) const
{
    // Each guard again inside the delete itself: the guards and the delete
    // are separate statements, and another computer may meanwhile have
    // written a voucher that names the record.
    const QVariant value = keyValue(key);
    QString sql = QStringLiteral("DELETE FROM ") + m_kind.table + QStringLiteral(" WHERE ")
                  + m_kind.keyColumn + QStringLiteral(" = ?");
    SqlParams params{value};
    // Each guard adds one placeholder, bound to the same key; with two guards the statement binds
    // the key three times, in placeholder order.
    for (const InUseGuardSpec& g : m_kind.guards) {
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") + g.table + QStringLiteral(" WHERE ")
               + g.column + QStringLiteral(" = ?)");
        params << value;
    }
    return ExecSQL(sql, params);
}

DeleteResult MasterListQuery::deleteRecord(const QString& key) const
{
    const QString failed = QStringLiteral("자료를 삭제 할 수 없습니다.\r\n\r\n"
                                          "이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다.");
    long rows = 0;
    try {
        // The first guard that finds the key stops the delete with InUse, before any statement
        // changes data.
        for (const InUseGuardSpec& g : m_kind.guards)
            if (IsDataInUse(g.table, g.column, keyValue(key), !m_kind.numericKey, g.usedIn))
                return DeleteResult::InUse;
        rows = deleteRow(key);
    } catch (const AppError& e) {
        MsgErr(failed, e);
        return DeleteResult::Failed;
    }
    // Zero rows means the record was already gone or a guard inside the delete statement kept it.
    if (rows > 0)
        return DeleteResult::Deleted;
    MsgWarn(failed);
    return DeleteResult::NotDeleted;
}

int MasterListQuery::syncRow(GridStore& grid, const QStringList& cells, bool hidden, int mode) const
{
    int row = grid.activeRow();
    // Mode 1 appends a new last row; any other mode overwrites the active row.
    if (mode == 1) {
        grid.setMaxRows(grid.maxRows() + 1);
        row = grid.maxRows();
    }
    for (int c = 1; c <= int(cells.size()); ++c)
        grid.setText(c, row, cells[c - 1]);
    // An open record is painted black, so a record that was reopened loses its red.
    grid.setForeColor(-1, row, hidden ? ClosedRowColor() : QColor(0, 0, 0));
    grid.setActiveCell(grid.activeCol(), row);
    return row;
}
