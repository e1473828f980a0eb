/*
 * Puts the stop, driver and vehicle edit dialogs into the record-kind registry, so that the
 * windows can create them by kind, and puts the three list windows into the form registry under
 * their names.
 */
#include "masterdata/lists/MasterDataWindows.h"

#include "core/forms/FormRegistry.h"
#include "masterdata/editors/MasterRecordDialog.h"
#include "masterdata/kinds/RecordKinds.h"
#include "masterdata/lists/MasterListWindow.h"

void RegisterMasterDataWindows()
{
    RegisterEditDialog(RecordKind::Stop, [](QWidget* parent) { return new FBStop_save(parent); });
    RegisterEditDialog(RecordKind::Driver, [](QWidget* parent) { return new FBDriv_save(parent); });
    RegisterEditDialog(RecordKind::Vehicle, [](QWidget* parent) { return new FBCar_save(parent); });
    RegisterForm(QStringLiteral("FBStop_admin"), [] { return new FBStop_admin; });
    RegisterForm(QStringLiteral("FBDriv_admin"), [] { return new FBDriv_admin; });
    RegisterForm(QStringLiteral("FBCar_admin"), [] { return new FBCar_admin; });
}
