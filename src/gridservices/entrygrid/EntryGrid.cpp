#include "gridservices/entrygrid/EntryGrid.h"

#include "core/forms/OpenEdit.h"
#include "core/text/TextHelpers.h"
#include "gridservices/GridLook.h"
#include "platform/KeyArgs.h"
#include "platform/grid/GridView.h"

#include <algorithm>
#include <utility>

EntryGrid::EntryGrid(GridView& view, QObject* parent) : QObject(parent), m_view(view)
{
    connect(&view, &GridView::editMode, this, [this](int col, int row, int mode, bool changed) {
        if (mode == 1)
            editBegan(col, row);
        else
            editEnded(col, row, changed);
    });
    connect(&view, &GridView::keyPress, this, [this](KeyPressArgs& k) {
        if (k.keyAscii == 13)
            m_edit.enter = true;
    });
    // Before a command the cell being typed is handled as if left; a refused
    // edit (its row put back) keeps the command from running.
    OpenEdit::setEnder(&view, [this](bool) {
        m_lastOutcome = EditOutcome::Kept;
        return m_view.endEdit() && m_lastOutcome != EditOutcome::Refused;
    });
}

EntryGrid::~EntryGrid()
{
    OpenEdit::removeEnder(&m_view);
}

GridStore& EntryGrid::store() const
{
    return m_view.store();
}

void EntryGrid::lockColumns(std::initializer_list<int> cols)
{
    for (int c : cols)
        SetColLock(store(), c, true, true);
}

void EntryGrid::takeTimesIn(int col)
{
    // An emptied time cell is taken: the line has no time.
    m_view.setEntryRule(col, [](const QString& text) -> std::optional<QString> {
        if (text.isEmpty())
            return std::nullopt;
        return timeRefusal(text);
    });
}

int EntryGrid::entryRow() const
{
    return store().maxRows();
}

bool EntryGrid::isEntryRow(int row) const
{
    return row >= 1 && row == entryRow();
}

EntryGrid::Edit EntryGrid::began(int col, int row) const
{
    const GridStore& st = store();
    Edit e;
    e.col = col;
    e.row = row;
    e.oldText = st.text(col, row);
    for (int c = 1; c <= st.maxCols(); ++c)
        if (!st.hasFormula(c, row))
            e.rowBefore.emplace_back(c, st.text(c, row));
    return e;
}

void EntryGrid::editBegan(int col, int row)
{
    m_edit = began(col, row);
    if (m_ending)
        m_begunWhileEnding = true;
}

EditOutcome EntryGrid::editEnded(int col, int row, bool changed)
{
    GridStore& st = store();
    // An end without its beginning has nothing to put back but the cell.
    Edit ended = (col == m_edit.col && row == m_edit.row) ? std::move(m_edit) : began(col, row);
    m_edit = Edit();
    // Amounts and totals follow their column formulas before anyone reads them.
    st.recalc();
    CellEdit e;
    e.col = col;
    e.row = row;
    e.text = st.text(col, row);
    e.oldText = ended.oldText;
    e.changed = changed;
    e.enter = ended.enter;
    e.entryRow = isEntryRow(row);
    // While the handler runs, an edit the grid begins (the window moved the
    // active cell, a box gave the grid the focus back) is an edit of its own:
    // what the ended one puts back stays as it was taken.
    Edit* const outer = std::exchange(m_ending, &ended);
    const bool outerBegun = std::exchange(m_begunWhileEnding, false);
    const EditOutcome outcome = m_handler ? m_handler(e) : EditOutcome::Kept;
    m_ending = outer;
    if (outcome == EditOutcome::Refused) {
        restoreRow(ended);
        m_view.holdActiveCell();
    }
    m_lastOutcome = outcome;
    // The edit begun meanwhile starts from its cell as shown now, after the
    // ended edit's row was put back.
    if (std::exchange(m_begunWhileEnding, outerBegun) && m_edit.col != 0) {
        const bool enter = m_edit.enter;
        editBegan(m_edit.col, m_edit.row);
        m_edit.enter = enter;
    }
    return outcome;
}

void EntryGrid::restoreRow(const Edit& ended)
{
    GridStore& st = store();
    if (ended.row < 1 || ended.row > st.maxRows())
        return;
    for (const auto& [c, text] : ended.rowBefore)
        if (st.text(c, ended.row) != text)
            st.setText(c, ended.row, text);
    st.recalc();
}

EditOutcome EntryGrid::commitCell(int col, int row, const QString& text, bool enter)
{
    GridStore& st = store();
    // A grid in permanent edit keeps its active cell in edit. Meanwhile it
    // opens no editor of its own: one left open on the cell would end later
    // with the cell's old text and be told as a second edit. An editor open
    // on another cell ends as the active cell moves, as when the user leaves it.
    const bool permanent = st.settings().editModePermanent;
    if (permanent)
        st.setEditModePermanent(false);
    st.setActiveCell(col, row);
    editBegan(col, row);
    m_edit.enter = enter;
    st.setTextByUser(col, row, text);
    const EditOutcome outcome = editEnded(col, row, st.text(col, row) != m_edit.oldText);
    if (permanent)
        st.setEditModePermanent(true);
    return outcome;
}

void EntryGrid::showStored(int row)
{
    GridStore& st = store();
    if (row < 1 || row > st.maxRows())
        return;
    for (int c = 1; c <= st.maxCols(); ++c) {
        const CellLook lk = st.look(c, row);
        const bool number = lk.type == CellType::Number || lk.type == CellType::Integer;
        if (number && !lk.locked && !st.colHidden(c) && !st.hasFormula(c, row)
            && st.text(c, row).isEmpty())
            st.setText(c, row, QStringLiteral("0"));
    }
}

void EntryGrid::keepRowAsShown()
{
    Edit& e = edit();
    if (e.row < 1 || e.row > store().maxRows()) {
        e.rowBefore.clear();
        return;
    }
    e.rowBefore = began(e.col, e.row).rowBefore;
}

void EntryGrid::putRowBack()
{
    if (m_ending)
        restoreRow(*m_ending);
}

bool EntryGrid::closeEdit()
{
    // A grid in permanent edit mode would open the cell again at once.
    GridStore& st = store();
    const bool permanent = st.settings().editModePermanent;
    if (permanent)
        st.setEditModePermanent(false);
    const bool ended = m_view.endEdit();
    if (permanent)
        st.setEditModePermanent(true);
    return ended;
}

void EntryGrid::focusGrid()
{
    if (m_view.isVisible())
        m_view.setFocus();
}

void EntryGrid::focusCell(int col, int row)
{
    GridStore& st = store();
    if (st.maxRows() >= 1)
        st.setActiveCell(col, std::clamp(row, 1, st.maxRows()));
    focusGrid();
}

EntryGrid::RowHighlight::RowHighlight(EntryGrid& grid)
    : m_store(grid.store()), m_mode(grid.store().settings().operationMode)
{
    m_store.setOperationMode(2);
}

EntryGrid::RowHighlight::~RowHighlight()
{
    m_store.setOperationMode(m_mode);
}
