#include "masterdata/MasterDataForms.h"

void RegisterMasterDataForms()
{
}
