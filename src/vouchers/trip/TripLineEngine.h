#pragma once

#include "gridservices/entrygrid/EntryGrid.h"
#include "vouchers/trip/TripVoucherData.h"

#include <QObject>
#include <functional>
#include <memory>

class GridStore;
class SumsStrip;

// What the line engine reads and writes of the voucher's header: the
// window's boxes, or a plain state in tests and benchmarks.
class TripVoucherHeader {
public:
    virtual ~TripVoucherHeader() = default;
    // The voucher number (lblCode); 0 while the voucher is not saved.
    virtual long voucherNo() const = 0;
    // The header was inserted: the window shows its number from now on.
    virtual void setVoucherNo(long sno) = 0;
    virtual QString routeKey() const = 0;   // course_m.sn as text, "" when none
    virtual QString carKey() const = 0;
    virtual QString driverKey() const = 0;
    virtual QString dealDate() const = 0;
    // True when route, vehicle and driver are all chosen.
    bool isMasterReady() const
    {
        return !routeKey().isEmpty() && !carKey().isEmpty() && !driverKey().isEmpty();
    }
};

// The stop search of the stop cell: the chosen stop's name, with its code
// in code; an empty code when nothing was chosen.
using StopLookup = std::function<QString(const QString& word, QString& code)>;

// The line grid of the trip voucher (spList) without its window: the
// columns, the display of a voucher's lines and the engine that stores
// every cell the moment its edit ends, keeping the header sums equal to the
// lines and the grid equal to the database.
class TripLineEngine : public QObject {
    Q_OBJECT
public:
    // Grid columns.
    enum Col {
        ColStop = 1, ColStopName = 2, ColTime = 3, ColPrice = 4, ColQnt = 5, ColAmount = 6,
        ColCash = 7, ColTotal = 8, ColSeq = 9, ColSumQnt = 10, ColSumAmount = 11,
        ColSumCash = 12, ColSumTotal = 13, ColCount = 13
    };

    TripLineEngine(EntryGrid& grid, TripVoucherHeader& header, QObject* parent = nullptr);
    ~TripLineEngine() override;

    // Sets up the line grid (columns, number cells, formulas, locks) and,
    // when given, the sums strip under it.
    void designGrid();
    void setSumsStrip(GridStore& strip);
    void setStopLookup(StopLookup lookup) { m_findStop = std::move(lookup); }

    EntryGrid& grid() const { return m_grid; }
    SumsStrip* sumsStrip() const { return m_strip.get(); }

    // The edit-end handler of the grid (spList_EditMode, edit ended).
    EditOutcome editEnded(const CellEdit& e);

    bool InsertDetail(int row, long& seq);
    bool UpdateDetail(long nBillNo, long nBillSEQ, int col, const QString& vNewValue, int row,
                      const QString& sOldValue);
    long GetRowSeq(int row) const;
    // F4: deletes the active row's line after the question.
    void deleteActiveLine();

    // The lines of the shown voucher (none for an unsaved one), then the
    // entry row. A line whose stop is empty or unknown is shown with an
    // empty stop name.
    void DispDetail(bool visible);
    void clearLines();
    // Adds the entry row once route, vehicle and driver are chosen.
    void CheckFirstRow();
    void AddEmptyRow();
    void SetTotalFormulas();

    // The values of a row as the statements take them.
    TripVoucherData::LineValues rowValues(int row) const;

private:
    GridStore& sp() const;

    EntryGrid& m_grid;
    TripVoucherHeader& m_header;
    StopLookup m_findStop;
    std::unique_ptr<SumsStrip> m_strip;
};
