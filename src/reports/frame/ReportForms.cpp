#include "reports/frame/ReportForms.h"

void RegisterReportForms()
{
}
