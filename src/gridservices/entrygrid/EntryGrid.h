#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

class GridView;
class GridStore;

// One cell edit as it ended, told to the window that owns the grid.
struct CellEdit {
    int col = 0;
    int row = 0;
    QString text;        // the cell's text now (derived cells already computed)
    QString oldText;     // its text when the edit began
    bool changed = false;
    bool enter = false;  // Enter was pressed in the grid since the edit began
    bool entryRow = false;   // the edit ended in the grid's last row
};

// What the window made of an ended edit. Refused puts the whole row back as
// it was when the edit began (the cell, and whatever the window filled in
// beside it), so that the grid shows what the database holds, and keeps the
// clerk where the window left the active cell (the refused cell unless it
// moved it): the key that ended the edit moves nothing.
enum class EditOutcome { Kept, Refused };

// The entry-grid layer shared by the voucher grids and the route dialog's
// stop grid: an editable grid whose last row is the entry row, in which
// every cell is handled the moment its edit ends. It keeps the old text and
// the Enter flag of the edit in progress, recalculates the derived cells
// (column formulas) before the window reads the row, and restores the row
// when the window refuses the edit.
class EntryGrid : public QObject {
    Q_OBJECT
public:
    using EditEndedHandler = std::function<EditOutcome(const CellEdit&)>;

    explicit EntryGrid(GridView& view, QObject* parent = nullptr);
    ~EntryGrid() override;

    GridView& view() const { return m_view; }
    GridStore& store() const;

    void setEditEndedHandler(EditEndedHandler handler) { m_handler = std::move(handler); }

    // Columns that never take an edit, locked in the grey of locked cells.
    void lockColumns(std::initializer_list<int> cols);
    // A column of times of day: a text VerifyTime would refuse is refused in
    // the cell, with its message (none for more than five characters),
    // before the edit ends, as a number past its range is, and the old time
    // comes back; the window's handler rewrites a time it takes as "HH:MM".
    void takeTimesIn(int col);

    // The entry row is the grid's last row (0 when the grid has none).
    int entryRow() const;
    bool isEntryRow(int row) const;

    // The text of the cell whose edit is in progress, as it was when the
    // edit began; the Enter flag of that edit.
    const QString& oldText() const { return m_edit.oldText; }
    bool enterPressed() const { return m_edit.enter; }

    // Commits text into the cell as if typed, with Enter when enter, and
    // ends the edit as the grid would: what tests and benchmarks call to
    // drive the window's handler without a keyboard. An edit of the grid's
    // own open on another cell ends first, as when the user leaves it; the
    // grid opens none on the committed cell.
    EditOutcome commitCell(int col, int row, const QString& text, bool enter = false);

    // The row's line has just been written: its editable number cells left
    // empty show 0, the value the line holds, so that the grid shows what
    // the database holds.
    void showStored(int row);

    // The row of the edit being ended, as it shows now, is what a refusal
    // puts back: the handler has shown it as the database holds it (after a
    // failed write, or another computer's change).
    void keepRowAsShown();

    // The handler refuses the edit being ended and says why next: the row
    // is put back now, so that the grid and the sums that follow it show
    // what is stored while the message is up. The handler then returns
    // EditOutcome::Refused.
    void putRowBack();

    // The row of the edit being ended (0 when none), and where it shows now
    // after the rows were shown anew.
    int editRow() const { return edit().row; }
    void followRow(int row)
    {
        if (edit().row != 0)
            edit().row = row;
    }

    // Ends the edit under way as leaving its cell would, and leaves no
    // editor open: before rows change under it. False when the cell
    // refused the text.
    bool closeEdit();

    // Gives the grid the focus (after a dialog, a message box): its active
    // cell's editor opens, so that the keys typed next go into it.
    void focusGrid();
    // The active cell goes to col of row (the entry row past the last row),
    // and the grid gets the focus: after rows were deleted.
    void focusCell(int col, int row);

    // Shows the active row highlighted whole while it lives (a row's delete
    // question), and the normal mode again afterwards.
    class RowHighlight {
    public:
        explicit RowHighlight(EntryGrid& grid);
        ~RowHighlight();
        RowHighlight(const RowHighlight&) = delete;
        RowHighlight& operator=(const RowHighlight&) = delete;

    private:
        GridStore& m_store;
        int m_mode;
    };

private:
    // One cell's edit as it began: its cell, its text, the row's plain
    // values (not formulas) and whether Enter was pressed since.
    struct Edit {
        int col = 0;
        int row = 0;
        QString oldText;
        bool enter = false;
        std::vector<std::pair<int, QString>> rowBefore;
    };
    Edit began(int col, int row) const;
    // The edit being ended while the window handles it, else the one under way.
    Edit& edit() { return m_ending ? *m_ending : m_edit; }
    const Edit& edit() const { return m_ending ? *m_ending : m_edit; }
    void editBegan(int col, int row);
    EditOutcome editEnded(int col, int row, bool changed);
    void restoreRow(const Edit& ended);

    GridView& m_view;
    EditEndedHandler m_handler;
    Edit m_edit;               // the edit under way
    Edit* m_ending = nullptr;  // the edit the handler is ending
    // The grid began an edit while the handler ran (the window moved the
    // active cell or gave the grid the focus back).
    bool m_begunWhileEnding = false;
    EditOutcome m_lastOutcome = EditOutcome::Kept;
};
