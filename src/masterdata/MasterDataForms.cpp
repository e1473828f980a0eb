#include "masterdata/MasterDataForms.h"

#include "masterdata/pickers/MasterSelForm.h"
#include "masterdata/routes/RouteAndUserForms.h"

void RegisterMasterDataForms()
{
    RegisterPickers();
    RegisterRouteAndUserForms();
}
