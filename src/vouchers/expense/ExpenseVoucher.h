#pragma once

#include "vouchers/VoucherLineEngine.h"
#include "vouchers/expense/ExpenseVoucherData.h"

#include <QString>
#include <functional>
#include <vector>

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

// The expense voucher shown in the entry window, without the window: its
// header (the date) and what happens to the line grid when a cell's edit
// ends (the handler of its entry grid), over the statements of
// ExpenseVoucherData. The grid's last row is the entry row; every row above
// it is a stored line whose Seq column holds its line number.
class ExpenseVoucher : public VoucherLineEngine {
    Q_OBJECT
public:
    // Becomes the grid's edit-ended handler.
    explicit ExpenseVoucher(EntryGrid& grid, QObject* parent = nullptr);

    // The header's date box: its text, which a new header gets, and how a
    // date is shown in it.
    void setDateSource(std::function<QString()> source) { m_date = std::move(source); }
    void setDateShow(std::function<void(const QString&)> show) { m_showDate = std::move(show); }
    void setLookups(ExpenseLookups lookups) { m_lookups = std::move(lookups); }

    // ---- the header -------------------------------------------------------
    // Writes the date of the stored voucher at once; false when it was not
    // written (said why, the stored date shown again). The window's date
    // box writes through dateEditEnded.
    bool UpdateMaster(const QString& dealdate);

    // ---- the lines --------------------------------------------------------
    // The grid gets one row per stored line in line-number order, then the
    // entry row; the count of lines, or -1 when the query failed.
    long DispDetail();

    bool UpdateDetail(long nBillNo, long nBillSEQ, int Col, const QString& vNewValue, int Row,
                      const QString& sOldValue) override;

    // The lookups of the vehicle, driver and route cells and the remark
    // picker, then the store.
    EditOutcome editEnded(const CellEdit& e) override;

protected:
    QString voucherWord() const override { return QStringLiteral("여비지출"); }
    void clearHeader() override;
    bool readHeader(long sno) override;
    void showKeptHeader() override;
    QString keptDate() const override { return m_storedDate; }
    LineWrite writeDate(long sno, const QString& date) override;
    long deleteStoredVoucher(long sno) override;
    // The entry row becomes a line once vehicle, driver and route are set.
    bool entryRowComplete(int row) const override;
    long InsertMaster() override;
    LineWrite InsertLine(long sno, int row, long& seq) override;
    LineWrite deleteStoredLine(long sno, long seq) override;
    int readStoredLines(long sno) override;
    void showLine(int row, int i) override;
    // Its time column holds the current time.
    void startEntryRow(int row) override;

private:
    bool lookupCell(int col, int row, const QString& text);

    GridStore& m_grid;
    std::function<QString()> m_date;
    std::function<void(const QString&)> m_showDate;
    ExpenseLookups m_lookups;
    QString m_storedDate;   // the header's date as read last
    std::vector<ExpenseVoucherData::LineValues> m_lines;
};

// The route's code3 from a route lookup's display text (csname NUL code3):
// the part after the first NUL, up to any further one.
QString RouteCode3(const QString& displayText);
