#pragma once

#include "masterdata/kinds/MasterEditDialog.h"
#include "masterdata/kinds/MasterPicker.h"
#include "masterdata/pickers/PickerKinds.h"

class FrmFindFldList;
class GridView;
class Panel3D;
class QLabel;
class QLineEdit;
class QPushButton;

// The picker design: a modal window listing the open records of one kind,
// narrowed by a search word matched against the fields ticked in its
// search-field chooser, handing one record back as a record key string.
// The kind's table (PickerKind) gives everything in which the pickers differ.
// New records are registered and records corrected through the kind's edit
// dialog, whose saves come back through the save callbacks.
class MasterSelForm : public MasterPicker, public MasterSyncTarget {
    Q_OBJECT
public:
    MasterSelForm(const PickerKind& kind, QWidget* parent = nullptr);

    RecordKind kind() const override { return m_kind.kind; }
    const PickerKind& pickerKind() const { return m_kind; }

    // Runs the query for the search box's text and refills the list.
    void Refresh_Sheet();
    long FindRecords(const QString& sFWord) override;
    QString Result() const override { return m_result; }

    // The save callback of the edit dialog, for every kind.
    void SyncUpdateAny(MasterEditDialog* Frm, int eUpdateMode) override;

    // The record key string of a grid row.
    QString rowResult(int row) const;
    FrmFindFldList* chooser() const { return m_chooser; }

    Panel3D* pnlTop = nullptr;
    QLabel* lblSearch = nullptr;
    QLineEdit* txtinput = nullptr;
    QPushButton* btnShowFindFld = nullptr;
    QPushButton* btnSel = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnClose = nullptr;
    Panel3D* pnlList = nullptr;
    GridView* spList = nullptr;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildWindow();
    void setUpGrid();
    void setUpChooser();
    void search();
    void chooseActiveRow();
    void addRecord();
    void editRecord();
    void showChooser();
    void openEditDialog(int mode, const QString& param);
    void syncRow(MasterEditDialog* Frm, int eUpdateMode);
    QString selectedKey() const;

    const PickerKind& m_kind;
    QString m_result;
    long m_count = 0;
    FrmFindFldList* m_chooser = nullptr;
};

// The four pickers by their window names.
class FBStop_sel : public MasterSelForm {
public:
    explicit FBStop_sel(QWidget* parent = nullptr) : MasterSelForm(StopPickerKind(), parent) {}
};
class FBDriv_sel : public MasterSelForm {
public:
    explicit FBDriv_sel(QWidget* parent = nullptr) : MasterSelForm(DriverPickerKind(), parent) {}
};
class FBRute_sel : public MasterSelForm {
public:
    explicit FBRute_sel(QWidget* parent = nullptr) : MasterSelForm(RoutePickerKind(), parent) {}
};
class FBCar_sel : public MasterSelForm {
public:
    explicit FBCar_sel(QWidget* parent = nullptr) : MasterSelForm(VehiclePickerKind(), parent) {}
};

// Registers the four pickers with the record-kind registry.
void RegisterPickers();
