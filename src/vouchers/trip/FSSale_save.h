#pragma once

#include "core/forms/ChildFormLayout.h"
#include "vouchers/VoucherEntry.h"

#include "vouchers/trip/TripLineEngine.h"

#include <QRect>
#include <QWidget>

class EntryGrid;
class GridView;
class HCDate;
class Panel3D;
class PictureButton;
class QLabel;
class ucFindBox;
class ucRuteBox;

// 운행전표: the trip-voucher entry window. The header (date, route, vehicle,
// driver) above the line grid and its sums strip. There is no Save command:
// the header is written with the voucher's first line, later header changes
// of a saved voucher when chosen (the date when its box's edit ends), and
// every grid cell when its edit ends (the line engine).
class FSSale_save : public QWidget, public VoucherEntry, private TripVoucherHeader {
    Q_OBJECT
public:
    explicit FSSale_save(QWidget* parent = nullptr);
    ~FSSale_save() override;

    // Shows voucher ncode (its header, then its lines); the voucher list
    // calls it when a voucher is chosen.
    void DispData(long ncode) override;

    TripLineEngine& engine() const { return *m_engine; }

    // The controls, as tests and the voucher list reach them.
    PictureButton* btnFind = nullptr;
    PictureButton* btnNew = nullptr;
    PictureButton* btnDel = nullptr;
    PictureButton* btnClose = nullptr;
    QLabel* lblCode = nullptr;
    QLabel* lblUser = nullptr;
    QLabel* lblWeek = nullptr;
    HCDate* hdField0 = nullptr;
    ucRuteBox* ufRute = nullptr;
    ucFindBox* ufCar = nullptr;
    ucFindBox* ufDriv = nullptr;
    GridView* spList = nullptr;
    GridView* spTotal = nullptr;
    Panel3D* pnlTop1 = nullptr;
    Panel3D* pnlTop = nullptr;
    Panel3D* pnlList = nullptr;
    Panel3D* pnlBottom = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    long voucherNo() const;
    // TripVoucherHeader: the boxes of the header.
    QString routeKey() const override;
    QString carKey() const override;
    QString driverKey() const override;
    QString dealDate() const override;
    void clearHeader() override;
    void showHeader(const TripVoucherData::Header& h) override;

    void buildControls();
    void newVoucher();
    void dateChanged();
    void routeChosen(bool succ);
    void carChosen(bool succ);
    void driverChosen(bool succ);
    // Where the clerk goes on after choosing in a header box.
    void moveOnFrom(QWidget* box);
    void deleteVoucher();

    std::unique_ptr<EntryGrid> m_grid;
    std::unique_ptr<TripLineEngine> m_engine;
    ChildFormLayout m_layout;
};
