#pragma once

#include <QString>

class RouteStopRows;

// The route's display code: the course number with at least two digits, a
// hyphen and the route number (course 5, route 3: "05-3").
QString RouteDisplayCode(long course, long route);
// The route number proposed for a course: the largest among its open routes
// plus one, 1 when it has none.
long ProposeRouteNo(long course);
// A whole number as the number boxes hold it ("007" is 7, "" and junk 0).
long RouteNumber(const QString& text);

// What the route dialog's boxes hold.
struct RouteHeader {
    QString course;     // course number as typed
    QString route;      // route number as typed
    QString name;
    double distance = 0;
    QString memo;
    bool hidden = false;
};

// One course route (course_m) with its stops (course_d) as the route dialog
// edits it: reads it, and writes the header and then each new or changed
// stop row, every statement on its own.
class RouteRecord {
public:
    int mode = 0;         // 1 new route, 2 edit
    long m_nCode = 0;     // course_m.sn of the route shown; 0 until stored
    QString m_sCode2;     // course_m.code3 of the route shown

    // Reads the route sn into header and rows; false when there is none.
    bool DispRec(long sn, RouteHeader& header, RouteStopRows& rows);

    // Asks before saving a second open route with the same numbers, writes
    // the header, then the stop rows. False when the user declined, the
    // header was not stored or any stop row was not stored (the failed rows
    // keep their state, so that a further save writes them again).
    bool SaveRec(const RouteHeader& header, RouteStopRows& rows);

private:
    bool isDuplicate(long course, long route) const;
    bool writeHeader(const RouteHeader& header, long course, long route);
    bool writeRows(RouteStopRows& rows);
};
