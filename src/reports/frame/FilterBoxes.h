#pragma once

#include "reports/engine/ReportDefinition.h"
#include "reports/engine/ReportInputs.h"

class QWidget;

// The boxes of a report's filter pairs: one place that knows, per kind of
// filter, which control the window shows and what the engine reads from it.
namespace report {

// Makes the box of one side (0 start, 1 end) of a filter, named as the
// window names it ("ufCar(0)"), placed and set up as its kind wants.
QWidget* MakeFilterBox(const FilterDef& f, int index, QWidget* panel);

// What the box holds now: a lookup box's key (a route box's display code)
// and shown text, a text box's text, a weekday list's item number and text.
FilterBoxValue ReadFilterBox(const FilterDef& f, const QWidget* box);

}  // namespace report
