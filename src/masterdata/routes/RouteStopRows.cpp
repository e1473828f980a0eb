/*
 * Holds a route's stops in a GridStore. design lays out the columns, loading goes through
 * addStoredStop followed by appendBlankRow, and edits arrive through cellEdited, which fills the
 * code and name from the lookup or checks the time, then marks the row. The State column and the
 * list of removed seqs are what RouteRecord::writeRows reads on save. The last grid row is kept
 * blank as the row in which the next stop is typed.
 */
#include "masterdata/routes/RouteStopRows.h"

#include "core/Messages.h"
#include "core/db/DataAccess.h"
#include "core/text/TextHelpers.h"
#include "gridservices/GridLook.h"
#include "platform/grid/GridStore.h"

namespace {
// State markers: "I" for a row not stored yet, "E" for a stored row changed since it was loaded.
const QString kInserted = QStringLiteral("I");
const QString kEdited = QStringLiteral("E");

struct ColumnDesign {
    int col;
    const char* caption;
    double width;
    bool hidden;
};
// Caption, width in characters and visibility of each column.
constexpr ColumnDesign kColumns[] = {
    {RouteStopRows::Code, "정류장코드", 11.0, false},
    {RouteStopRows::Name, "정류장명", 27.5, false},
    {RouteStopRows::Time, "출발시간", 14.0, false},
    {RouteStopRows::Memo, "비고", 12.0, true},
    {RouteStopRows::Seq, "코드", 8.0, true},
    {RouteStopRows::State, "줄상태표시(I,E)", 15.25, true},
};
}

void RouteStopRows::design()
{
    CommonSpreadDesign(m_grid, false, true, false, false, true);
    m_grid.setMaxCols(ColCount);
    // Column 0 holds the row headers and is 3 characters wide.
    m_grid.setColWidth(0, 3.0);
    for (const ColumnDesign& c : kColumns) {
        m_grid.setText(c.col, 0, QString::fromUtf8(c.caption));
        m_grid.setColWidth(c.col, c.width);
        m_grid.setColHidden(c.col, c.hidden);
        m_grid.setTypeHAlign(c.col, -1, c.col == Time ? HAlign::Center : HAlign::Left);
    }
    m_grid.setText(0, 0, QStringLiteral("No"));
    // The name is filled only from the lookup, so its cells are locked against typing.
    SetColLock(m_grid, Name, true, true);
}

void RouteStopRows::clear()
{
    m_deletedSeqs.clear();
    m_grid.setMaxRows(0);
    // The blank row gets state "I", so whatever is typed into it becomes a new stop.
    appendBlankRow();
    m_grid.setActiveCell(Code, 1);
}

void RouteStopRows::appendBlankRow()
{
    // Rows count from 1 because row 0 holds the captions, so the new row's number equals the new
    // row count.
    const int row = m_grid.maxRows() + 1;
    m_grid.setMaxRows(row);
    m_grid.setText(State, row, kInserted);
}

int RouteStopRows::stopCount() const
{
    // The trailing blank row is left out; qMax keeps an empty grid at 0 instead of -1.
    return qMax(0, m_grid.maxRows() - 1);
}

void RouteStopRows::addStoredStop(const QString& code, const QString& name, const QString& time,
                                  const QString& memo, long seq)
{
    const int row = m_grid.maxRows() + 1;
    m_grid.setMaxRows(row);
    m_grid.setText(Code, row, code);
    m_grid.setText(Name, row, name);
    m_grid.setText(Time, row, time);
    m_grid.setText(Memo, row, memo);
    // The state column stays empty, meaning unchanged; updates and deletes of this stop match on
    // this seq.
    m_grid.setText(Seq, row, QString::number(seq));
}

QString RouteStopRows::text(int col, int row) const
{
    return GetCellText(m_grid, col, row);
}

long RouteStopRows::seq(int row) const
{
    // A row that was never stored has an empty Seq, which reads as 0.
    return text(Seq, row).trimmed().toLong();
}

RouteStopRows::EditOutcome RouteStopRows::cellEdited(int col, int row, const QString& oldText,
                                                    bool changeMade, bool enterPressed,
                                                    const StopLookup& lookup)
{
    const QString typed = text(col, row);
    // An unchanged cell is ignored, except Enter on an empty stop-code cell, which still runs the
    // lookup.
    if (!changeMade && !(typed.isEmpty() && enterPressed && col == Code))
        return EditOutcome::Ignored;

    // refuse puts the cursor back on the cell and restores the text it held before the edit.
    const auto refuse = [&] {
        m_grid.setActiveCell(col, row);
        m_grid.setText(col, row, oldText);
        return EditOutcome::Refused;
    };
    if (col == Code) {
        QString code, name;
        // A missing lookup, a lookup that finds nothing and one that returns an empty code are all
        // refused.
        if (!lookup || !lookup(typed, code, name) || code.isEmpty())
            return refuse();
        m_grid.setText(Code, row, code);
        // Only the part of the name before the first NUL character is shown.
        m_grid.setText(Name, row, name.section(QChar(0), 0, 0));
    } else if (col == Time && !typed.isEmpty()) {
        // The row shows its old time while the message says why.
        QString time = typed;
        if (!VerifyTime(time, refuse))
            return refuse();
        // The time as VerifyTime leaves it replaces what was typed; an empty time is accepted
        // unchecked.
        m_grid.setText(Time, row, time);
    }
    rowEdited(row);
    return EditOutcome::Accepted;
}

void RouteStopRows::rowEdited(int row)
{
    // Filling the blank last row makes it a stop row in state "I", so a new blank row goes below
    // it and the view scrolls down one row.
    if (row == m_grid.maxRows()) {
        appendBlankRow();
        m_grid.setTopRow(m_grid.topRow() + 1);
    } else if (state(row).isEmpty()) {
        // Only an unchanged stored row becomes "E"; an "I" row stays "I", so it is inserted rather
        // than updated.
        m_grid.setText(State, row, kEdited);
    }
}

int RouteStopRows::firstRowWithoutStop() const
{
    for (int row = 1; row <= stopCount(); ++row)
        if (text(Code, row).trimmed().isEmpty())
            return row;
    return 0;
}

bool RouteStopRows::deleteRow(int row)
{
    // Row 0 holds the captions and the last row is the blank one, so only rows 1 to maxRows - 1
    // can be removed.
    if (row < 1 || row >= m_grid.maxRows()) {
        MsgInfo(QStringLiteral("마지막 줄은 빈줄이므로 삭제가 필요없습니다."));
        return false;
    }
    const long stored = seq(row);
    const int answer = MsgYesNo(QStringLiteral("선택된 [") + text(Name, row)
                                    + QStringLiteral("] 정류장을 정말로 삭제 하시겠습니까?"),
                                QString(), true);
    if (answer != MsgYes)
        return false;
    // Only a row with a stored seq is noted; a row never stored just leaves the grid.
    if (stored > 0)
        m_deletedSeqs.push_back(stored);
    DeleteSpreadRow(m_grid, row, true, true);
    return true;
}
