#include "reports/frame/ReportCatalog.h"

#include "reports/management/MonthlyRankings.h"
#include "reports/management/PassengerReports.h"
#include "reports/management/VehicleTripTotals.h"
#include "reports/status/TripLineReports.h"

const QList<const report::ReportDefinition*>& AllReportDefinitions()
{
    static const QList<const report::ReportDefinition*> all{
        &FR21100Definition(), &FR21105Definition(), &FR21125Definition(), &FR21130Definition(),
        &FR31105Definition(), &FR31110Definition(), &FR31115Definition(), &FR31120Definition(),
        &FR31135Definition(), &FR31200Definition(), &FR31205Definition()};
    return all;
}

const report::ReportDefinition* FindReportDefinition(const QString& name)
{
    for (const report::ReportDefinition* d : AllReportDefinitions())
        if (d->name.compare(name, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}
