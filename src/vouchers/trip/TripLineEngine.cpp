/*
 * Implements the trip voucher's side of the shared VoucherLineEngine. It shapes the line grid,
 * turns rows into TripVoucherData line values and back, and answers the engine's hooks for
 * reading, inserting, updating and deleting a voucher's header and lines. Header values come from
 * the TripVoucherHeader it was given, and the header last read from the store is kept in m_stored.
 * editEnded checks a typed stop or time before storeEdit writes it, and UpdateDetail writes the
 * one line field that the edited column maps to. Hidden sum columns carry column-sum formulas that
 * feed the sums strip.
 */
#include "vouchers/trip/TripLineEngine.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/db/DataAccess.h"
#include "core/text/TextHelpers.h"
#include "gridservices/GridLook.h"
#include "gridservices/GridTotals.h"
#include "gridservices/entrygrid/SumsStrip.h"
#include "platform/Clock.h"
#include "platform/grid/GridView.h"

#include <cmath>

namespace {
// The form name used as the owner in error reports.
const QString kForm = QStringLiteral("FSSale_save");

// Rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3.
qint64 whole(double v)
{
    return qint64(std::llround(v));
}

// Text that does not parse as a number counts as 0.
qint64 wholeNumber(const QString& text)
{
    double v = 0;
    return GridStore::parseNumber(text, v) ? whole(v) : 0;
}

// The line field each edited grid column writes: reordering the grid
// changes this table, never a statement.
struct ColumnField {
    int col;
    TripVoucherData::LineField field;
};
// UpdateDetail scans this table. A column that is not in it, such as the name, amount or total,
// writes nothing and counts as done.
constexpr ColumnField kColumnFields[] = {
    {TripCol::Stop, TripVoucherData::LineField::Stop},
    {TripCol::Time, TripVoucherData::LineField::Time},
    {TripCol::Price, TripVoucherData::LineField::Price},
    {TripCol::Qnt, TripVoucherData::LineField::Qnt},
    {TripCol::Cash, TripVoucherData::LineField::Cash},
};
}

TripLineEngine::TripLineEngine(EntryGrid& grid, TripVoucherHeader& header, QObject* parent)
    : VoucherLineEngine(grid, TripCol::Seq, TripCol::Stop, parent), m_header(header)
{
}

TripLineEngine::~TripLineEngine() = default;

// Headers go into row 0, one for each column from 1 to Count. The header array has thirteen names,
// so Count must not exceed thirteen.
void TripLineEngine::designGrid()
{
    GridStore& s = sp();
    s.setMaxCols(TripCol::Count);
    static const char* const headers[] = {"정류장코드", "정류장명", "시간", "단가", "매수", "금액",
                                          "현금", "합계금액", "seq", "gtot_매수", "gtot_금액",
                                          "gtot_현금", "gtot_합계"};
    for (int c = 1; c <= TripCol::Count; ++c)
        s.setText(c, 0, QString::fromUtf8(headers[c - 1]));
    // Widths are given for columns 1 to 9 only; the -1 entry, the ticket column, keeps its default
    // width.
    const double widths[] = {9.08, 9.83, 7.87, 10, -1, 13, 13, 13, 10};
    for (int c = 1; c <= 9; ++c)
        if (widths[c - 1] > 0)
            s.setColWidth(c, widths[c - 1]);
    s.setColWidth(0, 3.25);
    CommonSpreadDesign(s, false, true, false, true, true);
    // A typed stop is limited to 60 characters.
    s.setTypeMaxEditLen(TripCol::Stop, -1, 60);
    s.setTypeHAlign(TripCol::Time, -1, HAlign::Center);
    const int price = app().gPriceDecPlaces, amount = app().gAmountDecPlaces;
    SetNumberCell(s, TripCol::Price, price, true, -1, true);
    for (int c : {TripCol::Amount, TripCol::Cash, TripCol::Total, TripCol::SumAmount, TripCol::SumCash, TripCol::SumTotal})
        SetNumberCell(s, c, amount, true, -1, true);
    SetNumberCell(s, TripCol::SumQnt, 0, true, -1, true);
    // Tickets: whole numbers from -99 to 99, right-aligned.
    s.setCellType(TripCol::Qnt, -1, CellType::Number);
    NumberFormat qnt;
    qnt.decPlaces = 0;
    qnt.min = -99;
    qnt.max = 99;
    s.setNumberFormat(TripCol::Qnt, -1, qnt);
    s.setTypeHAlign(TripCol::Qnt, -1, HAlign::Right);
    // Amount is price times tickets and Total is amount plus cash, using R1C1 formulas on the same
    // row. For example, a price of 1200 and 3 tickets give 3600, and 500 cash makes the total
    // 4100.
    s.setFormula(TripCol::Amount, -1, QStringLiteral("RC4*RC5"));
    s.setFormula(TripCol::Total, -1, QStringLiteral("RC6+RC7"));
    // Columns that are computed or looked up cannot be typed in.
    grid().lockColumns({TripCol::Total, TripCol::Amount, TripCol::StopName});
    grid().takeTimesIn(TripCol::Time);
    // The seq column and every sum column after it stay hidden.
    for (int c = TripCol::Seq; c <= TripCol::SumTotal; ++c)
        s.setColHidden(c, true);
}

// The strip's columns 5 to 8 show the ticket, amount, cash and total sums. SumsStrip copies each
// hidden sum column into its strip column, for example SumQnt into 5.
void TripLineEngine::setSumsStrip(GridStore& strip)
{
    InitTotalSpread(strip, sp(), 1);
    SetNumberCell(strip, 5, 0, true, -1, true);
    for (int c : {6, 7, 8})
        SetNumberCell(strip, c, app().gAmountDecPlaces, true, -1, true);
    m_strip = std::make_unique<SumsStrip>(
        sp(), strip,
        std::vector<std::pair<int, int>>{{TripCol::SumQnt, 5}, {TripCol::SumAmount, 6}, {TripCol::SumCash, 7},
                                         {TripCol::SumTotal, 8}});
}

// After the store is set up, followView ties the strip to the list's view.
void TripLineEngine::setSumsStrip(GridView& strip)
{
    setSumsStrip(strip.store());
    m_strip->followView(grid().view(), strip);
}

// recalc runs first so that the formula columns Amount and Total hold current values before they
// are read. Every number is rounded to a whole number.
TripVoucherData::LineValues TripLineEngine::rowValues(int row) const
{
    GridStore& s = sp();
    s.recalc();
    TripVoucherData::LineValues l;
    l.stcode = s.text(TripCol::Stop, row);
    l.stime = s.text(TripCol::Time, row);
    l.price = whole(s.number(TripCol::Price, row));
    l.qnt = whole(s.number(TripCol::Qnt, row));
    l.subtot = whole(s.number(TripCol::Amount, row));
    l.cash = whole(s.number(TripCol::Cash, row));
    l.total = whole(s.number(TripCol::Total, row));
    return l;
}

EditOutcome TripLineEngine::editEnded(const CellEdit& e)
{
    GridStore& s = sp();
    const int col = e.col, row = e.row;
    // Enter on an empty stop cell is handled even when nothing changed, so the lookup runs with an
    // empty word.
    const bool force = e.text.isEmpty() && e.enter && col == TripCol::Stop;
    if (!e.changed && !force)
        return EditOutcome::Kept;
    // A line begins with its stop: nothing else of the entry row is taken
    // before it.
    if (col != TripCol::Stop && grid().isEntryRow(row) && s.text(TripCol::Stop, row).isEmpty()) {
        grid().putRowBack();
        MsgInfo(QStringLiteral("정류장코드를 먼저 입력하세요."));
        s.setActiveCell(TripCol::Stop, row);
        grid().focusGrid();
        return EditOutcome::Refused;
    }
    try {
        if (col == TripCol::Stop) {
            QString code;
            // Without a stop lookup the code stays empty, and the edit is refused.
            const QString name = m_findStop ? m_findStop(e.text, code) : QString();
            grid().focusGrid();
            if (code.isEmpty()) {
                s.setActiveCell(col, row);
                return EditOutcome::Refused;
            }
            // The stop is checked against the route as stored (another
            // computer may have changed it), which the boxes then show.
            if (!showHeaderForLine())
                return EditOutcome::Refused;
            // A stored voucher takes its route from m_stored, and an unsaved one from the route
            // box.
            const long route = isStored() ? m_stored.csno : m_header.routeKey().toLong();
            s.setText(TripCol::Stop, row, code);
            // The lookup's name may carry more after a NUL character; only the part before the
            // first NUL is shown.
            s.setText(TripCol::StopName, row, name.section(QChar(0), 0, 0));
            QString time;
            // A stop that is not on the route puts the row back and is refused.
            if (!TripVoucherData::GetCourseStopTime(route, code, time)) {
                grid().putRowBack();
                MsgInfo(QStringLiteral("해당 코스노선에 존재하지 않는 정류장입니다."));
                s.setActiveCell(col, row);
                grid().focusGrid();
                return EditOutcome::Refused;
            }
            s.setText(TripCol::Time, row, time);
        } else if (col == TripCol::Time && !e.text.isEmpty()) {
            QString t = e.text;
            // checkTypedTime may rewrite t, and the cell gets the rewritten time. An emptied time
            // cell skips the check and goes straight to storeEdit.
            const bool valid = checkTypedTime(t);
            grid().focusGrid();
            if (!valid)
                return EditOutcome::Refused;
            s.setText(TripCol::Time, row, t);
        }
    } catch (const std::exception& ex) {
        // A failed lookup stores nothing: the cell shows what it showed.
        grid().putRowBack();
        ShowUnexpectedError(ex, QStringLiteral("spList_EditMode"), OwnerKind::Form, kForm);
        return EditOutcome::Refused;
    }

    // storeEdit writes the cell's text as the lookup or the time check left it.
    return storeEdit(e, s.text(col, row));
}

void TripLineEngine::afterStored(int col, int row)
{
    // A stop takes the clerk on to the line's fare, only once the line is
    // stored: a cell put in edit earlier would take the row's refusal as
    // its own.
    if (col == TripCol::Stop)
        sp().setActiveCell(TripCol::Price, row);
}

void TripLineEngine::clearHeader()
{
    m_header.clearHeader();
}

// m_stored is replaced only after a successful read.
bool TripLineEngine::readHeader(long sno)
{
    TripVoucherData::Header h;
    if (!TripVoucherData::ReadHeader(sno, h))
        return false;
    m_stored = h;
    return true;
}

void TripLineEngine::showKeptHeader()
{
    m_header.showHeader(m_stored);
}

LineWrite TripLineEngine::writeDate(long sno, const QString& date)
{
    return TripVoucherData::UpdateMaster(sno, TripVoucherData::HeaderField::DealDate, date);
}

long TripLineEngine::deleteStoredVoucher(long sno)
{
    return TripVoucherData::DeleteVoucher(sno);
}

// writeHeader runs the lambda, so the voucher number is read at the moment of writing.
bool TripLineEngine::UpdateMaster(TripVoucherData::HeaderField field, const QVariant& value)
{
    return writeHeader([&] { return TripVoucherData::UpdateMaster(voucherNo(), field, value); });
}

bool TripLineEngine::CanInsertMaster()
{
    if (m_header.isMasterReady())
        return true;
    MsgInfo(QStringLiteral("코스노선, 차량번호, 기사코드중 입력되지 않은 자료가 있습니다."));
    return false;
}

// The distance is looked up from the route number. The writer is the current user, and regdate is
// today as yyyy-MM-dd.
long TripLineEngine::InsertMaster()
{
    TripVoucherData::Header h;
    h.csno = m_header.routeKey().toLong();
    h.totkm = TripVoucherData::RouteDistance(h.csno);
    h.writer = app().gUserCode;
    h.dealdate = m_header.dealDate();
    h.cacode = m_header.carKey();
    h.dvcode = m_header.driverKey();
    h.regdate = app().clock().today().toString(QStringLiteral("yyyy-MM-dd"));
    return TripVoucherData::InsertHeader(h);
}

LineWrite TripLineEngine::InsertLine(long sno, int row, long& seq)
{
    return TripVoucherData::InsertLine(sno, rowValues(row), seq);
}

bool TripLineEngine::UpdateDetail(long nBillNo, long nBillSEQ, int col, const QString& vNewValue,
                                  int row, const QString& /*sOldValue*/)
{
    // A sequence of -1 marks a line that has no stored sequence number.
    if (nBillSEQ == -1) {
        MsgWarn(QStringLiteral("내역순번 정의 오류입니다."));
        return false;
    }
    const ColumnField* write = nullptr;
    for (const ColumnField& w : kColumnFields)
        if (w.col == col)
            write = &w;
    if (!write)
        return true;
    // The typed value is the one written; a stop goes with the time its
    // lookup put beside it.
    TripVoucherData::LineValues line;
    using F = TripVoucherData::LineField;
    // Only the field named by write->field is filled in line; the others keep LineValues'
    // defaults. For example, editing tickets to "3" sends qnt 3 with the field Qnt.
    switch (write->field) {
    case F::Stop:
        line.stcode = vNewValue;
        line.stime = sp().text(TripCol::Time, row);
        break;
    case F::Time:
        line.stime = vNewValue;
        break;
    case F::Price:
        line.price = wholeNumber(vNewValue);
        break;
    case F::Qnt:
        line.qnt = wholeNumber(vNewValue);
        break;
    case F::Cash:
        line.cash = wholeNumber(vNewValue);
        break;
    }
    try {
        // An AppError goes to failedUpdate; any other exception passes on to the caller.
        return finishUpdate(TripVoucherData::UpdateLine(nBillNo, nBillSEQ, write->field, line));
    } catch (const AppError& ex) {
        return failedUpdate(ex);
    }
}

LineWrite TripLineEngine::deleteStoredLine(long sno, long seq)
{
    return TripVoucherData::DeleteLine(sno, seq);
}

// The lines are kept in m_lines so that showLine can index them.
int TripLineEngine::readStoredLines(long sno)
{
    m_lines = TripVoucherData::ReadLines(sno);
    return int(m_lines.size());
}

// Amount and Total are not set here; their formulas compute them from the shown cells.
void TripLineEngine::showLine(int row, int i)
{
    const TripVoucherData::LineValues& l = m_lines[size_t(i)];
    showCell(TripCol::Stop, row, l.stcode);
    showCell(TripCol::StopName, row, l.stname);
    showCell(TripCol::Time, row, l.stime);
    showCell(TripCol::Price, row, QString::number(l.price));
    showCell(TripCol::Qnt, row, QString::number(l.qnt));
    showCell(TripCol::Cash, row, QString::number(l.cash));
    showCell(TripCol::Seq, row, QString::number(l.seq));
}

bool TripLineEngine::wantsEntryRow() const
{
    return m_header.isMasterReady();
}

void TripLineEngine::linesChanged()
{
    // The sum formulas span the rows: set again only when the rows changed.
    GridStore& s = sp();
    // For example, growing from 3 to 4 rows resets the formulas once and stores 4. A first row
    // that has lost its sum formula also triggers the reset.
    if (s.maxRows() != m_sumRows || (s.maxRows() > 0 && !s.hasFormula(TripCol::SumQnt, 1))) {
        SetTotalFormulas();
        m_sumRows = s.maxRows();
    }
    sp().recalc();
    if (m_strip)
        m_strip->refresh();
}

void TripLineEngine::deleteActiveLine()
{
    if (ConfirmLineDelete())
        DeleteLine();
}

void TripLineEngine::DispDetail(bool visible)
{
    showStoredVoucherLines(visible);
}

void TripLineEngine::CheckFirstRow()
{
    // Only an empty grid under a complete header gets its first row, which becomes the entry row.
    if (sp().maxRows() == 0 && m_header.isMasterReady()) {
        AddEmptyRow();
        activateEntryRow();
    }
}

void TripLineEngine::SetTotalFormulas()
{
    GridStore& s = sp();
    // With no rows there is nothing to sum, and no formula is set.
    if (s.maxRows() == 0)
        return;
    SetColSumFormula(s, TripCol::Qnt, TripCol::SumQnt);
    SetColSumFormula(s, TripCol::Amount, TripCol::SumAmount);
    SetColSumFormula(s, TripCol::Cash, TripCol::SumCash);
    SetColSumFormula(s, TripCol::Total, TripCol::SumTotal);
}
