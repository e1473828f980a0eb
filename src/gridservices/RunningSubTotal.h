#pragma once

#include "platform/grid/GridStore.h"

#include <QString>
#include <vector>

// One level of subtotal rows.
struct SubTotalLevel {
    int keyCol = 1;
    std::vector<int> sumCols;
    int labelCol = 2;
    QString label;
    int copyFrom = 0;            // columns copied from the group's last row
    int copyTo = 0;
    bool twoColumnKey = false;   // the key is column keyCol - 1 + column keyCol
};

// The subtotal rows of one level written while a grid's rows are written
// one after another, so that the grid comes out as InsertSubTotal (bold,
// key written, no spacer) would make it afterwards, with no second walk.
// For each row written at the end of the grid:
//   if (running.startsGroup(row)) { write the row again at row + 1; running.closeGroupAt(row); }
//   running.add(final row);
// and after the last one, before any total row, finish().
class RunningSubTotal {
public:
    RunningSubTotal(GridStore& sp, const SubTotalLevel& level, bool hasTotalRow);
    // Reads the key of the row just written: true when the group before it
    // ends there and takes a subtotal row in its place.
    bool startsGroup(int row);
    // Empties the row and writes the ended group's subtotal into it.
    void closeGroupAt(int row);
    // Counts the row (at its final place) into the current group.
    void add(int row);
    // The last group's subtotal after the last of records rows.
    void finish(int records);

private:
    QString keyOf(int row) const;
    void writeGroup(int at, double height);

    GridStore& m_sp;
    SubTotalLevel m_level;
    bool m_hasTotalRow;
    int m_maxInGroupWithout;
    bool m_started = false;
    QString m_prev;
    int m_groups = 0;
    int m_inGroup = 0;
    std::vector<double> m_sums;
    // The group that ended, until its row is written.
    QString m_closedKey;
    std::vector<double> m_closedSums;
    std::vector<GridValue> m_empties;   // a row of empty texts
};
