#include "masterdata/MasterDataForms.h"

#include "masterdata/lists/MasterDataWindows.h"
#include "masterdata/pickers/MasterSelForm.h"

void RegisterMasterDataForms()
{
    RegisterPickers();
    RegisterMasterDataWindows();
}
