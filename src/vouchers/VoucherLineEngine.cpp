#include "vouchers/VoucherLineEngine.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/db/DataAccess.h"
#include "core/notice/TransientNotice.h"
#include "core/text/TextHelpers.h"
#include "platform/grid/GridStore.h"

#include <QDate>
#include <QScopedValueRollback>
#include <algorithm>

namespace {
const QString kDetailFailed = QStringLiteral("자료 저장중 Detail에서 오류가 발생했습니다.");

QString lineGoneMessage()
{
    return QStringLiteral("이 내역은 다른 컴퓨터에서 삭제되어 더 이상 없습니다. 저장된 전표를 다시 표시합니다.");
}

QString voucherGoneMessage()
{
    return QStringLiteral("이 전표는 다른 컴퓨터에서 삭제되어 더 이상 없습니다.\r\n"
                          "입력한 값은 저장하지 않았습니다. 새 전표를 시작합니다.");
}

// Another computer held the database past the wait: said plainly, where
// other errors are said in their own words.
bool heldElsewhere(const AppError& ex)
{
    return ex.number() == DbErrorNumber::Busy;
}

QString notOnRouteMessage()
{
    return QStringLiteral("해당 코스노선에 존재하지 않는 정류장입니다.");
}

QString amountRangeMessage()
{
    return QStringLiteral("계산된 금액이 -999,999,999,999 ~ 999,999,999,999 범위를 벗어나 저장하지 않았습니다.");
}
}

VoucherLineEngine::VoucherLineEngine(EntryGrid& grid, int seqCol, int firstCol, QObject* parent)
    : QObject(parent), m_entry(grid), m_seqCol(seqCol), m_firstCol(firstCol)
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

// ---- the whole voucher -----------------------------------------------------

void VoucherLineEngine::activateEntryRow()
{
    GridStore& s = store();
    s.setActiveCell(m_firstCol, s.maxRows() > 0 ? m_entry.entryRow() : 0);
}

void VoucherLineEngine::focusEntryRow()
{
    activateEntryRow();
    m_entry.focusGrid();
}

void VoucherLineEngine::newVoucher()
{
    // The number goes first, so that clearing the boxes writes nothing.
    setVoucherNo(0);
    {
        QScopedValueRollback<bool> showing(m_showingHeader, true);
        clearHeader();
    }
    showRows(0, nullptr, true);
    activateEntryRow();
}

bool VoucherLineEngine::showVoucher(long sno, bool visible)
{
    // Everything is read before anything is shown, the header last (the kept
    // header stays the shown voucher's until then): a voucher that cannot be
    // read now leaves the window as it was.
    bool found = false;
    int n = 0;
    try {
        if (sno != 0) {
            n = readStoredLines(sno);
            found = readHeader(sno);
        }
    } catch (const AppError& ex) {
        if (heldElsewhere(ex))
            MsgWarn(QStringLiteral("다른 컴퓨터가 데이터베이스를 사용하고 있어 %1 자료를 지금 읽을 수 없습니다.\r\n"
                                   "잠시 후 다시 선택하세요.")
                        .arg(voucherWord()));
        else
            MsgWarn(voucherWord() + QStringLiteral(" 자료를 읽지 못했습니다.\r\n") + ex.description());
        return false;
    }
    if (!found) {
        if (sno != 0)
            MsgInfo(voucherWord() + QStringLiteral(" 자료를 찾을 수 없습니다.(코드:") + QString::number(sno)
                    + QLatin1Char(')'));
        newVoucher();
        return false;
    }
    m_keptHeaderOf = sno;
    {
        QScopedValueRollback<bool> showing(m_showingHeader, true);
        showKeptHeader();
    }
    // The number comes last, so that nothing shown above is written back.
    setVoucherNo(sno);
    showRows(n, nullptr, true);
    activateEntryRow();
    if (n == 0 && visible)
        ShowTransientNotice(QStringLiteral("검색된 결과가 없습니다."), 500);
    return true;
}

bool VoucherLineEngine::showStoredHeader()
{
    if (!readHeader(voucherNo()))
        return false;
    m_keptHeaderOf = voucherNo();
    QScopedValueRollback<bool> showing(m_showingHeader, true);
    showKeptHeader();
    return true;
}

void VoucherLineEngine::showKeptHeaderOfVoucher()
{
    if (m_keptHeaderOf == 0 || m_keptHeaderOf != voucherNo())
        return;
    QScopedValueRollback<bool> showing(m_showingHeader, true);
    showKeptHeader();
}

bool VoucherLineEngine::showHeaderForLine()
{
    if (!isStored())
        return true;
    bool found = false;
    try {
        found = showStoredHeader();
    } catch (const AppError& ex) {
        ShowExecError(ex);
        return false;
    }
    if (!found) {
        startOverAfterGone();
        return false;
    }
    return true;
}

bool VoucherLineEngine::dateEditEnded(const QString& date)
{
    if (m_showingHeader || !isStored())
        return true;
    if (m_keptHeaderOf == voucherNo() && date == keptDate())
        return true;
    // A date the box's own check would refuse (a window closing) is not
    // written.
    if (!QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid())
        return true;
    return writeHeader([&] { return writeDate(voucherNo(), date); });
}

int VoucherLineEngine::showStoredVoucherLines(bool visible)
{
    int n = 0;
    try {
        n = isStored() ? readStoredLines(voucherNo()) : 0;
    } catch (const AppError& ex) {
        ShowExecError(ex);
        n = -1;
    }
    showRows(std::max(n, 0), nullptr, true);
    activateEntryRow();
    if (n == 0 && isStored() && visible)
        ShowTransientNotice(QStringLiteral("검색된 결과가 없습니다."), 500);
    return n;
}

void VoucherLineEngine::AddEmptyRow()
{
    GridStore& s = store();
    s.setMaxRows(s.maxRows() + 1);
    startEntryRow(s.maxRows());
    linesChanged();
}

bool VoucherLineEngine::DeleteVoucher()
{
    if (!isStored())
        return false;
    long deleted = 0;
    try {
        deleted = deleteStoredVoucher(voucherNo());
    } catch (const AppError& ex) {
        ShowExecError(ex);
        m_entry.focusGrid();
        return false;
    }
    if (deleted == 0) {
        startOverAfterGone();
        return true;
    }
    newVoucher();
    return true;
}

bool VoucherLineEngine::writeHeader(const std::function<LineWrite()>& write)
{
    if (m_showingHeader || !isStored())
        return true;
    LineWrite result = LineWrite::Done;
    try {
        result = write();
    } catch (const AppError& ex) {
        // The boxes show what is stored again, before the reason is said:
        // nothing writes the refused value later. While the database cannot
        // be read, what was read last is shown.
        bool stored = true;
        try {
            if (heldElsewhere(ex))
                showKeptHeaderOfVoucher();   // no second wait for the same lock
            else
                stored = showStoredHeader();
        } catch (const AppError&) {
            showKeptHeaderOfVoucher();
        }
        ShowExecError(ex);
        if (!stored)
            startOverAfterGone();
        return false;
    }
    if (result == LineWrite::VoucherGone) {
        startOverAfterGone();
        return false;
    }
    showLinesAsStored();
    return true;
}

void VoucherLineEngine::startOverAfterGone()
{
    MsgWarn(voucherGoneMessage());
    newVoucher();
    refuseAsShown();
    emit voucherGone();
}

void VoucherLineEngine::refuseAsShown()
{
    m_entry.keepRowAsShown();
}

// ---- the lines ---------------------------------------------------------------

int VoucherLineEngine::rowOfSeq(long seq) const
{
    GridStore& s = store();
    if (seq > 0)
        for (int r = 1; r <= s.maxRows(); ++r)
            if (GetRowSeq(r) == seq)
                return r;
    return m_entry.entryRow();
}

void VoucherLineEngine::showCell(int col, int row, const QString& text)
{
    GridStore& s = store();
    if (s.text(col, row) != text)
        s.setText(col, row, text);
}

void VoucherLineEngine::showNumber(int col, int row, double value)
{
    GridStore& s = store();
    if (s.text(col, row).isEmpty() || s.number(col, row) != value)
        s.setValue(col, row, value);
}

void VoucherLineEngine::showRows(int n, const std::vector<QString>* entryTexts, bool anew)
{
    GridStore& s = store();
    // A voucher shown anew is drawn once at the end; a re-read after a write
    // changes cells in place, so that the view keeps its place and the key
    // that ended the edit still moves on.
    const bool redraw = s.reDraw();
    if (anew)
        s.setReDraw(false);
    const bool entry = wantsEntryRow() || n > 0 || isStored();
    const int rows = n + (entry ? 1 : 0);
    s.setMaxRows(rows);
    for (int i = 0; i < n; ++i)
        showLine(i + 1, i);
    if (entry) {
        // What was typed into the entry row stays; cells already showing
        // their text are left alone (every write recalculates the grid).
        const bool typed = entryTexts
                           && std::any_of(entryTexts->begin(), entryTexts->end(),
                                          [](const QString& t) { return !t.isEmpty(); });
        for (int c = 1; c <= s.maxCols(); ++c)
            if (!s.hasFormula(c, rows))
                showCell(c, rows, typed && c <= int(entryTexts->size()) ? (*entryTexts)[size_t(c - 1)] : QString());
        if (!typed)
            startEntryRow(rows);
    }
    linesChanged();
    if (anew)
        s.setReDraw(redraw);
}

bool VoucherLineEngine::showLinesAsStored()
{
    GridStore& s = store();
    const int activeCol = s.activeCol();
    const int activeRow = s.activeRow();
    const long activeSeq = GetRowSeq(activeRow);
    const int editRow = m_entry.editRow();
    const long editSeq = GetRowSeq(editRow);
    // The entry row keeps what was typed into it.
    std::vector<QString> entryTexts;
    if (const int er = m_entry.entryRow(); er >= 1 && GetRowSeq(er) == 0)
        for (int c = 1; c <= s.maxCols(); ++c)
            entryTexts.push_back(s.hasFormula(c, er) ? QString() : s.text(c, er));
    int n = 0;
    try {
        // A header gone with its voucher is told by the next write.
        if (isStored())
            showStoredHeader();
        n = isStored() ? readStoredLines(voucherNo()) : 0;
    } catch (const AppError&) {
        return false;
    }
    showRows(n, &entryTexts);
    // Rows without a line number are the entry row: rowOfSeq(0) is it.
    if (activeRow >= 1 && rowOfSeq(activeSeq) != activeRow)
        s.setActiveCell(activeCol, rowOfSeq(activeSeq));
    if (editRow >= 1)
        m_entry.followRow(rowOfSeq(editSeq));
    return true;
}

bool VoucherLineEngine::InsertDetail(int row, long& seq)
{
    seq = -1;
    long sno = voucherNo();
    try {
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
        ShowExecError(ex);
        return false;
    }
    long next = 0;
    LineWrite result = LineWrite::LineGone;
    try {
        result = InsertLine(sno, row, next);
    } catch (const AppError& ex) {
        ShowExecError(ex);
        return false;
    }
    switch (result) {
    case LineWrite::Done:
        seq = next;
        return true;
    case LineWrite::OutOfRange:
        MsgWarn(amountRangeMessage());
        return false;
    case LineWrite::NotOnRoute:
        MsgInfo(notOnRouteMessage());
        return false;
    case LineWrite::VoucherGone:
        startOverAfterGone();
        return false;
    case LineWrite::LineGone:
        break;
    }
    MsgWarn(kDetailFailed);
    return false;
}

bool VoucherLineEngine::entryRowComplete(int /*row*/) const
{
    return true;
}

void VoucherLineEngine::afterStored(int /*col*/, int /*row*/)
{
}

bool VoucherLineEngine::checkTypedTime(QString& text)
{
    return VerifyTime(text, [this] { m_entry.putRowBack(); });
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
        const long before = voucherNo();
        long seq = -1;
        if (!InsertDetail(row, seq)) {
            // A voucher gone elsewhere has made way for a new one already.
            if (before != 0 && voucherNo() == 0)
                return EditOutcome::Refused;
            if (voucherNo() != 0)
                showLinesAsStored();
            m_entry.focusGrid();
            return EditOutcome::Refused;
        }
        // The typed row is stored now: the entry row after the lines is a
        // new one.
        s.setText(m_seqCol, row, QString::number(seq));
        const int activeCol = s.activeCol();
        try {
            showStoredHeader();
            showRows(readStoredLines(voucherNo()), nullptr);
        } catch (const AppError&) {
            // Stored: the row shows what was typed, the entry row follows.
            AddEmptyRow();
        }
        const int stored = rowOfSeq(seq);
        m_entry.followRow(stored);
        if (stored != s.activeRow())
            s.setActiveCell(activeCol, stored);
        s.setTopRow(s.topRow() + 1);
        m_entry.showStored(stored);
        afterStored(e.col, stored);
        return EditOutcome::Kept;
    }
    if (!UpdateDetail(voucherNo(), GetRowSeq(row), e.col, text, row, e.oldText))
        return EditOutcome::Refused;
    m_entry.showStored(m_entry.editRow());
    afterStored(e.col, m_entry.editRow());
    return EditOutcome::Kept;
}

bool VoucherLineEngine::finishUpdate(LineWrite result)
{
    if (result == LineWrite::VoucherGone) {
        startOverAfterGone();
        return false;
    }
    // The grid shows what is stored before anything is said: the message
    // stands over the screen as it is.
    showLinesAsStored();
    switch (result) {
    case LineWrite::Done:
        return true;
    case LineWrite::LineGone:
        refuseAsShown();
        MsgWarn(lineGoneMessage());
        break;
    case LineWrite::OutOfRange:
        refuseAsShown();
        MsgWarn(amountRangeMessage());
        break;
    case LineWrite::NotOnRoute:
        refuseAsShown();
        MsgInfo(notOnRouteMessage());
        break;
    case LineWrite::VoucherGone:
        break;
    }
    return false;
}

bool VoucherLineEngine::failedUpdate(const AppError& ex)
{
    showLinesAsStored();
    refuseAsShown();
    ShowExecError(ex);
    return false;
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

bool VoucherLineEngine::DeleteLine()
{
    const long sno = voucherNo();
    const long seq = GetRowSeq(GridAddr::Active);
    // The cell left open (the command has ended its edit) would take the
    // text of the line's cell into the row that shows next.
    if (sno == 0 || seq == 0 || !m_entry.closeEdit())
        return false;
    LineWrite result = LineWrite::LineGone;
    try {
        result = deleteStoredLine(sno, seq);
    } catch (const AppError& ex) {
        showLinesAsStored();
        // One box: the line stays, and why.
        if (heldElsewhere(ex))
            MsgWarn(QStringLiteral("다른 컴퓨터가 데이터베이스를 사용하고 있어 내역을 삭제하지 못했습니다.\r\n"
                                   "잠시 후 다시 삭제하세요."));
        else
            MsgWarn(QStringLiteral("삭제도중 오류가 발생했습니다.\r\n") + ex.description());
        m_entry.focusGrid();
        return false;
    }
    if (result == LineWrite::VoucherGone) {
        startOverAfterGone();
        return false;
    }
    showLinesAsStored();
    activateEntryRow();
    if (result == LineWrite::LineGone)
        MsgWarn(lineGoneMessage());
    m_entry.focusGrid();
    return result == LineWrite::Done;
}
