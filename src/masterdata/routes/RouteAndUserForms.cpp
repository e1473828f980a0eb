/*
 * Registers factories: the route and user list windows under their window names, and the two edit
 * dialogs under their record kinds, each factory making a new window per call.
 */
#include "masterdata/routes/RouteAndUserForms.h"

#include "core/forms/FormRegistry.h"
#include "masterdata/kinds/RecordKinds.h"
#include "masterdata/routes/FBRute_admin.h"
#include "masterdata/routes/FBRute_save.h"
#include "masterdata/users/FBUser_admin.h"
#include "masterdata/users/FBUser_save.h"

void RegisterRouteAndUserForms()
{
    RegisterForm(QStringLiteral("FBRute_admin"), [] { return new FBRute_admin; });
    RegisterForm(QStringLiteral("FBUser_admin"), [] { return new FBUser_admin; });
    // The edit-dialog factories take a parent; the list-window factories take none.
    RegisterEditDialog(RecordKind::Route, [](QWidget* parent) { return new FBRute_save(parent); });
    RegisterEditDialog(RecordKind::User, [](QWidget* parent) { return new FBUser_save(parent); });
}
