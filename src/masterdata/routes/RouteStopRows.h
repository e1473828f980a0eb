#pragma once

#include <QString>
#include <functional>
#include <vector>

class GridStore;

// The stops of one route as the route dialog's grid holds them, one grid row
// per stop and one trailing blank row in which the next stop is typed. The
// grid is a plain store here, so that every rule can run without a window.
//
// Row states (column State): "" stored and unchanged, "E" stored and edited,
// "I" not stored yet. Column Seq holds course_d.seq of a stored row.
class RouteStopRows {
public:
    enum Col { Code = 1, Name = 2, Time = 3, Memo = 4, Seq = 5, State = 6, ColCount = 6 };

    explicit RouteStopRows(GridStore& grid) : m_grid(grid) {}
    GridStore& grid() const { return m_grid; }

    // Columns, captions, widths, locks and hidden columns of the stop grid.
    void design();
    // No stop: one blank row, the active cell at its stop code; no stop
    // waits to be deleted.
    void clear();
    // A blank row in state "I" below the last row.
    void appendBlankRow();
    // The rows of stops, without the trailing blank row.
    int stopCount() const;
    // Adds one stored stop (state "") below the last row; the caller adds
    // the trailing blank row after the last stop.
    void addStoredStop(const QString& code, const QString& name, const QString& time,
                       const QString& memo, long seq);

    QString text(int col, int row) const;
    QString state(int row) const { return text(State, row); }
    long seq(int row) const;

    // Finds a stop for the typed text: true with its code and name when one
    // was chosen, false when none was.
    using StopLookup = std::function<bool(const QString& text, QString& code, QString& name)>;

    enum class EditOutcome { Ignored, Refused, Accepted };
    // The end of a cell's edit: looks the stop up or checks the time, and
    // keeps the row states. Refused puts oldText back into the cell. A row
    // that gets its first entry in the blank row makes a new blank row.
    EditOutcome cellEdited(int col, int row, const QString& oldText, bool changeMade,
                           bool enterPressed, const StopLookup& lookup);

    // The first stop row without a stop code (it could never be shown or
    // removed once stored); 0 when every row has its stop.
    int firstRowWithoutStop() const;

    // The row-delete button: asks, then takes the row out of the grid. A
    // stored stop is only noted and deleted by the next save, so that closing
    // the dialog without saving keeps it. False when no row was taken out.
    // The window shows the row highlighted while the question is open.
    bool deleteRow(int row);
    // The seq of the stored stops taken out since the route was shown or saved.
    const std::vector<long>& deletedSeqs() const { return m_deletedSeqs; }
    // kept: those still to be deleted.
    void forgetDeleted(std::vector<long> kept = {}) { m_deletedSeqs = std::move(kept); }

private:
    void rowEdited(int row);

    GridStore& m_grid;
    std::vector<long> m_deletedSeqs;
};
