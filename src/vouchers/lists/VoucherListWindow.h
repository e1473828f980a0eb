#pragma once

#include "core/forms/ChildFormLayout.h"
#include "vouchers/lists/VoucherListKinds.h"

#include <QWidget>

class GridView;
class HCTerm;
class Panel3D;
class QLabel;
class QPushButton;

// A voucher list: the vouchers of a date period, one row each, printed,
// exported, and chosen into the kind's entry window. The trip-voucher and
// the expense-voucher list are this window over their kind.
class VoucherListWindow : public QWidget {
    Q_OBJECT
public:
    explicit VoucherListWindow(const VoucherListKind& kind, QWidget* parent = nullptr);

    // Runs the query for the period and refills the grid.
    Q_INVOKABLE void Refresh_Sheet();
    // The voucher number of the last choice; 0 until one was chosen.
    int Result() const { return m_result; }
    Q_INVOKABLE void DoReport() { Refresh_Sheet(); }

    // Takes the active row's voucher into the entry window (선택).
    void chooseVoucher();
    void printList();
    void exportList();

    const VoucherListKind& kind() const { return m_kind; }

    Panel3D* pnlTop = nullptr;
    QPushButton* btnSel = nullptr;
    QPushButton* btnClose = nullptr;
    Panel3D* pnlBottom = nullptr;
    QLabel* Label1 = nullptr;
    HCTerm* hmDate = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExcel = nullptr;
    Panel3D* pnlList = nullptr;
    GridView* spList = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    // The window's own focus goes on to its grid, or to the period when the
    // grid has no rows.
    void focusInEvent(QFocusEvent* e) override;

private:
    void buildControls();
    void wireGrid();

    const VoucherListKind& m_kind;
    int m_result = 0;
    ChildFormLayout m_layout;
};

class FSSale_sel : public VoucherListWindow {
    Q_OBJECT
public:
    explicit FSSale_sel(QWidget* parent = nullptr) : VoucherListWindow(TripVoucherList(), parent) {}
};

class FSExp_sel : public VoucherListWindow {
    Q_OBJECT
public:
    explicit FSExp_sel(QWidget* parent = nullptr) : VoucherListWindow(ExpenseVoucherList(), parent) {}
};
