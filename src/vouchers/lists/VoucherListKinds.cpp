/*
 * Describes the trip and expense voucher lists as VoucherListKind values (id, title, window to
 * open, default period, SQL, columns, hint) and fills a grid from one. SetupVoucherListGrid lays
 * out the columns; FillVoucherList then runs the kind's SQL with the period bounds and writes each
 * row. A kind's SQL must return its columns in the order and number of kind.columns, since cells
 * are filled by position.
 */
#include "vouchers/lists/VoucherListKinds.h"

#include "core/AppContext.h"
#include "core/db/DataAccess.h"
#include "core/text/TextHelpers.h"
#include "gridservices/GridLook.h"
#include "platform/grid/GridStore.h"

// Both lists join their names with outer joins and the expense list its
// lines too: a voucher whose lines were all deleted, or whose route or
// writer row is missing, is still listed (a sum of 0, an empty name), so
// that every stored voucher can be found, opened and deleted.

const VoucherListKind& TripVoucherList()
{
    // Built once on first call and shared by every caller.
    static const VoucherListKind kind{
        QStringLiteral("FSSale_sel"),
        QStringLiteral("운행전표 검색"),
        QStringLiteral("FSSale_save"),
        VoucherListKind::Period::ThisMonth,
        QStringLiteral("SELECT s.dealdate, s.sno, c.csname"
                       " FROM sale_m AS s LEFT JOIN course_m AS c ON s.csno = c.sn"
                       " WHERE s.dealdate BETWEEN ? AND ?"
                       " ORDER BY s.dealdate, s.sno"),
        {{QStringLiteral("전표일자"), 11.5, VoucherListKind::Column::Text},
         {QStringLiteral("전표번호"), 8.83, VoucherListKind::Column::Number},
         {QStringLiteral("코스노선"), 49.0, VoucherListKind::Column::Text}},
        QStringLiteral("리스트에서 자료를 선택하세요."),
    };
    return kind;
}

const VoucherListKind& ExpenseVoucherList()
{
    // Grouped by voucher, so each voucher is one row with the sum of its lines' totals: date,
    // number, writer name and sum, as the four columns expect.
    static const VoucherListKind kind{
        QStringLiteral("FSExp_sel"),
        QStringLiteral("여비지출 검색"),
        QStringLiteral("FSExp_save"),
        VoucherListKind::Period::YesterdayToday,
        QStringLiteral("SELECT m.dealdate, m.sno, u.name, ifnull(SUM(d.total), 0) AS sumtot"
                       " FROM (expense_m AS m LEFT JOIN expense_d AS d ON m.sno = d.mno)"
                       " LEFT JOIN local_user AS u ON m.writer = u.code"
                       " WHERE m.dealdate BETWEEN ? AND ?"
                       " GROUP BY m.sno, m.writer, m.dealdate, u.name"
                       " ORDER BY m.dealdate, m.sno"),
        {{QStringLiteral("전표일자"), 16.62, VoucherListKind::Column::Text},
         {QStringLiteral("전표번호"), 18.12, VoucherListKind::Column::Number},
         {QStringLiteral("입력자"), 7.37, VoucherListKind::Column::Text},
         {QStringLiteral("합계금액"), 18.37, VoucherListKind::Column::Amount}},
        QStringLiteral("리스트에서 자료를 선택하세요.(소계, 합계라인 제외)"),
    };
    return kind;
}

void SetupVoucherListGrid(GridStore& grid, const VoucherListKind& kind)
{
    const int cols = int(kind.columns.size());
    grid.setMaxCols(cols);
    CommonSpreadDesign(grid, true, true, false, true, true);
    // Column 0 is the row header; data columns run from 1, one past their index in kind.columns.
    grid.setColWidth(0, 3.5);
    for (int c = 0; c < cols; ++c) {
        const VoucherListKind::Column& column = kind.columns[size_t(c)];
        grid.setText(c + 1, 0, column.header);
        grid.setColWidth(c + 1, column.width);
        // Number columns get no decimals, Amount columns the application's amount decimal places,
        // and Text columns stay plain.
        if (column.kind == VoucherListKind::Column::Number)
            SetNumberCell(grid, c + 1, 0, true, -1, true);
        else if (column.kind == VoucherListKind::Column::Amount)
            SetNumberCell(grid, c + 1, app().gAmountDecPlaces, true, -1, true);
    }
    grid.setColMerge(1, 1);
}

long FillVoucherList(GridStore& grid, const VoucherListKind& kind, const QString& from,
                     const QString& to)
{
    // Emptied first, so a failed or empty query leaves no rows of the last search.
    grid.setMaxRows(0);
    const bool redraw = grid.reDraw();
    // The earlier redraw state is restored at the end rather than forced on.
    grid.setReDraw(false);
    Recordset rs;
    const long n = OpenRecordset(rs, kind.sql, 0, 1, 1, SqlParams{from, to});
    // Rows are written only when n is above zero; any other n leaves the grid empty and is
    // returned as is.
    if (n > 0) {
        grid.setMaxRows(int(n));
        const int cols = int(kind.columns.size());
        for (int r = 0; r < int(n); ++r)
            for (int c = 0; c < cols; ++c) {
                if (kind.columns[size_t(c)].kind == VoucherListKind::Column::Text)
                    grid.setText(c + 1, r + 1, NullToStr(rs.valueAt(r, c)));
                else
                    grid.setValue(c + 1, r + 1, rs.valueAt(r, c).toDouble());
            }
    }
    // The recordset is closed whether or not any rows came back.
    CloseAdoObject(rs);
    grid.setReDraw(redraw);
    return n;
}

QString VoucherListPeriodHeading(const QString& from, const QString& to)
{
    // E.g. from A and to B give "( 전표일자: A ~ B )".
    return QStringLiteral("( 전표일자: ") + from + QStringLiteral(" ~ ") + to + QStringLiteral(" )");
}
