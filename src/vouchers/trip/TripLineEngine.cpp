#include "vouchers/trip/TripLineEngine.h"

#include "app/core/AppContext.h"
#include "app/core/Messages.h"
#include "app/db/DataAccess.h"
#include "app/notice/TransientNotice.h"
#include "app/text/TextHelpers.h"
#include "gridservices/GridLook.h"
#include "gridservices/entrygrid/SumsStrip.h"
#include "platform/Clock.h"
#include "platform/grid/GridView.h"

#include <cmath>

namespace {
const QString kForm = QStringLiteral("FSSale_save");

qint64 whole(double v)
{
    return qint64(std::llround(v));
}
}

TripLineEngine::TripLineEngine(EntryGrid& grid, TripVoucherHeader& header, QObject* parent)
    : QObject(parent), m_grid(grid), m_header(header)
{
    m_grid.setEditEndedHandler([this](const CellEdit& e) { return editEnded(e); });
}

TripLineEngine::~TripLineEngine() = default;

GridStore& TripLineEngine::sp() const
{
    return m_grid.store();
}

void TripLineEngine::designGrid()
{
    GridStore& s = sp();
    s.setMaxCols(ColCount);
    static const char* const headers[] = {"정류장코드", "정류장명", "시간", "단가", "매수", "금액",
                                          "현금", "합계금액", "seq", "gtot_매수", "gtot_금액",
                                          "gtot_현금", "gtot_합계"};
    for (int c = 1; c <= ColCount; ++c)
        s.setText(c, 0, QString::fromUtf8(headers[c - 1]));
    const double widths[] = {9.08, 9.83, 7.87, 10, -1, 13, 13, 13, 10};
    for (int c = 1; c <= 9; ++c)
        if (widths[c - 1] > 0)
            s.setColWidth(c, widths[c - 1]);
    s.setColWidth(0, 3.25);
    CommonSpreadDesign(s, false, true, false, true, true);
    s.setTypeMaxEditLen(ColStop, -1, 60);
    s.setTypeHAlign(ColTime, -1, HAlign::Center);
    const int price = app().gPriceDecPlaces, amount = app().gAmountDecPlaces;
    SetNumberCell(s, ColPrice, price, true, -1, true);
    for (int c : {ColAmount, ColCash, ColTotal, ColSumAmount, ColSumCash, ColSumTotal})
        SetNumberCell(s, c, amount, true, -1, true);
    SetNumberCell(s, ColSumQnt, 0, true, -1, true);
    // Tickets: whole numbers from -99 to 99, right-aligned.
    s.setCellType(ColQnt, -1, CellType::Number);
    NumberFormat qnt;
    qnt.decPlaces = 0;
    qnt.min = -99;
    qnt.max = 99;
    s.setNumberFormat(ColQnt, -1, qnt);
    s.setTypeHAlign(ColQnt, -1, HAlign::Right);
    s.setFormula(ColAmount, -1, QStringLiteral("RC4*RC5"));
    s.setFormula(ColTotal, -1, QStringLiteral("RC6+RC7"));
    m_grid.lockColumns({ColTotal, ColAmount, ColStopName});
    for (int c = ColSeq; c <= ColSumTotal; ++c)
        s.setColHidden(c, true);
}

void TripLineEngine::setSumsStrip(GridStore& strip)
{
    InitTotalSpread(strip, sp(), 1);
    SetNumberCell(strip, 5, 0, true, -1, true);
    for (int c : {6, 7, 8})
        SetNumberCell(strip, c, app().gAmountDecPlaces, true, -1, true);
    m_strip = std::make_unique<SumsStrip>(
        sp(), strip,
        std::vector<std::pair<int, int>>{{ColSumQnt, 5}, {ColSumAmount, 6}, {ColSumCash, 7},
                                         {ColSumTotal, 8}});
}

TripVoucherData::LineValues TripLineEngine::rowValues(int row) const
{
    GridStore& s = sp();
    s.recalc();
    TripVoucherData::LineValues l;
    l.stcode = s.text(ColStop, row);
    l.stime = s.text(ColTime, row);
    l.price = whole(s.number(ColPrice, row));
    l.qnt = whole(s.number(ColQnt, row));
    l.subtot = whole(s.number(ColAmount, row));
    l.cash = whole(s.number(ColCash, row));
    l.total = whole(s.number(ColTotal, row));
    return l;
}

long TripLineEngine::GetRowSeq(int row) const
{
    if (row == GridAddr::Active)
        row = sp().activeRow();
    return long(sp().leadingNumber(ColSeq, row));
}

EditOutcome TripLineEngine::editEnded(const CellEdit& e)
{
    GridStore& s = sp();
    const int col = e.col, row = e.row;
    const bool force = e.text.isEmpty() && e.enter && col == ColStop;
    if (!e.changed && !force)
        return EditOutcome::Kept;
    try {
        if (col == ColStop) {
            QString code;
            const QString name = m_findStop ? m_findStop(e.text, code) : QString();
            m_grid.focusGrid();
            if (code.isEmpty()) {
                s.setActiveCell(col, row);
                return EditOutcome::Refused;
            }
            s.setText(ColStop, row, code);
            s.setText(ColStopName, row, name.section(QChar(0), 0, 0));
            QString time;
            if (!TripVoucherData::GetCourseStopTime(m_header.routeKey().toLong(), code, time)) {
                MsgInfo(QStringLiteral("해당 코스노선에 존재하지 않는 정류장입니다."));
                s.setActiveCell(col, row);
                m_grid.focusGrid();
                return EditOutcome::Refused;
            }
            s.setText(ColTime, row, time);
            s.setActiveCell(ColPrice, row);
        } else if (col == ColTime && !e.text.isEmpty()) {
            QString t = e.text;
            const bool valid = VerifyTime(t);
            m_grid.focusGrid();
            if (!valid)
                return EditOutcome::Refused;
            s.setText(ColTime, row, t);
        }
    } catch (const std::exception& ex) {
        // A failed lookup stores nothing: the cell shows what it showed.
        ShowUnexpectedError(ex, QStringLiteral("spList_EditMode"), OwnerKind::Form, kForm);
        return EditOutcome::Refused;
    }

    const QString text = s.text(col, row);
    bool ok = false;
    if (m_grid.isEntryRow(row)) {
        long seq = -1;
        ok = InsertDetail(row, seq);
        if (ok) {
            s.setText(ColSeq, row, QString::number(seq));
            AddEmptyRow();
            s.setTopRow(s.topRow() + 1);
        } else {
            m_grid.focusGrid();
        }
    } else {
        ok = UpdateDetail(m_header.voucherNo(), GetRowSeq(row), col, text, row, e.oldText);
    }
    if (!ok)
        return EditOutcome::Refused;
    m_grid.showStored(row);
    return EditOutcome::Kept;
}

bool TripLineEngine::InsertDetail(int row, long& seq)
{
    seq = -1;
    try {
        long sno = m_header.voucherNo();
        if (sno == 0) {
            if (!m_header.isMasterReady()) {
                MsgInfo(QStringLiteral("코스노선, 차량번호, 기사코드중 입력되지 않은 자료가 있습니다."));
                return false;
            }
            TripVoucherData::Header h;
            h.csno = m_header.routeKey().toLong();
            h.totkm = TripVoucherData::RouteDistance(h.csno);
            h.writer = app().gUserCode;
            h.dealdate = m_header.dealDate();
            h.cacode = m_header.carKey();
            h.dvcode = m_header.driverKey();
            h.regdate = app().clock().today().toString(QStringLiteral("yyyy-MM-dd"));
            sno = TripVoucherData::InsertHeader(h);
            if (sno == 0) {
                MsgWarn(QStringLiteral("자료 저장중 Master에서 오류가 발생했습니다."));
                return false;
            }
            m_header.setVoucherNo(sno);
        }
        const long next = TripVoucherData::NextSeq(sno);
        const TripVoucherData::LineValues line = rowValues(row);
        if (!TripVoucherData::InsertLine(sno, next, line)) {
            MsgWarn(QStringLiteral("자료 저장중 Detail에서 오류가 발생했습니다."));
            return false;
        }
        // Sums that could not be increased are rebuilt from the lines.
        if (!TripVoucherData::AddToSums(sno, line))
            TripVoucherData::RecalcMasterSum(sno);
        seq = next;
        return true;
    } catch (const AppError& ex) {
        MsgErr(QStringLiteral("자료를 저장하는 중 오류가 발생했습니다."), ex);
        return false;
    }
}

bool TripLineEngine::UpdateDetail(long nBillNo, long nBillSEQ, int col, const QString& vNewValue,
                                  int row, const QString& /*sOldValue*/)
{
    if (nBillSEQ == -1) {
        MsgWarn(QStringLiteral("내역순번 정의 오류입니다."));
        return false;
    }
    try {
        TripVoucherData::LineValues line = rowValues(row);
        if (col == ColStop)
            line.stcode = vNewValue;
        else if (col == ColTime)
            line.stime = vNewValue;
        const long changed = TripVoucherData::UpdateLine(nBillNo, nBillSEQ, col, line);
        if (changed > 0 && (col == ColPrice || col == ColQnt || col == ColCash))
            TripVoucherData::RecalcMasterSum(nBillNo);
        // A write the database refused is not reported as saved.
        return changed > 0;
    } catch (const AppError& ex) {
        MsgErr(QStringLiteral("자료를 수정하는 중 오류가 발생했습니다."), ex);
        return false;
    }
}

void TripLineEngine::deleteActiveLine()
{
    GridStore& s = sp();
    const long sno = m_header.voucherNo();
    const long seq = GetRowSeq(GridAddr::Active);
    if (sno == 0 || seq == 0) {
        MsgInfo(QStringLiteral("삭제할 행을 먼저 선택하세요."));
        m_grid.focusGrid();
        return;
    }
    int answer = MsgNo;
    {
        EntryGrid::RowHighlight highlight(m_grid);
        answer = MsgYesNo(QStringLiteral("선택된 내역을 삭제하시겠습니까?"),
                          QStringLiteral("전표내역 삭제"), false);
    }
    if (answer != MsgYes) {
        m_grid.focusGrid();
        return;
    }
    if (TripVoucherData::DeleteLine(sno, seq) > 0) {
        TripVoucherData::RecalcMasterSum(sno);
        DeleteSpreadRow(s, s.activeRow(), true, true);
        // Exactly one entry row follows the saved lines.
        while (s.maxRows() > 0 && GetRowSeq(s.maxRows()) == 0)
            s.setMaxRows(s.maxRows() - 1);
        AddEmptyRow();
    } else {
        MsgWarn(QStringLiteral("삭제도중 오류가 발생했습니다."));
        m_grid.focusGrid();
    }
}

void TripLineEngine::clearLines()
{
    sp().setMaxRows(0);
    if (m_strip)
        m_strip->refresh();
}

void TripLineEngine::DispDetail(bool visible)
{
    GridStore& s = sp();
    clearLines();
    const long sno = m_header.voucherNo();
    if (sno == 0)
        return;
    s.setReDraw(false);
    Recordset rs;
    const long n = OpenRecordset(
        rs,
        QStringLiteral("SELECT d.*, ifnull(st.stname, '') AS stname "
                       "FROM sale_d AS d LEFT JOIN station AS st ON d.stcode = st.code"
                       " WHERE mno = ? ORDER BY seq"),
        SqlParams{qint64(sno)});
    if (n > 0) {
        s.setMaxRows(int(n));
        const int fStop = rs.fieldIndex(QStringLiteral("stcode"));
        const int fName = rs.fieldIndex(QStringLiteral("stname"));
        const int fTime = rs.fieldIndex(QStringLiteral("stime"));
        const int fPrice = rs.fieldIndex(QStringLiteral("price"));
        const int fQnt = rs.fieldIndex(QStringLiteral("qnt"));
        const int fCash = rs.fieldIndex(QStringLiteral("cash"));
        const int fSeq = rs.fieldIndex(QStringLiteral("seq"));
        for (int i = 0; i < int(n); ++i) {
            const int row = i + 1;
            s.setText(ColStop, row, NullToStr(rs.valueAt(i, fStop)));
            s.setText(ColStopName, row, NullToStr(rs.valueAt(i, fName)));
            s.setText(ColTime, row, NullToStr(rs.valueAt(i, fTime)));
            s.setText(ColPrice, row, NullToStr(rs.valueAt(i, fPrice)));
            s.setText(ColQnt, row, NullToStr(rs.valueAt(i, fQnt)));
            s.setText(ColCash, row, NullToStr(rs.valueAt(i, fCash)));
            s.setText(ColSeq, row, NullToStr(rs.valueAt(i, fSeq)));
        }
    } else if (n == 0 && visible) {
        ShowTransientNotice(QStringLiteral("검색된 결과가 없습니다."), 500);
    }
    CloseAdoObject(rs);
    AddEmptyRow();
    s.setReDraw(true);
    s.setActiveCell(ColStopName, s.maxRows());
    if (visible)
        m_grid.focusGrid();
}

void TripLineEngine::CheckFirstRow()
{
    if (sp().maxRows() == 0 && m_header.isMasterReady())
        AddEmptyRow();
}

void TripLineEngine::AddEmptyRow()
{
    sp().setMaxRows(sp().maxRows() + 1);
    SetTotalFormulas();
}

void TripLineEngine::SetTotalFormulas()
{
    GridStore& s = sp();
    if (s.maxRows() == 0)
        return;
    SetColSumFormula(s, ColQnt, ColSumQnt);
    SetColSumFormula(s, ColAmount, ColSumAmount);
    SetColSumFormula(s, ColCash, ColSumCash);
    SetColSumFormula(s, ColTotal, ColSumTotal);
    if (m_strip)
        m_strip->refresh();
}
