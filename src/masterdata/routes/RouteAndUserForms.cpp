#include "masterdata/routes/RouteAndUserForms.h"

#include "masterdata/kinds/RecordKinds.h"
#include "masterdata/routes/FBRute_save.h"

void RegisterRouteAndUserForms()
{
    RegisterEditDialog(RecordKind::Route, [](QWidget* parent) { return new FBRute_save(parent); });
}
