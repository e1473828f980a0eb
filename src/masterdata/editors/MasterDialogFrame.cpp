/*
 * Holds what the edit dialogs share: their boxes and caption panels by index, the opener and the
 * record added in mode 1. The opener is kept in a QPointer, so an opener that has been destroyed
 * reads as null. After each save, afterSave either leaves the dialog open for the next entry or
 * accepts it.
 */
#include "masterdata/editors/MasterDialogFrame.h"

#include "core/notice/TransientNotice.h"
#include "controls/HCText.h"

#include <QCheckBox>
#include <QKeyEvent>

QString MasterDialogFrame::FieldText(int n) const
{
    const HCText* box = m_boxes.value(n);
    return box ? box->text() : QString();
}

void MasterDialogFrame::keepOpener(QWidget* opener)
{
    if (opener)
        m_opener = opener;
}

bool MasterDialogFrame::afterSave(int mode, const QString& addedRec)
{
    // A record saved closed is never handed back to the caller.
    if (mode == 1 && !HiddenChecked())
        m_addedRec = addedRec;
    SyncUpdate(m_opener, this, mode);
    ShowTransientNotice(QStringLiteral("자료가 저장되었습니다."), 500);
    if (m_chkContinueAdd->isChecked())
        return true;
    accept();
    return false;
}

void MasterDialogFrame::keyPressEvent(QKeyEvent* e)
{
    // Esc is consumed here, so the base class handler never receives it and the dialog does not
    // close.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    MasterEditDialog::keyPressEvent(e);
}
