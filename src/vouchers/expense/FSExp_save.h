#pragma once

#include "core/forms/ChildFormLayout.h"
#include "vouchers/VoucherEntry.h"

#include <QWidget>
#include <memory>

class EntryGrid;
class ExpenseVoucher;
class GridView;
class HCDate;
class Panel3D;
class QLabel;
class QPushButton;

// "여비지출 등록": one travel-expense voucher at a time, a small header (number,
// date and weekday) over the grid of its lines. Every cell is stored when
// its edit ends (the line engine ExpenseVoucher); a stored voucher's date is
// written when the date box's edit ends.
class FSExp_save : public QWidget, public VoucherEntry {
    Q_OBJECT
public:
    explicit FSExp_save(QWidget* parent = nullptr);
    ~FSExp_save() override;

    // Shows voucher ncode: its header, then its lines.
    void DispData(long ncode) override;

    ExpenseVoucher& voucher() const { return *m_voucher; }

    Panel3D* pnlTop1 = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnClose = nullptr;
    Panel3D* pnlTop = nullptr;
    Panel3D* pnlLabel0 = nullptr;
    QLabel* lblCode = nullptr;
    Panel3D* pnlLabel2 = nullptr;
    HCDate* hdField0 = nullptr;
    QLabel* lblWeek = nullptr;
    Panel3D* pnlList = nullptr;
    GridView* spList = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildControls();
    void designGrid();
    void newVoucher();
    void dateChanged();
    void deleteVoucher();
    void deleteLine();
    void focusGrid();

    std::unique_ptr<ExpenseVoucher> m_voucher;
    EntryGrid* m_entry = nullptr;
    ChildFormLayout m_layout;
};

// Registers the expense-voucher window and the two voucher lists.
void RegisterExpenseVoucherForms();
