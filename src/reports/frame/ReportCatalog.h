#pragma once

#include "reports/engine/ReportDefinition.h"

#include <QList>

// Every report definition the program has, in menu order.
const QList<const report::ReportDefinition*>& AllReportDefinitions();
// The definition of a report window by its name; null when there is none.
const report::ReportDefinition* FindReportDefinition(const QString& name);
