/*
 * Registers the master-data forms in a fixed order: pickers, list windows, then route and user
 * forms.
 */
#include "masterdata/MasterDataForms.h"

#include "masterdata/lists/MasterDataWindows.h"
#include "masterdata/pickers/MasterSelForm.h"
#include "masterdata/routes/RouteAndUserForms.h"

void RegisterMasterDataForms()
{
    RegisterPickers();
    RegisterMasterDataWindows();
    RegisterRouteAndUserForms();
}
