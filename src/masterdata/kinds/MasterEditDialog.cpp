/*
 * Delivers a dialog's save to the opener's callback of the dialog's kind. The opener is found as a
 * MasterSyncTarget by dynamic_cast; a null opener or dialog, or an opener that is not a target,
 * makes the call do nothing.
 */
#include "masterdata/kinds/MasterEditDialog.h"

void SyncUpdate(QWidget* opener, MasterEditDialog* Frm, int eUpdateMode)
{
    auto* target = dynamic_cast<MasterSyncTarget*>(opener);
    if (!target || !Frm)
        return;
    // A callback the opener does not override falls through to its SyncUpdateAny.
    switch (Frm->kind()) {
    case RecordKind::Stop:
        target->SyncUpdateStop(Frm, eUpdateMode);
        break;
    case RecordKind::Driver:
        target->SyncUpdateDriv(Frm, eUpdateMode);
        break;
    case RecordKind::Vehicle:
        target->SyncUpdateCar(Frm, eUpdateMode);
        break;
    case RecordKind::Route:
        target->SyncUpdateRute(Frm, eUpdateMode);
        break;
    case RecordKind::User:
        target->SyncUpdateUser(Frm, eUpdateMode);
        break;
    }
}
