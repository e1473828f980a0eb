#include "reports/management/DriverYearRanking.h"

#include "reports/engine/CrosstabRankFill.h"
#include "reports/management/YearReportParts.h"

using namespace report;

namespace {
ReportDefinition makeFR31215()
{
    ReportDefinition d = yearReport("FR31215", "기사별 년 총실적 현황");
    d.filters = {yearDriverRange()};
    d.notes = {yearNote("*수입 = 운행전표 총수입(경비 반영안됨)")};
    d.statement = driverYearIncomeStatement();

    // Three header rows: the month, then "순위" and "총수입" for the driver's
    // two rows.
    d.headerRows = 3;
    ReportColumn name = textColumn("기사명", 6.0, QString(), ColumnSource::Computed).merged(1);
    name.headers = QStringList{"기사명", QString(), QString()};
    d.columns = {name};
    for (int m = 1; m <= 12; ++m) {
        ReportColumn c = numberColumn(QString(), 8.75, QString(), CellKind::Amount);
        c.source = ColumnSource::Computed;
        c.headers = QStringList{QStringLiteral("%1월").arg(m, 2, 10, QLatin1Char('0')),
                                QStringLiteral("순위"), QStringLiteral("총수입")};
        d.columns << c;
    }
    // The fill writes the total row's sums: the income rows only.
    d.total = {1, {}};
    d.fill = std::make_shared<CrosstabRankFill>(CrosstabFields{"dvcode", "dvname"});
    return d;
}
}

const ReportDefinition& FR31215Definition() { return madeOnce<makeFR31215>(); }
