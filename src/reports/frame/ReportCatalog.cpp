#include "reports/frame/ReportCatalog.h"

#include "reports/management/AverageIncomeReports.h"
#include "reports/management/StopDetailReports.h"
#include "reports/status/TripLineReports.h"

const QList<const report::ReportDefinition*>& AllReportDefinitions()
{
    static const QList<const report::ReportDefinition*> all{
        &FR21100Definition(), &FR21105Definition(), &FR21125Definition(), &FR21130Definition(),
        &FR31400Definition(), &FR31405Definition(), &FR31415Definition(), &FR31430Definition()};
    return all;
}

const report::ReportDefinition* FindReportDefinition(const QString& name)
{
    for (const report::ReportDefinition* d : AllReportDefinitions())
        if (d->name.compare(name, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}
