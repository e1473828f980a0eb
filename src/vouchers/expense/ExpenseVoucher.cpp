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
    return GridStore::parseNumber(text, v) ? v : 0;
}

qint64 wholeAmount(const QString& text)
{
    return qint64(std::llround(numericValue(text)));
}

using ExpenseVoucherData::LineField;

// The line field each edited grid column writes: reordering the grid
// changes this table, never a statement.
struct ColumnField {
    int col;
    LineField field;
};
constexpr ColumnField kColumnFields[] = {
    {ExpCol::Car, LineField::Car},   {ExpCol::Driver, LineField::Driver},
    {ExpCol::Route, LineField::Route}, {ExpCol::Time, LineField::Time},
    {ExpCol::Remark, LineField::Remark}, {ExpCol::Amount, LineField::Amount},
};

} // namespace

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
    : VoucherLineEngine(grid, ExpCol::Seq, parent), m_grid(grid.store())
{
}

bool ExpenseVoucher::ReadMaster(long sno, QString& dealdate)
{
    const long n = ExpenseVoucherData::ReadHeader(sno, dealdate);
    if (n == 0)
        MsgInfo(QStringLiteral("여비지출 자료를 찾을 수 없습니다.(코드:") + QString::number(sno)
                + QLatin1Char(')'));
    return n > 0;
}

bool ExpenseVoucher::UpdateMaster(const QString& dealdate)
{
    if (!isStored()) {
        MsgWarn(QStringLiteral("전표코드 정의 오류입니다."));
        return false;
    }
    return ExpenseVoucherData::UpdateMaster(voucherNo(), ExpenseVoucherData::HeaderField::DealDate, dealdate);
}

bool ExpenseVoucher::DeleteVoucher()
{
    if (!isStored())
        return false;
    if (ExpenseVoucherData::DeleteVoucher(voucherNo()) > 0)
        return true;
    MsgInfo(QStringLiteral("삭제도중 오류가 발생하였습니다."));
    return false;
}

long ExpenseVoucher::DispDetail()
{
    m_grid.setMaxRows(0);
    if (!isStored())
        return 0;
    Recordset rs;
    const long n = ExpenseVoucherData::Lines(voucherNo(), rs);
    if (n < 0)
        return -1;
    const bool redraw = m_grid.reDraw();
    m_grid.setReDraw(false);
    m_grid.setMaxRows(int(n));
    static constexpr int kTargets[] = {ExpCol::Car,  ExpCol::Driver, ExpCol::Route,
                                       ExpCol::RouteKey, ExpCol::Time, ExpCol::Remark};
    for (int r = 0; r < int(n); ++r) {
        for (int f = 0; f < 6; ++f)
            m_grid.setText(kTargets[f], r + 1, NullToStr(rs.valueAt(r, f)));
        m_grid.setValue(ExpCol::Amount, r + 1, rs.valueAt(r, 6).toDouble());
        m_grid.setText(ExpCol::Seq, r + 1, NullToStr(rs.valueAt(r, 7)));
    }
    m_grid.setReDraw(redraw);
    CloseAdoObject(rs);
    return n;
}

void ExpenseVoucher::AddEmptyRow()
{
    const int row = m_grid.maxRows() + 1;
    m_grid.setMaxRows(row);
    m_grid.setText(ExpCol::Time, row, app().clock().now().time().toString(QStringLiteral("HH:mm")));
}

long ExpenseVoucher::InsertMaster()
{
    const QString today = app().clock().today().toString(QStringLiteral("yyyy-MM-dd"));
    return ExpenseVoucherData::InsertHeader(app().gUserCode, m_date ? m_date() : QString(), today);
}

LineWrite ExpenseVoucher::InsertLine(long sno, int row, long& seq)
{
    const auto cell = [&](int col) { return GetCellText(m_grid, col, row); };
    ExpenseVoucherData::LineValues l;
    l.cacode = cell(ExpCol::Car);
    l.dvcode = cell(ExpCol::Driver);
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
    if (!write)
        return true;
    // The typed value is the one written; a route goes by the key its lookup
    // put beside the code shown.
    ExpenseVoucherData::LineValues l;
    switch (write->field) {
    case LineField::Car: l.cacode = vNewValue; break;
    case LineField::Driver: l.dvcode = vNewValue; break;
    case LineField::Route: l.csno = qint64(numericValue(GetCellText(m_grid, ExpCol::RouteKey, Row))); break;
    case LineField::Time: l.stime = vNewValue; break;
    case LineField::Remark: l.remarks = vNewValue; break;
    case LineField::Amount: l.total = wholeAmount(vNewValue); break;
    }
    try {
        return finishUpdate(ExpenseVoucherData::UpdateLine(nBillNo, nBillSEQ, write->field, l), Row,
                            nBillSEQ);
    } catch (const AppError& ex) {
        return failedUpdate(ex, Row, nBillSEQ);
    }
}

bool ExpenseVoucher::showStoredLine(int row, long seq)
{
    ExpenseVoucherData::LineValues l;
    if (!ExpenseVoucherData::ReadLine(voucherNo(), seq, l))
        return false;
    m_grid.setText(ExpCol::Car, row, l.cacode);
    m_grid.setText(ExpCol::Driver, row, l.dvcode);
    m_grid.setText(ExpCol::Route, row, l.code3);
    m_grid.setText(ExpCol::RouteKey, row, QString::number(l.csno));
    m_grid.setText(ExpCol::Time, row, l.stime);
    m_grid.setText(ExpCol::Remark, row, l.remarks);
    m_grid.setValue(ExpCol::Amount, row, double(l.total));
    return true;
}

void ExpenseVoucher::reloadLines()
{
    DispDetail();
    AddEmptyRow();
    m_grid.setActiveCell(ExpCol::Car, m_grid.maxRows());
}

bool ExpenseVoucher::lookupCell(int col, int row, const QString& text)
{
    const auto& find = col == ExpCol::Car      ? m_lookups.findCar
                       : col == ExpCol::Driver ? m_lookups.findDriv
                                               : m_lookups.findRute;
    QString key;
    const QString shown = find ? find(text, key) : QString();
    if (key.isEmpty()) {
        m_grid.setActiveCell(col, row);
        return false;
    }
    if (col == ExpCol::Route) {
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
        if (!t.isEmpty()) {
            if (!VerifyTime(t))
                return EditOutcome::Refused;
            m_grid.setText(ExpCol::Time, row, t);
        }
        break;
    case ExpCol::Remark:
        if (enter && m_lookups.pickRemark) {
            const QString chosen = m_lookups.pickRemark(t);
            if (!chosen.isEmpty())
                m_grid.setText(ExpCol::Remark, row, chosen);
        }
        break;
    default:
        break;
    }
    return storeEdit(e, GetCellText(m_grid, col, row));
}

bool ExpenseVoucher::entryRowComplete(int row) const
{
    for (int c : {ExpCol::Car, ExpCol::Driver, ExpCol::RouteKey})
        if (GetCellText(m_grid, c, row).isEmpty())
            return false;
    return true;
}

bool ExpenseVoucher::DeleteLine()
{
    const long seq = GetRowSeq(GridAddr::Active);
    if (voucherNo() == 0 || seq == 0)
        return false;
    const long sno = voucherNo();
    if (!runLineDelete([&] { return ExpenseVoucherData::DeleteLine(sno, seq); }))
        return false;
    DeleteSpreadRow(m_grid, m_grid.activeRow(), true, true);
    afterLineDelete();
    return true;
}

void ExpenseVoucher::afterLineDelete()
{
    // The shrink keeps the entry row when it holds anything (its time at
    // least); then it stays the one entry row, with what was typed into it.
    // Only when it went with the shrink is a new one added.
    const int last = m_grid.maxRows();
    if (last == 0 || GetRowSeq(last) != 0)
        AddEmptyRow();
}
