#pragma once

#include <QString>
#include <vector>

class GridStore;

// What tells the two voucher lists apart: the trip-voucher list FSSale_sel
// and the expense-voucher list FSExp_sel share one window and one query
// runner, and differ only in this table.
struct VoucherListKind {
    enum class Period { ThisMonth, YesterdayToday };
    struct Column {
        QString header;
        double width;     // character units
        enum Kind { Text, Number, Amount } kind;
    };

    QString formName;             // "FSSale_sel"
    QString caption;              // "운행전표 검색"
    QString entryForm;            // the entry window that shows a chosen voucher
    Period period;                // the period the list opens with
    // The query: two ? for the first and the last day of the period; its
    // result columns fill grid columns 1, 2, ... in order.
    QString sql;
    std::vector<Column> columns;
    QString noVoucherMessage;     // a row without a voucher number was chosen
};

const VoucherListKind& TripVoucherList();
const VoucherListKind& ExpenseVoucherList();

// Sets the grid up as the kind's list: its columns, number cells and the
// date column merging equal neighbours. No rows.
void SetupVoucherListGrid(GridStore& grid, const VoucherListKind& kind);

// Runs the kind's query over the period (both days included, dates compared
// as "YYYY-MM-DD" texts) and fills the grid, one row per voucher in the
// query's order. The number of rows, or -1 after the data layer's message;
// the grid is then empty.
long FillVoucherList(GridStore& grid, const VoucherListKind& kind, const QString& from,
                     const QString& to);

// The print heading of a period: "( 전표일자: from ~ to )".
QString VoucherListPeriodHeading(const QString& from, const QString& to);
