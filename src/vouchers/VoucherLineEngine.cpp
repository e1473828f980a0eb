#include "vouchers/VoucherLineEngine.h"

#include "app/core/AppError.h"
#include "app/core/Messages.h"
#include "platform/grid/GridStore.h"

VoucherLineEngine::VoucherLineEngine(EntryGrid& grid, int seqCol, QObject* parent)
    : QObject(parent), m_entry(grid), m_seqCol(seqCol)
{
    m_entry.setEditEndedHandler([this](const CellEdit& e) { return editEnded(e); });
}

VoucherLineEngine::~VoucherLineEngine() = default;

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

bool VoucherLineEngine::InsertDetail(int row, long& seq)
{
    seq = -1;
    try {
        long sno = voucherNo();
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
        const long next = NextLineSeq(sno);
        if (!InsertLine(sno, next, row)) {
            MsgWarn(QStringLiteral("자료 저장중 Detail에서 오류가 발생했습니다."));
            return false;
        }
        seq = next;
        return true;
    } catch (const AppError& ex) {
        MsgErr(QStringLiteral("자료를 저장하는 중 오류가 발생했습니다."), ex);
        return false;
    }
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
