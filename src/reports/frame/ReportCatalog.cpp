/*
 * Keeps the single list of report definitions and finds a definition by window name. The list is
 * built on the first call from each report's definition accessor. Form registration and the name
 * lookup both walk this same list in its order.
 */
#include "reports/frame/ReportCatalog.h"

#include "reports/management/AverageIncomeReports.h"
#include "reports/management/DriverYearRanking.h"
#include "reports/management/MonthlyRankings.h"
#include "reports/management/NetIncomeReports.h"
#include "reports/management/PassengerReports.h"
#include "reports/management/StopDetailReports.h"
#include "reports/management/VehicleTripTotals.h"
#include "reports/management/WeekdayReports.h"
#include "reports/management/YearCrosstabReports.h"
#include "reports/status/ExpenseReports.h"
#include "reports/status/TripGroupReports.h"
#include "reports/status/TripLineReports.h"
#include "reports/status/VehicleCourseReport.h"

const QList<const report::ReportDefinition*>& AllReportDefinitions()
{
    // A function-local static is initialised once, on the first call, and later calls return the
    // same list. Its pointers are taken from the references the accessors return, so those objects
    // must outlive the list.
    static const QList<const report::ReportDefinition*> all{
        &FR21100Definition(), &FR21105Definition(), &FR21110Definition(), &FR21115Definition(),
        &FR21120Definition(), &FR21125Definition(), &FR21130Definition(), &FR21140Definition(),
        &FR22100Definition(), &FR22105Definition(), &FR22110Definition(),
        &FR31100Definition(), &FR31105Definition(), &FR31110Definition(), &FR31115Definition(),
        &FR31120Definition(), &FR31125Definition(), &FR31135Definition(), &FR31200Definition(),
        &FR31205Definition(), &FR31210Definition(), &FR31215Definition(), &FR31300Definition(),
        &FR31305Definition(), &FR31310Definition(), &FR31315Definition(), &FR31320Definition(),
        &FR31400Definition(), &FR31405Definition(), &FR31410Definition(), &FR31415Definition(),
        &FR31420Definition(), &FR31430Definition()};
    return all;
}

const report::ReportDefinition* FindReportDefinition(const QString& name)
{
    // The search is linear and case-insensitive, so "fr31400" finds FR31400. With duplicate names
    // the first in list order wins, and null is returned when none match.
    for (const report::ReportDefinition* d : AllReportDefinitions())
        if (d->name.compare(name, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}
