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
// Each record is placed with place() and counted with add(), and after the
// last one, before any total row, finish() closes the last group.
class RunningSubTotal {
public:
    RunningSubTotal(GridStore& sp, const SubTotalLevel& level, bool hasTotalRow);
    // Puts the next record below lastRow: write(row) writes it at that row (the grid grown to it). Where its key
    // may end the group with a subtotal row, the record goes one row lower
    // and the subtotal fills the row left above it, so that no row is
    // written twice. sameKey: the caller knows the key's text equals the
    // record's before (the same values made it), and nothing is read.
    // Returns the record's row.
    template <class Write> int place(int lastRow, bool sameKey, Write&& write)
    {
        int row = lastRow + 1;
        if (sameKey && m_started) {
            write(row);
        } else if (!closesOnChange()) {
            write(row);
            startsGroup(row);
        } else {
            write(row + 1);
            if (startsGroup(row + 1)) {
                closeGroupAt(row);
                ++row;
            } else {
                // Equal texts from other values: the same group, no gap.
                m_sp.setMaxRows(row);
                write(row);
            }
        }
        return row;
    }
    // Counts the placed record into its group: its sum columns' numbers as
    // read from the grid, or as given (in the order of sumCols).
    void add(int row);
    void add(const double* sums);
    // The last group's subtotal after the last of records rows.
    void finish(int records);

private:
    // Whether a key other than the group's ends it with a subtotal row.
    bool closesOnChange() const;
    // Reads the key of the record written at row: true when the group
    // before it ends there with a subtotal row.
    bool startsGroup(int row);
    // Writes the ended group's subtotal into the empty row.
    void closeGroupAt(int row);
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
};
