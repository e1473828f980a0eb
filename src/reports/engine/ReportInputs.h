#pragma once

#include <QHash>
#include <QString>
#include <array>

namespace report {

// What one box of a filter pair holds when the query or the print runs.
// code: a lookup box's record key (a route box's display code Code2), or a
// text box's text; text: what the box shows.
struct FilterBoxValue {
    QString code;
    QString text;
};

// The window's inputs read at the moment of a query or a print: the period
// (or year) and the filter boxes by filter name. A weekday filter gives the
// item number "1".."7" as code and the item's text ("2 월요일") as text.
struct ReportInputs {
    QString dateFrom;
    QString dateTo;
    QString year;
    QHash<QString, std::array<FilterBoxValue, 2>> boxes;

    FilterBoxValue box(const QString& filter, int index) const
    {
        const auto it = boxes.constFind(filter);
        return it == boxes.constEnd() ? FilterBoxValue{} : (*it)[size_t(index)];
    }
    void set(const QString& filter, const FilterBoxValue& start, const FilterBoxValue& end)
    {
        boxes.insert(filter, {start, end});
    }
};

}  // namespace report
