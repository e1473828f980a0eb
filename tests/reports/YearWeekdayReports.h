#pragma once

#include "GoldenGrid.h"

#include "reports/engine/ReportEngine.h"
#include "reports/management/DriverYearRanking.h"
#include "reports/management/WeekdayReports.h"
#include "reports/management/YearCrosstabReports.h"

#include <QTest>

// The year, ranking and weekday reports by window name, for their tests.
inline const report::ReportDefinition* managementDefinition(const QString& name)
{
    using Get = const report::ReportDefinition& (*)();
    static const QList<QPair<QString, Get>> all{
        {"FR31125", FR31125Definition}, {"FR31210", FR31210Definition},
        {"FR31410", FR31410Definition}, {"FR31215", FR31215Definition},
        {"FR31300", FR31300Definition}, {"FR31305", FR31305Definition},
        {"FR31310", FR31310Definition}, {"FR31315", FR31315Definition},
        {"FR31320", FR31320Definition}};
    for (const auto& [n, get] : all)
        if (n == name)
            return &get();
    return nullptr;
}

// Runs a report into a fresh grid as the window does (design, then query).
inline std::unique_ptr<GridStore> runManagementReport(const QString& name,
                                                      const report::ReportInputs& in,
                                                      long* records = nullptr)
{
    const report::ReportDefinition* def = managementDefinition(name);
    if (!def)
        return nullptr;
    auto g = std::make_unique<GridStore>();
    report::SetupReportGrid(*def, *g);
    const long n = report::RunReport(*def, in, *g);
    if (records)
        *records = n;
    return g;
}

// The data rows' texts of one column (subtotal and total rows left out).
inline QStringList dataColumn(const GridStore& g, int col)
{
    QStringList texts;
    for (int r = 1; r <= g.maxRows(); ++r)
        if (g.cellTag(0, r).isEmpty() && g.text(1, r) != QStringLiteral("[합 계]"))
            texts << g.text(col, r);
    return texts;
}
