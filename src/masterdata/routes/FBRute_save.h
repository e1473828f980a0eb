#pragma once

#include "gridservices/entrygrid/EntryGrid.h"
#include "masterdata/editors/MasterDialogFrame.h"
#include "masterdata/routes/RouteRecord.h"
#include "masterdata/routes/RouteStopRows.h"

#include <memory>

class GridView;
class HCText;
class Panel3D;
class PictureButton;
class QCheckBox;
class QLabel;

// The course-route dialog: a route's header (course and route number, name,
// distance, memo, closed flag) and its stops in an entry grid, the stop
// looked up through the stop picker as the cell's edit ends, the time
// checked in its cell, which keeps the clerk there with the old time back
// when the typed one is none. Mode 1 enters
// a new route, whose route number is proposed from the course; mode 2
// changes the route shown, whose numbers stay fixed. F2 saves the header and
// then every new or changed stop; the row-delete button deletes a stored
// stop at once.
class FBRute_save : public MasterDialogFrame {
    Q_OBJECT
public:
    explicit FBRute_save(QWidget* parent = nullptr);
    ~FBRute_save() override;

    RecordKind kind() const override { return RecordKind::Route; }
    void SetFormMode(int mode, QWidget* opener, const QString& param) override;
    bool HiddenChecked() const override;
    long RouteSn() const override { return m_record.m_nCode; }
    QString RouteCode3() const override { return m_record.m_sCode2; }

    int mode() const { return m_record.mode; }
    long m_nCode() const { return m_record.m_nCode; }
    const QString& m_sCode2() const { return m_record.m_sCode2; }
    // The stop rows as the grid holds them (rows 1 to MaxRows - 1).
    const RouteStopRows& stops() const { return *m_rows; }
    EntryGrid& entryGrid() const { return *m_entry; }

    // The save sequence (btnSave, F2); true when the route was saved.
    bool Save();
    void DispRec(long sn);
    // Empties the dialog for the next route; with keep the course stays and
    // the route number moves on by one.
    void ClearForm(bool keep);
    // The row-delete button.
    void DeleteRow();

    // Controls, by the names the dialog uses (and htField, pnlLabel).
    Panel3D* pnlMain = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* chkHidden = nullptr;
    PictureButton* btnDelRow = nullptr;
    GridView* spList = nullptr;
    QLabel* Label1 = nullptr;
    PictureButton* btnSave = nullptr;
    PictureButton* btnClose = nullptr;

    // Box indexes.
    enum Box { Course = 0, Name = 1, Route = 2, Distance = 3, Memo = 13 };

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildControls();
    void designGrid();
    RouteHeader header() const;
    void showHeader(const RouteHeader& h);
    void proposeRouteNo();
    void focusFirst();
    void setNumbersLocked(bool locked);
    EditOutcome cellEdited(const CellEdit& e);
    bool lookupStop(const QString& text, QString& code, QString& name);
    void regainFocus();

    RouteRecord m_record;
    std::unique_ptr<RouteStopRows> m_rows;
    EntryGrid* m_entry = nullptr;
};
