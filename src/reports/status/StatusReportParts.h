#pragma once

#include "reports/engine/FilterPairs.h"

// What the voucher status reports share: the window with the period box
// (this month) in the second strip, printed by its width, and the vehicle
// range in that strip.
namespace report {

// Wide reports print landscape with a 0.6-inch left margin, narrow ones
// portrait with 0.8 inch.
inline ReportDefinition statusReport(const QString& name, const QString& caption,
                                     ReportWidth width = ReportWidth::Wide)
{
    ReportDefinition d;
    d.name = name;
    d.caption = caption;
    d.width = width;
    d.period = {PeriodInput::ThisMonth, ReportPanel::Bottom, {90, 135}, {945, 45}};
    d.print = width == ReportWidth::Wide ? PrintDef{PrintOrientation::Landscape, 0.6}
                                         : PrintDef{PrintOrientation::Portrait, 0.8};
    return d;
}

// ufCar(0) "시작차량:" / ufCar(1) "종료차량:" in the second strip, at the
// given lefts and tops (twips).
inline FilterDef vehicleRange(int startLabelLeft, int startBoxLeft, int endLabelLeft,
                              int endBoxLeft, int labelTop = 135, int boxTop = 60)
{
    return filterPair("ufCar", FilterBox::Vehicle, ReportPanel::Bottom, "시작차량:",
                      {startLabelLeft, labelTop}, {startBoxLeft, boxTop}, "종료차량:",
                      {endLabelLeft, labelTop}, {endBoxLeft, boxTop});
}

}  // namespace report
