#include "masterdata/MasterDataForms.h"

#include "masterdata/pickers/MasterSelForm.h"

void RegisterMasterDataForms()
{
    RegisterPickers();
}
