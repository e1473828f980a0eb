#pragma once

#include "vouchers/VoucherLineEngine.h"

#include <QString>
#include <functional>

class GridStore;

// Columns of the expense-voucher line grid.
namespace ExpCol {
enum : int {
    Car = 1,        // vehicle code (cacode)
    Driver = 2,     // driver code (dvcode)
    Route = 3,      // the route's code3, shown only
    Time = 4,       // "HH:MM" or empty (stime)
    Remark = 5,     // remarks
    Amount = 6,     // total, a number cell
    Seq = 7,        // line number, hidden; empty on the entry row
    RouteKey = 8,   // course_m.sn, hidden (csno)
    Count = 8,
};
}

// What the line engine asks of the world around it: the lookups of the
// vehicle, driver and route cells and the remark picker. A lookup returns
// the chosen record's display text and puts its key into key (empty when
// nothing was chosen); the remark picker returns the chosen remark, or ""
// when none was chosen or none matched.
struct ExpenseLookups {
    std::function<QString(const QString& word, QString& key)> findCar;
    std::function<QString(const QString& word, QString& key)> findDriv;
    std::function<QString(const QString& word, QString& key)> findRute;
    std::function<QString(const QString& word)> pickRemark;
};

// The expense voucher shown in the entry window, without the window: what
// happens to the line grid when a cell's edit ends (the handler of its
// entry grid), over the statements of ExpenseVoucherData.
// The grid's last row is the entry row; every row above it is a stored line
// whose Seq column holds its line number.
class ExpenseVoucher : public VoucherLineEngine {
    Q_OBJECT
public:
    // Becomes the grid's edit-ended handler.
    explicit ExpenseVoucher(EntryGrid& grid, QObject* parent = nullptr);

    // The voucher date that a new header gets; the window's date box.
    void setDateSource(std::function<QString()> source) { m_date = std::move(source); }
    void setLookups(ExpenseLookups lookups) { m_lookups = std::move(lookups); }

    // ---- the header -------------------------------------------------------
    // Reads voucher sno: true with its date when it exists. When it does not,
    // the information box "여비지출 자료를 찾을 수 없습니다.(코드:n)".
    static bool ReadMaster(long sno, QString& dealdate);
    // Writes the date of the stored voucher; refused with a warning when the
    // voucher is not stored.
    bool UpdateMaster(const QString& dealdate);
    // Deletes the stored voucher with its lines; true when a row went.
    // "삭제도중 오류가 발생하였습니다." when it failed or removed nothing.
    bool DeleteVoucher();

    // ---- the lines --------------------------------------------------------
    // The grid gets one row per stored line in line-number order (none for a
    // voucher that is not stored); the count of lines, or -1 when the query
    // failed. The entry row is not added.
    long DispDetail();
    // Appends the entry row, its time column holding the current time.
    void AddEmptyRow() override;

    bool UpdateDetail(long nBillNo, long nBillSEQ, int Col, const QString& vNewValue, int Row,
                      const QString& sOldValue) override;

    // The lookups of the vehicle, driver and route cells and the remark
    // picker, then the store.
    EditOutcome editEnded(const CellEdit& e) override;

    // Deletes the stored line of the active row (after the question was
    // answered Yes): the row goes, and exactly one entry row stays at the end.
    bool DeleteLine();

    EntryGrid& entryGrid() const { return grid(); }

protected:
    // The entry row becomes a line once vehicle, driver and route are set.
    bool entryRowComplete(int row) const override;
    long InsertMaster() override;
    LineWrite InsertLine(long sno, int row, long& seq) override;
    bool showStoredLine(int row, long seq) override;
    void reloadLines() override;

private:
    bool lookupCell(int col, int row, const QString& text);
    void afterLineDelete();

    GridStore& m_grid;
    std::function<QString()> m_date;
    ExpenseLookups m_lookups;
};

// The route's code3 from a route lookup's display text (csname NUL code3):
// the part after the first NUL, up to any further one.
QString RouteCode3(const QString& displayText);
