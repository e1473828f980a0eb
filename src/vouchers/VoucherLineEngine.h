#pragma once

#include "gridservices/entrygrid/EntryGrid.h"
#include "vouchers/VoucherLineWrite.h"

#include <functional>

#include <QObject>
#include <QString>

class AppError;
class GridStore;

// The voucher shown in an entry window, header and lines, for the trip and
// the expense voucher alike. It becomes the line grid's edit-ended handler,
// keeps each stored row's line number in a hidden column, and stores an
// ended edit the one way both vouchers store it: the entry row becomes a new
// line (a new voucher first gets its header), a stored row's cell is written
// to its line. After every write, refused or not, the window shows the
// voucher as stored (its header and all its lines, so also what another
// computer wrote meanwhile), with the reason said once when the write did
// not happen; a line's checks that depend on the header take it as stored. A voucher
// deleted on another computer is said so, and a new voucher follows.
// The header's boxes, columns, lookups and statements are the derived
// engine's.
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

    // ---- the whole voucher -------------------------------------------------
    // A new voucher: the header as a new one has it, no lines, the entry row
    // when the voucher can take a line, and the active cell on its first cell.
    void newVoucher();
    // Shows voucher sno as stored: its header, its lines, the entry row with
    // the active cell on its first cell. When there is no such voucher, the
    // information box "<word> 자료를 찾을 수 없습니다.(코드:n)", a new voucher
    // follows and the result is false. A voucher that cannot be read now is
    // said so, and the window keeps what it showed (false). A visible window
    // notes a voucher without lines briefly.
    bool showVoucher(long sno, bool visible = false);

    // The edit of the header's date box ended (Enter, Tab, leaving the box,
    // the calendar, a command, closing the window): a valid date that
    // differs from the stored one is written, once. False when the write
    // was refused or failed: said once, the stored date shown again.
    bool dateEditEnded(const QString& date);
    // Deletes the stored voucher with its lines (the question was asked); a
    // new voucher follows. False when it failed (said why) and the voucher
    // stays.
    bool DeleteVoucher();

    // The line number of a row (GridAddr::Active: the active row); 0 for a
    // row without one, the entry row among them.
    long GetRowSeq(int row) const;

    // Stores the entry row as a line, creating the header first for a
    // voucher not yet stored. The new line number in seq; false after the
    // one message that says why. A header created just now stays when its
    // line fails: the voucher keeps its number.
    bool InsertDetail(int row, long& seq);
    // Writes one edited cell of a stored line; false when the write was
    // refused or failed, after which the grid shows the voucher as stored.
    virtual bool UpdateDetail(long nBillNo, long nBillSEQ, int col, const QString& vNewValue,
                              int row, const QString& sOldValue) = 0;
    // Appends the entry row.
    void AddEmptyRow();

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
    // Deletes the active row's line (after ConfirmLineDelete); the grid then
    // shows the voucher as stored with the active cell on the entry row.
    // True when the line went.
    bool DeleteLine();

    // The column of the entry row the clerk fills first.
    int firstEntryCol() const { return m_firstCol; }
    // The active cell goes to the entry row's first cell (no cell while the
    // grid has no rows).
    void activateEntryRow();
    // The clerk goes on at the entry row's first cell, the grid's editor
    // open on it.
    void focusEntryRow();

signals:
    void voucherNoChanged(long sno);
    // The shown voucher was deleted on another computer: a new one is shown.
    void voucherGone();

protected:
    VoucherLineEngine(EntryGrid& grid, int seqCol, int firstCol, QObject* parent);

    GridStore& store() const;

    // Stores an ended edit whose cell passed its own checks; text is the
    // cell's text as the line takes it.
    EditOutcome storeEdit(const CellEdit& e, const QString& text);
    // A time typed into the cell whose edit is being ended: true with it as
    // "HH:MM"; otherwise false after the row is put back and the reason said
    // over it.
    bool checkTypedTime(QString& text);
    // True when the entry row holds what a line needs; until then an edit
    // in it is kept in the grid without storing anything.
    virtual bool entryRowComplete(int row) const;
    // A line was just stored, from the entry row or over its stored values,
    // whose edit of col ended: the line's row is row now. Where the clerk
    // goes on.
    virtual void afterStored(int col, int row);

    // ---- the header, in the derived engine's boxes and tables ------------
    // "운행전표", "여비지출": the word of the messages.
    virtual QString voucherWord() const = 0;
    // The header's boxes as a new voucher has them.
    virtual void clearHeader() = 0;
    // Reads the stored header of sno and keeps it, without showing it; false
    // when there is none. What was kept stays when it throws or finds none.
    // Throws AppError.
    virtual bool readHeader(long sno) = 0;
    // Shows the kept header in the header's boxes; a box that shows its
    // value already is left alone (its caret, its edit).
    virtual void showKeptHeader() = 0;
    // The kept header's date, and its write to the stored voucher.
    virtual QString keptDate() const = 0;
    virtual LineWrite writeDate(long sno, const QString& date) = 0;
    // Deletes the voucher: the rows deleted. Throws AppError.
    virtual long deleteStoredVoucher(long sno) = 0;
    // A header field's write through writeHeader: a change shown in the
    // header's boxes while they show the stored header writes nothing. After
    // it the window shows the voucher as stored; a refused or failed write
    // is said once, over the stored header.
    bool writeHeader(const std::function<LineWrite()>& write);
    bool showingHeader() const { return m_showingHeader; }
    // Before the checks of a line that depend on the header: the stored
    // header, read and shown (a voucher not stored has its boxes). False
    // after saying why: the voucher is gone (a new one follows) or cannot be
    // read now.
    bool showHeaderForLine();

    // The steps of InsertDetail, each in the voucher's own tables. A data
    // layer error thrown by any of them is told as a failed store.
    // True when the header may be created now; false after telling why.
    virtual bool CanInsertMaster() { return true; }
    // Creates the header of the voucher: its number, 0 when no row went in.
    // Throws AppError.
    virtual long InsertMaster() = 0;
    // Writes the row as the next line of voucher sno (its number in seq),
    // with the header in step. Throws AppError, keeping nothing.
    virtual LineWrite InsertLine(long sno, int row, long& seq) = 0;

    // ---- the lines --------------------------------------------------------
    // Reads the lines of voucher sno as stored and keeps them for showLine:
    // their count. Throws AppError.
    virtual int readStoredLines(long sno) = 0;
    // Writes kept line i (from 0) into row, its line number included.
    virtual void showLine(int row, int i) = 0;
    // Deletes line seq of voucher sno. Throws AppError.
    virtual LineWrite deleteStoredLine(long sno, long seq) = 0;
    // What a new entry row starts with.
    virtual void startEntryRow(int /*row*/) {}
    // Whether the grid has an entry row now (the trip voucher's waits for
    // route, vehicle and driver).
    virtual bool wantsEntryRow() const { return true; }
    // A cell of a line shown as stored: written only when it shows
    // something else, so that re-reading an unchanged voucher costs little.
    void showCell(int col, int row, const QString& text);
    void showNumber(int col, int row, double value);
    // After the rows changed: sums and derived cells.
    virtual void linesChanged() {}

    // Shows the stored voucher's lines, then a new entry row, with the
    // active cell on its first cell: the count of lines, -1 when they could
    // not be read (said why). "검색된 결과가 없습니다." briefly for none, when
    // the window is visible.
    int showStoredVoucherLines(bool visible = false);
    // Shows the voucher as stored: its header, its lines, then the entry
    // row; the entry row keeps what was typed into it. The active cell stays
    // on its line and column; the edit being ended follows its line. False
    // when the voucher could not be read (the window stays as it was).
    bool showLinesAsStored();

    // What follows a line update: true when it was stored. Otherwise the
    // reason is told; in every case the grid shows the voucher as stored.
    bool finishUpdate(LineWrite result);
    // A line update that failed with ex: told, the voucher shown as stored.
    bool failedUpdate(const AppError& ex);

private:
    // The rows of the grid as the voucher has them: n lines and the entry
    // row (when wanted) after them; anew for another voucher.
    void showRows(int n, const std::vector<QString>* entryTexts, bool anew = false);
    // The row that shows line seq now; the entry row for 0.
    int rowOfSeq(long seq) const;
    // Said once, then a new voucher; the edit being ended changes nothing.
    void startOverAfterGone();
    // A refusal keeps the row as the grid shows it now.
    void refuseAsShown();
    // Reads the stored header of the shown voucher and shows it; false when
    // there is none. Throws AppError.
    bool showStoredHeader();
    // Shows the kept header, when it is the shown voucher's.
    void showKeptHeaderOfVoucher();

    EntryGrid& m_entry;
    int m_seqCol;
    int m_firstCol;
    long m_sno = 0;
    long m_keptHeaderOf = 0;   // the voucher whose header was read last
    bool m_showingHeader = false;
};
