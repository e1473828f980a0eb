#pragma once

#include "masterdata/kinds/RecordKinds.h"

#include <QDialog>
#include <QString>

class QCheckBox;

// What every master-data edit dialog offers to the windows that open it
// (list windows, pickers, the register-new path of the record finders).
// The dialog is built by its kind's factory, given its mode with
// SetFormMode, placed and shown modally (exec), and deleted by its opener.
class MasterEditDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    virtual RecordKind kind() const = 0;

    // Mode 1 a new record (param: a name to pre-fill, or empty), mode 2 the
    // record whose key is param. opener: the window whose save callback runs
    // after each save, or null.
    virtual void SetFormMode(int mode, QWidget* opener, const QString& param) = 0;

    // The record key string of the record added in mode 1 during this
    // opening; empty when none was added. Readable after the dialog closed.
    // The user dialog adds nothing that anyone reads back.
    virtual QString AddedRec() const { return QString(); }

    // "계속 등록하기(&N)": hidden and unticked unless the opener changes it.
    virtual QCheckBox* chkContinueAdd() const = 0;

    // What the save callbacks read: the text of box htField(n) (0 the key,
    // 13 the memo, the others by field; empty for a box the dialog lacks),
    // and whether "자료종결(숨김)" is ticked.
    virtual QString FieldText(int n) const = 0;
    virtual bool HiddenChecked() const = 0;

    // Routes only (the route dialog's m_nCode and m_sCode2): the sn of the
    // route shown and its display code.
    virtual long RouteSn() const { return 0; }
    virtual QString RouteCode3() const { return QString(); }
};

// A window that opens edit dialogs and keeps its list in step after their
// saves. Frm is the dialog that saved; eUpdateMode 1 a new record (append a
// row), any other value an edited one (rewrite the active row). A window
// implements the callbacks of the kinds it opens; one that treats every
// kind alike implements SyncUpdateAny, where the callbacks it leaves alone
// go.
class MasterSyncTarget {
public:
    virtual ~MasterSyncTarget() = default;
    virtual void SyncUpdateStop(MasterEditDialog* Frm, int eUpdateMode) { SyncUpdateAny(Frm, eUpdateMode); }
    virtual void SyncUpdateDriv(MasterEditDialog* Frm, int eUpdateMode) { SyncUpdateAny(Frm, eUpdateMode); }
    virtual void SyncUpdateCar(MasterEditDialog* Frm, int eUpdateMode) { SyncUpdateAny(Frm, eUpdateMode); }
    virtual void SyncUpdateRute(MasterEditDialog* Frm, int eUpdateMode) { SyncUpdateAny(Frm, eUpdateMode); }
    virtual void SyncUpdateUser(MasterEditDialog* Frm, int eUpdateMode) { SyncUpdateAny(Frm, eUpdateMode); }
    virtual void SyncUpdateAny(MasterEditDialog* Frm, int eUpdateMode) {}
};

// Called by an edit dialog after each successful save: the opener's callback
// of the dialog's kind, when the opener is a MasterSyncTarget; nothing for a
// null opener or one without callbacks.
void SyncUpdate(QWidget* opener, MasterEditDialog* Frm, int eUpdateMode);
