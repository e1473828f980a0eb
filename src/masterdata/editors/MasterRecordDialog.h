#pragma once

#include "masterdata/editors/MasterRecordSave.h"
#include "masterdata/kinds/MasterEditDialog.h"
#include "platform/KeyArgs.h"

#include <QMap>
#include <QPointer>

class HCText;
class Panel3D;
class PictureButton;
class QCheckBox;
class QLabel;
class ucFindBox;

// The edit dialog of a stop, driver or vehicle: one design over the kind's
// table. Mode 1 enters a new record (its key typed or drawn), mode 2 changes
// the record shown, whose key stays fixed. F2 saves wherever the focus is;
// each save hands the record back to the opener's save callback and, in
// mode 1, through AddedRec.
class MasterRecordDialog : public MasterEditDialog {
    Q_OBJECT
public:
    MasterRecordDialog(const MasterEditKind& kind, RecordKind recordKind, QWidget* parent = nullptr);
    ~MasterRecordDialog() override;

    RecordKind kind() const override { return m_recordKind; }
    const MasterEditKind& editKind() const { return m_save.kind(); }
    void SetFormMode(int mode, QWidget* opener, const QString& param) override;
    QString AddedRec() const override { return m_addedRec; }
    QCheckBox* chkContinueAdd() const override { return m_chkContinueAdd; }
    QString FieldText(int n) const override;
    bool HiddenChecked() const override;
    // The driver box's text (vehicles); empty for the other kinds.
    QString LookupText() const;

    int mode() const { return m_mode; }
    // The save sequence (btnSave, F2); true when a record was written.
    bool Save();
    // Shows the record of the key; nothing for a key that no longer exists.
    void DispRec(const QString& key);
    // Empties the boxes for the next record.
    void ClearForm();

    // Controls, by the names the dialogs use.
    HCText* htField(int n) const { return m_boxes.value(n); }
    Panel3D* pnlLabel(int n) const { return m_labels.value(n); }
    Panel3D* pnlMain = nullptr;
    QCheckBox* chkAutoCode = nullptr;
    QCheckBox* chkHidden = nullptr;
    PictureButton* btnSave = nullptr;
    PictureButton* btnClose = nullptr;
    PictureButton* btnZipcode = nullptr;   // drivers
    ucFindBox* ufDriv = nullptr;           // vehicles
    QLabel* Label1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildControls();
    void buildZipcode();
    // The vehicle's driver box.
    void buildLookup(int top, int left, int width);
    QWidget* ufDrivWidget() const;
    QString lookupCode() const;
    void showLookupName(const QString& code);
    void focusLookup();
    void applyAutoCode(bool store);
    void setKeyLocked(bool locked);
    void focusBox(int n);
    void focusFirst();
    void zipEnter(KeyPressArgs& args);
    EditValues values() const;
    void takeBack(const EditValues& v);

    MasterRecordSave m_save;
    RecordKind m_recordKind;
    QMap<int, HCText*> m_boxes;
    QMap<int, Panel3D*> m_labels;
    QCheckBox* m_chkContinueAdd = nullptr;
    int m_mode = 0;
    QPointer<QWidget> m_opener;
    QString m_addedRec;
};

class FBStop_save : public MasterRecordDialog {
    Q_OBJECT
public:
    explicit FBStop_save(QWidget* parent = nullptr);
};

class FBDriv_save : public MasterRecordDialog {
    Q_OBJECT
public:
    explicit FBDriv_save(QWidget* parent = nullptr);
};

class FBCar_save : public MasterRecordDialog {
    Q_OBJECT
public:
    explicit FBCar_save(QWidget* parent = nullptr);
};
