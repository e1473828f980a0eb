/*
 * Fills in the expense voucher's side of VoucherLineEngine: the header is only a deal date, and
 * header and line reads and writes go to ExpenseVoucherData. editEnded checks a cell first: car,
 * driver and route go through lookups that write keys into the grid, time is normalized, and a
 * remark can be picked. It then hands the cell to storeEdit, which calls InsertLine or
 * UpdateDetail. kColumnFields ties each edited column to the one LineField that UpdateDetail
 * writes. Rows are shown again from m_lines, which readStoredLines fills before showLine reads it.
 */
#include "vouchers/expense/ExpenseVoucher.h"

#include "core/AppContext.h"
#include "core/AppError.h"
#include "core/Messages.h"
#include "core/db/DataAccess.h"
#include "core/text/TextHelpers.h"
#include "gridservices/GridLook.h"
#include "platform/Clock.h"
#include "platform/grid/GridStore.h"
#include "vouchers/expense/ExpenseVoucherData.h"

#include <QDateTime>
#include <cmath>

namespace {

// A cell's numeric value as the statements write it: 0 for an empty or
// non-numeric text.
double numericValue(const QString& text)
{
    double v = 0;
    // A text that does not parse counts as 0, so "" and "abc" both give 0.
    return GridStore::parseNumber(text, v) ? v : 0;
}

qint64 wholeAmount(const QString& text)
{
    // llround rounds halves away from zero: "12.5" gives 13 and "-12.5" gives -13.
    return qint64(std::llround(numericValue(text)));
}

using ExpenseVoucherData::LineField;

// The line field each edited grid column writes: reordering the grid
// changes this table, never a statement.
struct ColumnField {
    int col;
    LineField field;
};
// A column missing from this table, such as RouteKey or Seq, writes nothing in UpdateDetail.
constexpr ColumnField kColumnFields[] = {
    {ExpCol::Car, LineField::Car},   {ExpCol::Driver, LineField::Driver},
    {ExpCol::Route, LineField::Route}, {ExpCol::Time, LineField::Time},
    {ExpCol::Remark, LineField::Remark}, {ExpCol::Amount, LineField::Amount},
};

} // namespace

// Returns the text between the first and second NUL characters. "A\0B\0C" gives "B", "A\0B" gives
// "B", and a text without any NUL gives "".
QString RouteCode3(const QString& displayText)
{
    const qsizetype nul = displayText.indexOf(QChar(0));
    if (nul < 0)
        return QString();
    const QString rest = displayText.mid(nul + 1);
    const qsizetype next = rest.indexOf(QChar(0));
    return next < 0 ? rest : rest.left(next);
}

ExpenseVoucher::ExpenseVoucher(EntryGrid& grid, QObject* parent)
    : VoucherLineEngine(grid, ExpCol::Seq, ExpCol::Car, parent), m_grid(grid.store())
{
}

void ExpenseVoucher::clearHeader()
{
    // When no date callback is set, clearing shows nothing.
    if (m_showDate)
        m_showDate(app().clock().today().toString(QStringLiteral("yyyy-MM-dd")));
}

bool ExpenseVoucher::readHeader(long sno)
{
    QString dealdate;
    if (!ExpenseVoucherData::ReadHeader(sno, dealdate))
        return false;
    // The kept date changes only on a successful read, so a failed read leaves the earlier header
    // kept.
    m_storedDate = dealdate;
    return true;
}

void ExpenseVoucher::showKeptHeader()
{
    if (m_showDate)
        m_showDate(m_storedDate);
}

LineWrite ExpenseVoucher::writeDate(long sno, const QString& date)
{
    return ExpenseVoucherData::UpdateMaster(sno, ExpenseVoucherData::HeaderField::DealDate, date);
}

long ExpenseVoucher::deleteStoredVoucher(long sno)
{
    return ExpenseVoucherData::DeleteVoucher(sno);
}

bool ExpenseVoucher::UpdateMaster(const QString& dealdate)
{
    // Goes through writeHeader, which writes nothing while the header boxes are only being filled
    // from storage.
    return writeHeader([&] { return writeDate(voucherNo(), dealdate); });
}

long ExpenseVoucher::DispDetail()
{
    return showStoredVoucherLines();
}

void ExpenseVoucher::startEntryRow(int row)
{
    // Each new entry row starts with the current time as "HH:mm".
    m_grid.setText(ExpCol::Time, row, app().clock().now().time().toString(QStringLiteral("HH:mm")));
}

long ExpenseVoucher::InsertMaster()
{
    const QString today = app().clock().today().toString(QStringLiteral("yyyy-MM-dd"));
    // When no date callback is set, an empty deal date is passed; today's date is passed on its
    // own.
    return ExpenseVoucherData::InsertHeader(app().gUserCode, m_date ? m_date() : QString(), today);
}

LineWrite ExpenseVoucher::InsertLine(long sno, int row, long& seq)
{
    const auto cell = [&](int col) { return GetCellText(m_grid, col, row); };
    ExpenseVoucherData::LineValues l;
    l.cacode = cell(ExpCol::Car);
    l.dvcode = cell(ExpCol::Driver);
    // The route is stored by the numeric key in the hidden RouteKey cell, not by the code shown;
    // an empty key gives 0.
    l.csno = qint64(numericValue(cell(ExpCol::RouteKey)));
    l.stime = cell(ExpCol::Time);
    l.remarks = cell(ExpCol::Remark);
    l.total = wholeAmount(cell(ExpCol::Amount));
    return ExpenseVoucherData::InsertLine(sno, l, seq);
}

bool ExpenseVoucher::UpdateDetail(long nBillNo, long nBillSEQ, int Col, const QString& vNewValue,
                                  int Row, const QString& sOldValue)
{
    Q_UNUSED(sOldValue);
    // Only a stored line is ever updated: a row without a line number is no
    // line, and its text must not look saved.
    if (nBillSEQ <= 0 || nBillNo <= 0) {
        MsgWarn(QStringLiteral("내역순번 정의 오류입니다."));
        return false;
    }
    const ColumnField* write = nullptr;
    for (const ColumnField& w : kColumnFields)
        if (w.col == Col)
            write = &w;
    // An edited column with no field is taken as success without any write.
    if (!write)
        return true;
    // The typed value is the one written; a route goes by the key its lookup
    // put beside the code shown.
    ExpenseVoucherData::LineValues l;
    // Only the edited field is set in l; UpdateLine is told which one through write->field.
    switch (write->field) {
    case LineField::Car: l.cacode = vNewValue; break;
    case LineField::Driver: l.dvcode = vNewValue; break;
    // The key read here was written into RouteKey by lookupCell earlier in the same editEnded.
    case LineField::Route: l.csno = qint64(numericValue(GetCellText(m_grid, ExpCol::RouteKey, Row))); break;
    case LineField::Time: l.stime = vNewValue; break;
    case LineField::Remark: l.remarks = vNewValue; break;
    case LineField::Amount: l.total = wholeAmount(vNewValue); break;
    }
    // Both paths end with the grid showing the voucher as stored.
    try {
        return finishUpdate(ExpenseVoucherData::UpdateLine(nBillNo, nBillSEQ, write->field, l));
    } catch (const AppError& ex) {
        return failedUpdate(ex);
    }
}

LineWrite ExpenseVoucher::deleteStoredLine(long sno, long seq)
{
    return ExpenseVoucherData::DeleteLine(sno, seq);
}

int ExpenseVoucher::readStoredLines(long sno)
{
    // If ReadLines throws, no assignment happens and the previous m_lines stay.
    m_lines = ExpenseVoucherData::ReadLines(sno);
    return int(m_lines.size());
}

void ExpenseVoucher::showLine(int row, int i)
{
    // i must be below the count last returned by readStoredLines.
    const ExpenseVoucherData::LineValues& l = m_lines[size_t(i)];
    showCell(ExpCol::Car, row, l.cacode);
    showCell(ExpCol::Driver, row, l.dvcode);
    showCell(ExpCol::Route, row, l.code3);
    showCell(ExpCol::RouteKey, row, QString::number(l.csno));
    showCell(ExpCol::Time, row, l.stime);
    showCell(ExpCol::Remark, row, l.remarks);
    showNumber(ExpCol::Amount, row, double(l.total));
    showCell(ExpCol::Seq, row, QString::number(l.seq));
}

bool ExpenseVoucher::lookupCell(int col, int row, const QString& text)
{
    // Any column other than Car or Driver uses the route finder, so callers must pass only these
    // three columns.
    const auto& find = col == ExpCol::Car      ? m_lookups.findCar
                       : col == ExpCol::Driver ? m_lookups.findDriv
                                               : m_lookups.findRute;
    QString key;
    const QString shown = find ? find(text, key) : QString();
    // An unset finder or a failed lookup leaves the key empty: the active cell goes back to the
    // column and the edit is refused.
    if (key.isEmpty()) {
        m_grid.setActiveCell(col, row);
        return false;
    }
    if (col == ExpCol::Route) {
        // The route cell shows the code cut out of the lookup's display text, with the key beside
        // it; car and driver cells take the key itself.
        m_grid.setText(ExpCol::Route, row, RouteCode3(shown));
        m_grid.setText(ExpCol::RouteKey, row, key);
    } else {
        m_grid.setText(col, row, key);
    }
    return true;
}

EditOutcome ExpenseVoucher::editEnded(const CellEdit& e)
{
    const int col = e.col, row = e.row;
    const bool enter = e.enter;
    QString t = GetCellText(m_grid, col, row);
    // Enter on an empty lookup or remark cell still runs the lookup or pick even though nothing
    // changed.
    const bool searchAll = t.isEmpty() && enter
                           && (col == ExpCol::Car || col == ExpCol::Driver || col == ExpCol::Route
                               || col == ExpCol::Remark);
    if (!e.changed && !searchAll)
        return EditOutcome::Kept;

    switch (col) {
    case ExpCol::Car:
    case ExpCol::Driver:
    case ExpCol::Route:
        if (!lookupCell(col, row, t))
            return EditOutcome::Refused;
        break;
    case ExpCol::Time:
        // An empty time skips the check and is stored empty.
        if (!t.isEmpty()) {
            if (!checkTypedTime(t))
                return EditOutcome::Refused;
            m_grid.setText(ExpCol::Time, row, t);
        }
        break;
    case ExpCol::Remark:
        // The remark list opens only on Enter; an empty choice keeps the typed text.
        if (enter && m_lookups.pickRemark) {
            const QString chosen = m_lookups.pickRemark(t);
            if (!chosen.isEmpty())
                m_grid.setText(ExpCol::Remark, row, chosen);
        }
        break;
    default:
        break;
    }
    // The cell is read again because the lookups and the time check may have rewritten it.
    return storeEdit(e, GetCellText(m_grid, col, row));
}

bool ExpenseVoucher::entryRowComplete(int row) const
{
    // A line needs car, driver and route key; time, remark and amount may stay empty.
    for (int c : {ExpCol::Car, ExpCol::Driver, ExpCol::RouteKey})
        if (GetCellText(m_grid, c, row).isEmpty())
            return false;
    return true;
}

