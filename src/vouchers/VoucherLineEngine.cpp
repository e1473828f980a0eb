#include "vouchers/VoucherLineEngine.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/db/DataAccess.h"
#include "platform/grid/GridStore.h"

VoucherLineEngine::VoucherLineEngine(EntryGrid& grid, int seqCol, QObject* parent)
    : QObject(parent), m_entry(grid), m_seqCol(seqCol)
{
    m_entry.setEditEndedHandler([this](const CellEdit& e) { return editEnded(e); });
}

VoucherLineEngine::~VoucherLineEngine() = default;

void VoucherLineEngine::setVoucherNo(long sno)
{
    if (sno == m_sno)
        return;
    m_sno = sno;
    emit voucherNoChanged(sno);
}

GridStore& VoucherLineEngine::store() const
{
    return m_entry.store();
}

long VoucherLineEngine::GetRowSeq(int row) const
{
    GridStore& s = store();
    if (row == GridAddr::Active)
        row = s.activeRow();
    if (row < 1 || row > s.maxRows())
        return 0;
    return long(s.leadingNumber(m_seqCol, row));
}

namespace {
const QString kDetailFailed = QStringLiteral("자료 저장중 Detail에서 오류가 발생했습니다.");

QString lineGoneMessage()
{
    return QStringLiteral("이 내역은 다른 컴퓨터에서 삭제되어 더 이상 없습니다. 저장된 전표를 다시 표시합니다.");
}

QString amountRangeMessage()
{
    return QStringLiteral("계산된 금액이 -999,999,999,999 ~ 999,999,999,999 범위를 벗어나 저장하지 않았습니다.");
}
}

bool VoucherLineEngine::InsertDetail(int row, long& seq)
{
    seq = -1;
    long sno = 0;
    try {
        sno = voucherNo();
        if (sno == 0) {
            if (!CanInsertMaster())
                return false;
            sno = InsertMaster();
            if (sno == 0) {
                MsgWarn(QStringLiteral("자료 저장중 Master에서 오류가 발생했습니다."));
                return false;
            }
            setVoucherNo(sno);
        }
    } catch (const AppError& ex) {
        MsgErr(QStringLiteral("자료를 저장하는 중 오류가 발생했습니다."), ex);
        return false;
    }
    long next = 0;
    LineWrite result = LineWrite::LineGone;
    try {
        result = InsertLine(sno, row, next);
    } catch (const AppError& ex) {
        ShowExecError(ex);
        MsgWarn(kDetailFailed);
        return false;
    }
    if (result == LineWrite::OutOfRange) {
        MsgWarn(amountRangeMessage());
        return false;
    }
    if (result != LineWrite::Done) {
        MsgWarn(kDetailFailed);
        return false;
    }
    seq = next;
    return true;
}

bool VoucherLineEngine::entryRowComplete(int /*row*/) const
{
    return true;
}

EditOutcome VoucherLineEngine::storeEdit(const CellEdit& e, const QString& text)
{
    GridStore& s = store();
    const int row = e.row;
    // Asked of the grid as it is now, not as it was when the edit ended: the
    // cell's checks may have moved the focus, and the grid may have ended the
    // same edit again once the row was stored and an entry row followed it.
    if (m_entry.isEntryRow(row)) {
        if (!entryRowComplete(row))
            return EditOutcome::Kept;
        long seq = -1;
        if (!InsertDetail(row, seq)) {
            m_entry.focusGrid();
            return EditOutcome::Refused;
        }
        s.setText(m_seqCol, row, QString::number(seq));
        try {
            showStoredLine(row, seq);
        } catch (const AppError&) {
            // Stored: the row shows what was written.
        }
        AddEmptyRow();
        s.setTopRow(s.topRow() + 1);
        m_entry.showStored(row);
        return EditOutcome::Kept;
    }
    if (!UpdateDetail(voucherNo(), GetRowSeq(row), e.col, text, row, e.oldText))
        return EditOutcome::Refused;
    m_entry.showStored(row);
    return EditOutcome::Kept;
}

void VoucherLineEngine::showStoredAfterRefusal(int row, long seq)
{
    try {
        if (showStoredLine(row, seq))
            m_entry.keepRowAsShown();
    } catch (const AppError&) {
        // Unreadable now: the row goes back as it was before the edit.
    }
}

void VoucherLineEngine::showVoucherAsStored()
{
    MsgWarn(lineGoneMessage());
    reloadLines();
    m_entry.keepRowAsShown();
}

bool VoucherLineEngine::finishUpdate(LineWrite result, int row, long seq)
{
    switch (result) {
    case LineWrite::Done:
        try {
            if (showStoredLine(row, seq))
                return true;
        } catch (const AppError&) {
            return true;   // stored; the row shows what was written
        }
        showVoucherAsStored();
        return false;
    case LineWrite::LineGone:
        showVoucherAsStored();
        return false;
    case LineWrite::OutOfRange:
        MsgWarn(amountRangeMessage());
        break;
    }
    showStoredAfterRefusal(row, seq);
    return false;
}

bool VoucherLineEngine::failedUpdate(const AppError& ex, int row, long seq)
{
    ShowExecError(ex);
    showStoredAfterRefusal(row, seq);
    return false;
}

bool VoucherLineEngine::runLineDelete(const std::function<LineWrite()>& deleteLine)
{
    LineWrite result = LineWrite::LineGone;
    try {
        result = deleteLine();
    } catch (const AppError& ex) {
        ShowExecError(ex);
        MsgWarn(QStringLiteral("삭제도중 오류가 발생했습니다."));
        return false;
    }
    if (result == LineWrite::LineGone) {
        MsgWarn(lineGoneMessage());
        reloadLines();
        return false;
    }
    return result == LineWrite::Done;
}

QString VoucherLineEngine::LineDeleteRefusal() const
{
    if (voucherNo() == 0 || GetRowSeq(GridAddr::Active) == 0)
        return QStringLiteral("삭제할 행을 먼저 선택하세요.");
    return QString();
}

bool VoucherLineEngine::ConfirmLineDelete()
{
    const QString refusal = LineDeleteRefusal();
    if (!refusal.isEmpty()) {
        MsgInfo(refusal);
        m_entry.focusGrid();
        return false;
    }
    int answer = MsgNo;
    {
        EntryGrid::RowHighlight highlight(m_entry);
        answer = MsgYesNo(QStringLiteral("선택된 내역을 삭제하시겠습니까?"),
                          QStringLiteral("전표내역 삭제"), false);
    }
    if (answer != MsgYes) {
        m_entry.focusGrid();
        return false;
    }
    return true;
}
