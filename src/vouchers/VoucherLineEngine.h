#pragma once

#include "gridservices/entrygrid/EntryGrid.h"
#include "vouchers/VoucherLineWrite.h"

#include <functional>

#include <QObject>
#include <QString>

class AppError;
class GridStore;

// What the line grids of the trip and the expense voucher share over the
// entry grid: it becomes the grid's edit-ended handler, keeps each stored
// row's line number in a hidden column, and stores an ended edit the one
// way both vouchers store it: the entry row becomes a new line (its number
// written into the row, a new entry row after it), a stored row's cell is
// written to its line, and after every write the row shows the line as
// stored (re-read), also after a failure, with the reason said. The
// voucher's own columns, lookups and statements are the derived engine's.
class VoucherLineEngine : public QObject {
    Q_OBJECT
public:
    ~VoucherLineEngine() override;

    EntryGrid& grid() const { return m_entry; }

    // The shown voucher's number; 0 while it is not stored.
    long voucherNo() const { return m_sno; }
    bool isStored() const { return m_sno != 0; }
    // Another voucher is shown, or the header was inserted: voucherNoChanged
    // tells the window when the number changes.
    void setVoucherNo(long sno);

    // The line number of a row (GridAddr::Active: the active row); 0 for a
    // row without one, the entry row among them.
    long GetRowSeq(int row) const;

    // Stores the entry row as a line, creating the header first for a
    // voucher not yet stored. The new line number in seq; false after the
    // warning. A header created just now stays when its line fails: the
    // voucher keeps its number.
    bool InsertDetail(int row, long& seq);
    // Writes one edited cell of a stored line; false when the write was
    // refused or failed, after which the row shows the line as stored.
    virtual bool UpdateDetail(long nBillNo, long nBillSEQ, int col, const QString& vNewValue,
                              int row, const QString& sOldValue) = 0;
    // Appends the entry row.
    virtual void AddEmptyRow() = 0;

    // The entry grid's edit-ended handler: the cell's own checks, then
    // storeEdit.
    virtual EditOutcome editEnded(const CellEdit& e) = 0;

    // The message to show when the active row cannot be deleted (no stored
    // voucher, or a row without a line), "" when it can.
    QString LineDeleteRefusal() const;
    // What comes before a line delete: the refusal, told, when the active
    // row cannot be deleted, else the delete question with the row
    // highlighted whole. True when it was answered Yes; otherwise the grid
    // has the focus back.
    bool ConfirmLineDelete();

signals:
    void voucherNoChanged(long sno);

protected:
    VoucherLineEngine(EntryGrid& grid, int seqCol, QObject* parent);

    GridStore& store() const;

    // Stores an ended edit whose cell passed its own checks; text is the
    // cell's text as the line takes it.
    EditOutcome storeEdit(const CellEdit& e, const QString& text);
    // True when the entry row holds what a line needs; until then an edit
    // in it is kept in the grid without storing anything.
    virtual bool entryRowComplete(int row) const;

    // The steps of InsertDetail, each in the voucher's own tables. A data
    // layer error thrown by any of them is told as a failed store.
    // True when the header may be created now; false after telling why.
    virtual bool CanInsertMaster() { return true; }
    // Creates the header of the voucher: its number, 0 when it failed.
    virtual long InsertMaster() = 0;
    // Writes the row as the next line of voucher sno (its number in seq),
    // with the header in step. Throws AppError, keeping nothing.
    virtual LineWrite InsertLine(long sno, int row, long& seq) = 0;

    // Reads line seq and shows it in row as stored; false when there is no
    // such line. Throws AppError.
    virtual bool showStoredLine(int row, long seq) = 0;
    // Shows the voucher's lines as stored, then the entry row.
    virtual void reloadLines() = 0;

    // What follows a line update: true when it was stored. Otherwise the
    // reason is told and the row shows the line as stored; a line deleted
    // on another computer makes the whole voucher show as stored.
    bool finishUpdate(LineWrite result, int row, long seq);
    // A line update that failed with ex: told, the stored line shown.
    bool failedUpdate(const AppError& ex, int row, long seq);
    // Runs a line delete; true when the line went. A line already gone is
    // told and the voucher shown as stored; a failure is told.
    bool runLineDelete(const std::function<LineWrite()>& deleteLine);

private:
    // Shows row as stored when it can be read; the refusal then keeps it.
    void showStoredAfterRefusal(int row, long seq);
    void showVoucherAsStored();

    EntryGrid& m_entry;
    int m_seqCol;
    long m_sno = 0;
};
