/*
 * Holds the parts the year reports share. yearReport sets the name, the caption, the wide width, a
 * year input in the top panel and landscape printing with a 0.6 margin, and callers extend the
 * result. The driver range, the note and the driver income statement are returned ready to assign.
 */
#include "reports/management/YearReportParts.h"

#include "reports/engine/FilterPairs.h"

namespace report {

ReportDefinition yearReport(const QString& name, const QString& caption)
{
    ReportDefinition d;
    d.name = name;
    d.caption = caption;
    d.width = ReportWidth::Wide;
    d.period = {PeriodInput::Year, ReportPanel::Top, {90, 135}, {945, 67}};
    d.print = {PrintOrientation::Landscape, 0.6};
    return d;
}

FilterDef yearDriverRange()
{
    return withHeader(filterPair("ufDriv", FilterBox::Driver, ReportPanel::Bottom, "시작기사:",
                                 {90, 135}, {945, 60}, "종료기사:", {3375, 135}, {4230, 60}),
                      ", 기사: ", BoxPart::Text, BoxPart::Text, HeaderPart::CodeAndText);
}

NoteLabel yearNote(const QString& text)
{
    // Left 2070 puts the note to the right of the year box, which starts at 945.
    return {text, ReportPanel::Top, {2070, 135}};
}

QString driverYearIncomeStatement()
{
    return QStringLiteral(
        "SELECT m.dvcode, dv.name AS dvname, substr(m.dealdate, 1, 7) AS yyyymm"
        ", SUM(m.sumtotal) AS total"
        " FROM sale_m AS m LEFT JOIN driver AS dv ON dv.code = m.dvcode"
        " WHERE 1 = 1{year m.dealdate}{range ufDriv m.dvcode}"
        " GROUP BY m.dvcode, dv.name, substr(m.dealdate, 1, 7)"
        " ORDER BY m.dvcode");
}

}  // namespace report
