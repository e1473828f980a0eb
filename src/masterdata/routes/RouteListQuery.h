#pragma once

#include "masterdata/lists/MasterListQuery.h"

// The course-route list: one row per stop, in course, route and stop order,
// with the route's display code, name and distance merged over its rows and
// its sn in the hidden last column, the key of every command.
namespace RouteList {
enum Col { Code3 = 1, Name = 2, Distance = 3, Stop = 4, Time = 5, Memo = 6, Sn = 7 };
const MasterListKind& kind();
}

class RouteListQuery : public MasterListQuery {
public:
    RouteListQuery() : MasterListQuery(RouteList::kind()) {}

    void designGrid(GridStore& grid) const override;
    // The routes (open ones, or all). Throws AppError.
    long count(bool showHidden) const override;
    // Courses and routes: "courses / routes". Throws AppError.
    QString countText(bool showHidden) const;
    // The voucher guards (sn compared as a number), then the route; its stops
    // go with it.
    DeleteResult deleteRecord(const QString& sn) const override;
};
