#include "vouchers/expense/ExpenseVoucher.h"

#include "app/core/AppContext.h"
#include "app/core/AppError.h"
#include "app/core/Messages.h"
#include "app/db/DataAccess.h"
#include "app/text/TextHelpers.h"
#include "gridservices/GridLook.h"
#include "platform/Clock.h"
#include "platform/grid/GridStore.h"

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

// Runs one action statement; the rows it changed, or -1 after the data
// layer's message when it failed.
long execCounted(const QString& sql, const SqlParams& params)
{
    try {
        return ExecSQL(sql, params, false, true);
    } catch (const AppError&) {
        return -1;
    }
}

// The expense_d column that a grid column is stored in.
struct ColumnWrite {
    int col;
    const char* field;
};
constexpr ColumnWrite kColumnWrites[] = {
    {ExpCol::Car, "cacode"},  {ExpCol::Driver, "dvcode"},  {ExpCol::Route, "csno"},
    {ExpCol::Time, "stime"},  {ExpCol::Remark, "remarks"}, {ExpCol::Amount, "total"},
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
    : QObject(parent), m_entry(grid), m_grid(grid.store())
{
    m_entry.setEditEndedHandler([this](const CellEdit& e) { return editEnded(e); });
}

void ExpenseVoucher::setVoucherNo(long sno)
{
    if (sno == m_sno)
        return;
    m_sno = sno;
    emit voucherNoChanged(sno);
}

bool ExpenseVoucher::ReadMaster(long sno, QString& dealdate)
{
    Recordset rs;
    const long n = OpenRecordset(rs, QStringLiteral("SELECT * FROM expense_m WHERE sno = ?"),
                                 SqlParams{qint64(sno)});
    if (n <= 0) {
        if (n == 0)
            MsgInfo(QStringLiteral("여비지출 자료를 찾을 수 없습니다.(코드:") + QString::number(sno)
                    + QLatin1Char(')'));
        CloseAdoObject(rs);
        return false;
    }
    dealdate = NullToStr(rs.field(QStringLiteral("dealdate")));
    CloseAdoObject(rs);
    return true;
}

bool ExpenseVoucher::UpdateMaster(const QString& dealdate)
{
    if (!isStored()) {
        MsgWarn(QStringLiteral("전표코드 정의 오류입니다."));
        return false;
    }
    return ExecSQL(QStringLiteral("UPDATE expense_m SET dealdate = ? WHERE sno = ?"),
                   SqlParams{dealdate, qint64(m_sno)})
           > 0;
}

bool ExpenseVoucher::DeleteVoucher()
{
    if (!isStored())
        return false;
    // The lines go with the header through the database's cascade.
    if (execCounted(QStringLiteral("DELETE FROM expense_m WHERE sno = ?"), SqlParams{qint64(m_sno)})
        > 0)
        return true;
    MsgInfo(QStringLiteral("삭제도중 오류가 발생하였습니다."));
    return false;
}

long ExpenseVoucher::DispDetail()
{
    m_grid.setMaxRows(0);
    if (!isStored())
        return 0;
    // A line whose route row is missing is shown with an empty route code,
    // so that it can still be corrected or deleted.
    Recordset rs;
    const long n = OpenRecordset(
        rs,
        QStringLiteral("SELECT d.cacode, d.dvcode, c.code3, d.csno, d.stime, d.remarks, d.total, d.seq"
                       " FROM expense_d AS d LEFT JOIN course_m AS c ON d.csno = c.sn"
                       " WHERE d.mno = ? ORDER BY d.seq"),
        SqlParams{qint64(m_sno)});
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

long ExpenseVoucher::GetRowSeq(int row) const
{
    if (row == -2)
        row = m_grid.activeRow();
    if (row < 1 || row > m_grid.maxRows())
        return 0;
    return long(numericValue(GetCellText(m_grid, ExpCol::Seq, row)));
}

bool ExpenseVoucher::InsertDetail(int row, long& seq)
{
    seq = -1;
    try {
        if (!isStored()) {
            const QString today = app().clock().today().toString(QStringLiteral("yyyy-MM-dd"));
            const long added = execCounted(
                QStringLiteral("INSERT INTO expense_m (writer, dealdate, bigo, regdate) VALUES (?, ?, '', ?)"),
                SqlParams{app().gUserCode, m_date ? m_date() : QString(), today});
            if (added <= 0) {
                MsgWarn(QStringLiteral("자료 저장중 Master에서 오류가 발생했습니다."));
                return false;
            }
            setVoucherNo(GetIdentity());
        }
        const long next = GetNextNo(QStringLiteral("expense_d"), QStringLiteral("seq"),
                                    QStringLiteral("mno = ?"), SqlParams{qint64(m_sno)});
        const auto cell = [&](int col) { return GetCellText(m_grid, col, row); };
        const long added = execCounted(
            QStringLiteral("INSERT INTO expense_d (mno, seq, cacode, dvcode, csno, stime, remarks, total)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            SqlParams{qint64(m_sno), qint64(next), cell(ExpCol::Car), cell(ExpCol::Driver),
                      qint64(numericValue(cell(ExpCol::RouteKey))), cell(ExpCol::Time),
                      cell(ExpCol::Remark), wholeAmount(cell(ExpCol::Amount))});
        if (added <= 0) {
            // A header created just now stays: the voucher keeps its number.
            MsgWarn(QStringLiteral("자료 저장중 Detail에서 오류가 발생했습니다."));
            return false;
        }
        seq = next;
        return true;
    } catch (const AppError& e) {
        MsgErr(QStringLiteral("자료를 저장하는 중 오류가 발생했습니다."), e);
        return false;
    }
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
    const ColumnWrite* write = nullptr;
    for (const ColumnWrite& w : kColumnWrites)
        if (w.col == Col)
            write = &w;
    if (!write)
        return true;
    QVariant value;
    if (Col == ExpCol::Route)
        value = qint64(numericValue(GetCellText(m_grid, ExpCol::RouteKey, Row)));
    else if (Col == ExpCol::Amount)
        value = wholeAmount(vNewValue);
    else
        value = vNewValue;
    const long changed = execCounted(QStringLiteral("UPDATE expense_d SET %1 = ? WHERE mno = ? AND seq = ?")
                                         .arg(QLatin1String(write->field)),
                                     SqlParams{value, qint64(nBillNo), qint64(nBillSEQ)});
    if (changed < 0)
        return false;   // the data layer has told why
    if (changed == 0) {
        // The line was deleted elsewhere: nothing was stored.
        MsgWarn(QStringLiteral("자료를 수정하는 중 오류가 발생했습니다."));
        return false;
    }
    return true;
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
    t = GetCellText(m_grid, col, row);

    if (e.entryRow) {
        // The entry row becomes a line once vehicle, driver and route are set.
        for (int c : {ExpCol::Car, ExpCol::Driver, ExpCol::RouteKey})
            if (GetCellText(m_grid, c, row).isEmpty())
                return EditOutcome::Kept;
        long seq = 0;
        if (!InsertDetail(row, seq))
            return EditOutcome::Refused;
        m_grid.setText(ExpCol::Seq, row, QString::number(seq));
        m_entry.showStored(row);
        AddEmptyRow();
        m_grid.setTopRow(m_grid.topRow() + 1);
        return EditOutcome::Kept;
    }
    if (!UpdateDetail(m_sno, GetRowSeq(row), col, t, row, e.oldText))
        return EditOutcome::Refused;
    m_entry.showStored(row);
    return EditOutcome::Kept;
}

QString ExpenseVoucher::LineDeleteRefusal() const
{
    if (m_sno == 0 || GetRowSeq(-2) == 0)
        return QStringLiteral("삭제할 행을 먼저 선택하세요.");
    return QString();
}

bool ExpenseVoucher::DeleteLine()
{
    const long seq = GetRowSeq(-2);
    if (m_sno == 0 || seq == 0)
        return false;
    if (execCounted(QStringLiteral("DELETE FROM expense_d WHERE mno = ? AND seq = ?"),
                    SqlParams{qint64(m_sno), qint64(seq)})
        <= 0) {
        MsgWarn(QStringLiteral("삭제도중 오류가 발생했습니다."));
        return false;
    }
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
