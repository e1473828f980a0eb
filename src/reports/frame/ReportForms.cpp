/*
 * Registers one factory per report definition, each making a ReportWindow for that definition.
 */
#include "reports/frame/ReportForms.h"

#include "core/forms/FormRegistry.h"
#include "reports/frame/ReportCatalog.h"
#include "reports/frame/ReportWindow.h"

void RegisterReportForms()
{
    for (const report::ReportDefinition* def : AllReportDefinitions())
        RegisterForm(def->name, [def] { return new ReportWindow(*def); });
}
