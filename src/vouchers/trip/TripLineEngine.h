#pragma once

#include "vouchers/VoucherLineEngine.h"
#include "vouchers/trip/TripVoucherData.h"

#include <functional>
#include <memory>
#include <vector>

class GridStore;
class GridView;
class SumsStrip;

// Columns of the trip-voucher line grid.
namespace TripCol {
enum : int {
    Stop = 1,        // stop code (stcode)
    StopName = 2,    // the stop's name, shown only
    Time = 3,        // "HH:MM" (stime)
    Price = 4,       // fare
    Qnt = 5,         // tickets
    Amount = 6,      // fare x tickets, a formula
    Cash = 7,
    Total = 8,       // amount + cash, a formula
    Seq = 9,         // line number, hidden; empty on the entry row
    SumQnt = 10,     // hidden column sums the sums strip shows
    SumAmount = 11,
    SumCash = 12,
    SumTotal = 13,
    Count = 13,
};
}

// The header the engine reads and shows: the window's boxes, or a plain
// state in tests and benchmarks.
class TripVoucherHeader {
public:
    virtual ~TripVoucherHeader() = default;
    virtual QString routeKey() const = 0;   // course_m.sn as text, "" when none
    virtual QString carKey() const = 0;
    virtual QString driverKey() const = 0;
    virtual QString dealDate() const = 0;
    // A new voucher's header: today's date, nothing chosen.
    virtual void clearHeader() {}
    // The header as stored.
    virtual void showHeader(const TripVoucherData::Header& /*h*/) {}
    // True when route, vehicle and driver are all chosen.
    bool isMasterReady() const
    {
        return !routeKey().isEmpty() && !carKey().isEmpty() && !driverKey().isEmpty();
    }
};

// The stop search of the stop cell: the chosen stop's name, with its code
// in code; an empty code when nothing was chosen.
using StopLookup = std::function<QString(const QString& word, QString& code)>;

// The trip voucher (spList and its header) without its window: the
// columns, the display of a voucher and the engine that stores every cell
// the moment its edit ends, keeping the header sums equal to the lines and
// the grid equal to the database.
class TripLineEngine : public VoucherLineEngine {
    Q_OBJECT
public:
    TripLineEngine(EntryGrid& grid, TripVoucherHeader& header, QObject* parent = nullptr);
    ~TripLineEngine() override;

    // Sets up the line grid (columns, number cells, formulas, locks) and,
    // when given, the sums strip under it.
    void designGrid();
    void setSumsStrip(GridStore& strip);
    // The strip on screen, which then stays under the grid on screen.
    void setSumsStrip(GridView& strip);
    void setStopLookup(StopLookup lookup) { m_findStop = std::move(lookup); }

    SumsStrip* sumsStrip() const { return m_strip.get(); }

    // The edit-end handler of the grid (spList_EditMode, edit ended).
    EditOutcome editEnded(const CellEdit& e) override;

    bool UpdateDetail(long nBillNo, long nBillSEQ, int col, const QString& vNewValue, int row,
                      const QString& sOldValue) override;
    // Writes one header field of the stored voucher at once (nothing for a
    // voucher not stored); false when it was not written.
    bool UpdateMaster(TripVoucherData::HeaderField field, const QVariant& value);
    // F4: deletes the active row's line after the question.
    void deleteActiveLine();

    // The lines of the shown voucher (none for an unsaved one), then the
    // entry row. A line whose stop is empty or unknown is shown with an
    // empty stop name; "검색된 결과가 없습니다." for none, when visible.
    void DispDetail(bool visible);
    // Adds the entry row once route, vehicle and driver are chosen.
    void CheckFirstRow();
    void SetTotalFormulas();

    // The values of a row as the statements take them.
    TripVoucherData::LineValues rowValues(int row) const;

protected:
    QString voucherWord() const override { return QStringLiteral("운행전표"); }
    void clearHeader() override;
    bool readHeader(long sno) override;
    void showKeptHeader() override;
    QString keptDate() const override { return m_stored.dealdate; }
    LineWrite writeDate(long sno, const QString& date) override;
    long deleteStoredVoucher(long sno) override;
    // A header needs route, vehicle and driver.
    bool CanInsertMaster() override;
    long InsertMaster() override;
    LineWrite InsertLine(long sno, int row, long& seq) override;
    LineWrite deleteStoredLine(long sno, long seq) override;
    int readStoredLines(long sno) override;
    void showLine(int row, int i) override;
    bool wantsEntryRow() const override;
    void linesChanged() override;
    void afterStored(int col, int row) override;

private:
    GridStore& sp() const { return store(); }

    TripVoucherHeader& m_header;
    TripVoucherData::Header m_stored;   // the header as read last
    StopLookup m_findStop;
    std::unique_ptr<SumsStrip> m_strip;
    std::vector<TripVoucherData::LineValues> m_lines;
    int m_sumRows = -1;   // the rows the sum formulas were set for
};
