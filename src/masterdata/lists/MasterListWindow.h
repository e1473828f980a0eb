#pragma once

#include "core/forms/ChildFormLayout.h"
#include "masterdata/kinds/MasterEditDialog.h"
#include "platform/KeyArgs.h"
#include "masterdata/lists/MasterListQuery.h"

#include <QWidget>
#include <memory>

class GridView;
class HCCombo;
class HCText;
class Panel3D;
class PictureButton;
class QCheckBox;
class QLabel;

// The list window of a master-data kind: a read-only grid of the kind's
// records with a search bar, the record count, closed records on request,
// add and edit through the kind's edit dialog (whose saves come back through
// the save callbacks without a new query), delete behind the in-use guards,
// print preview and Excel export. The kind's table (MasterListKind) and its
// query object say what differs. A kind whose list works differently
// overrides the virtual steps: the query's designGrid, statement,
// statementParams, fill, count and deleteRecord (rows, merges, bound
// values, guards on other columns), and the window's RefreshList,
// ShowRecCount, GetSelCode, mayAdd, confirmDelete, removeDeletedRows,
// DeleteFlow and syncFromDialog (several rows per record, other texts,
// access rules), and the save callback of its kind.
class MasterListWindow : public QWidget, public MasterSyncTarget {
    Q_OBJECT
public:
    MasterListWindow(const MasterListKind& kind, std::unique_ptr<MasterListQuery> query,
                     QWidget* parent = nullptr);
    ~MasterListWindow() override;

    const MasterListKind& kind() const { return m_kind; }
    MasterListQuery& query() const { return *m_query; }

    // The behaviours by their names.
    virtual void RefreshList();
    virtual void ShowRecCount();
    void Query();
    void ShowClosed();
    void Add();
    void Edit();
    virtual void DeleteFlow();
    void Print();
    void Export();
    // The key of the active row; empty when the grid has no rows.
    virtual QString GetSelCode() const;

    // The save callback of the edit dialog, for every kind.
    void SyncUpdateAny(MasterEditDialog* Frm, int eUpdateMode) override;

    // Controls, by the names the windows use.
    Panel3D* pnlTop = nullptr;
    QLabel* lblRC = nullptr;
    QLabel* lblRecCount = nullptr;
    QCheckBox* chkShowHidden = nullptr;
    PictureButton* btnPrint = nullptr;
    PictureButton* btnExcel = nullptr;
    PictureButton* btnClose = nullptr;
    Panel3D* pnlBottom = nullptr;
    QLabel* Label1 = nullptr;
    HCCombo* cmbFindKey = nullptr;
    HCCombo* cmbFindOP = nullptr;
    HCText* htName = nullptr;
    PictureButton* btnQuery = nullptr;
    PictureButton* btnAdd = nullptr;
    PictureButton* btnEdit = nullptr;
    PictureButton* btnDel = nullptr;
    Panel3D* pnlList = nullptr;
    GridView* spList = nullptr;

protected:
    // Writes the saved record of the dialog into the grid.
    virtual void syncFromDialog(MasterEditDialog* Frm, int eUpdateMode);
    ListSearch currentSearch() const;
    // The delete question; true to go on.
    virtual bool confirmDelete(const QString& key);
    // Removes the deleted record's rows from the grid (with the notice).
    virtual void removeDeletedRows();
    // Whether the user may add a record here: Add (F2, the button, the load
    // of an empty list) asks it first and does nothing on false.
    virtual bool mayAdd() const { return true; }
    // Opens the kind's edit dialog modally, when one is registered. False
    // when this window went while the dialog ran.
    bool openEditDialog(int mode, const QString& param, bool continueAdd, QWidget* anchor);

    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildControls();
    void InitFindKey();
    void afterFirstShow();
    void keyDown(KeyArgs& args);
    void layoutPanels();

    const MasterListKind& m_kind;
    std::unique_ptr<MasterListQuery> m_query;
    ChildFormLayout m_layout;
    bool m_shownOnce = false;
};

// The three kinds' windows, by their names.
class FBStop_admin : public MasterListWindow {
    Q_OBJECT
public:
    explicit FBStop_admin(QWidget* parent = nullptr);
};

class FBDriv_admin : public MasterListWindow {
    Q_OBJECT
public:
    explicit FBDriv_admin(QWidget* parent = nullptr);
};

class FBCar_admin : public MasterListWindow {
    Q_OBJECT
public:
    explicit FBCar_admin(QWidget* parent = nullptr);
};
