#pragma once

#include "reports/engine/FilterPairs.h"

// What the narrow management reports share: the window (10000 twips, printed
// in portrait with a 0.8-inch left margin) and their range filters.
namespace report {

inline ReportDefinition narrowReport(const QString& name, const QString& caption,
                                     PeriodInput period = PeriodInput::ThisMonth)
{
    ReportDefinition d;
    d.name = name;
    d.caption = caption;
    d.width = ReportWidth::Narrow;
    d.period = {period, ReportPanel::Top, {90, 135}, {945, 45}};
    d.print = {PrintOrientation::Portrait, 0.8};
    return d;
}

// The vehicle range ufCar(0) "시작차량:" / ufCar(1) "종료차량:" in the second
// strip; printed as ", 차량: " + the boxes' shown texts (registration numbers).
inline FilterDef vehicleRangeFilter(QPoint startLabelAt = {90, 135}, QPoint startBoxAt = {945, 60},
                                    QPoint endLabelAt = {3420, 135}, QPoint endBoxAt = {4275, 60})
{
    return withHeader(filterPair("ufCar", FilterBox::Vehicle, ReportPanel::Bottom, "시작차량:",
                                 startLabelAt, startBoxAt, "종료차량:", endLabelAt, endBoxAt),
                      ", 차량: ", BoxPart::Text, BoxPart::Text, HeaderPart::TextOnly);
}

// The driver range ufDriv(0) "시작기사:" / ufDriv(1) "종료기사:" in the second
// strip; printed as ", 기사: " + each box's code and name.
inline FilterDef driverRangeFilter(QPoint startLabelAt = {90, 135}, QPoint startBoxAt = {945, 60},
                                   QPoint endLabelAt = {3375, 135}, QPoint endBoxAt = {4230, 60})
{
    return withHeader(filterPair("ufDriv", FilterBox::Driver, ReportPanel::Bottom, "시작기사:",
                                 startLabelAt, startBoxAt, "종료기사:", endLabelAt, endBoxAt),
                      ", 기사: ", BoxPart::Text, BoxPart::Text, HeaderPart::CodeAndText);
}

}  // namespace report
