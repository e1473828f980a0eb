#pragma once

#include "masterdata/kinds/MasterEditDialog.h"

#include <QMap>
#include <QPointer>

class HCText;
class Panel3D;
class QKeyEvent;

// What the edit dialogs' windows share (the record dialogs and the route
// dialog): the boxes htField(n) with their caption panels, "계속 등록하기",
// the record added in mode 1, the opener told after each save, and Esc,
// which does nothing in them.
class MasterDialogFrame : public MasterEditDialog {
    Q_OBJECT
public:
    using MasterEditDialog::MasterEditDialog;

    QString AddedRec() const override { return m_addedRec; }
    QCheckBox* chkContinueAdd() const override { return m_chkContinueAdd; }
    QString FieldText(int n) const override;

    HCText* htField(int n) const { return m_boxes.value(n); }
    Panel3D* pnlLabel(int n) const { return m_labels.value(n); }

protected:
    // Remembers the window whose save callback runs after each save; a null
    // opener keeps the one before.
    void keepOpener(QWidget* opener);
    // After a record was written in the mode: keeps addedRec (mode 1), tells
    // the opener and shows the notice. True when the dialog goes on (continue
    // adding: the caller clears it); otherwise the dialog has closed.
    bool afterSave(int mode, const QString& addedRec);

    void keyPressEvent(QKeyEvent* e) override;

    QMap<int, HCText*> m_boxes;
    QMap<int, Panel3D*> m_labels;
    QCheckBox* m_chkContinueAdd = nullptr;

private:
    QPointer<QWidget> m_opener;
    QString m_addedRec;
};
