/*
 * Builds total and subtotal rows in grids. AddTotalRow appends a coloured, locked total row, and
 * SetTotalFormula, which must follow it, sums the rows above; InitTotalSpread sets up a separate
 * one-row sums strip matching a list's columns. InsertSubTotal walks a finished list collecting
 * each key group's sums, then inserts all subtotal rows in one call and fills them through
 * writeSubTotalRow. RunningSubTotal does the same while rows are added, keeping the previous key,
 * running sums and last closed group between calls. Subtotal rows carry kSubTotalTag in column 0,
 * which InsertSubTotal reads to leave them out of its sums.
 */
#include "gridservices/GridLook.h"
#include "gridservices/GridTotals.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "gridservices/LayoutFiles.h"
#include "gridservices/RunningSubTotal.h"

namespace {
// Every step, those of RunningSubTotal included, is reported under InsertSubTotal in modMain;
// after a failing step the next one still runs.
template <class F> void guarded(F&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, QStringLiteral("InsertSubTotal"), OwnerKind::Module,
                            QStringLiteral("modMain"));
    }
}

QString sumFormula(int col, int lastRow)
{
    // An R1C1 reference from row 1 to lastRow: column 3 and last row 9 give "SUM(R1C3:R9C3)".
    return QStringLiteral("SUM(R1C%1:R%2C%1)").arg(col).arg(lastRow);
}

void boldRow(GridStore& sp, int row)
{
    // The row header cell in column 0 stays unbold when shown.
    sp.setFontBold(-1, row, true);
    if (sp.settings().rowHeadersShow)
        sp.setFontBold(0, row, false);
}

// How InsertSubTotal writes each group's row.
struct SubTotalRowSpec {
    int keyCol, labelCol, copyCol1, copyCol2;
    bool writeKey;
    int copyFrom, copyTo;
    bool bold;
    // A reference: a spec must not outlive the string it was built from.
    const QString& label;
    int spacerRow;
};

void writeSubTotalRow(GridStore& sp, int at, double height, const SubTotalRowSpec& s,
                      const QString& key, const std::vector<int>& sumCols,
                      const std::vector<double>& sums)
{
    // The row is marked as reused and uncoloured; the subtotal colour comes further down. The key
    // and copied columns are written before the label, so a label column equal to the key column
    // shows the label.
    guarded([&] {
        sp.setRowHeight(at, height);
        MarkSubTotalRow(sp, at, s.bold, true, false);
    });
    guarded([&] {
        if (!s.writeKey)
            return;
        sp.setText(s.keyCol, at, key);
        // Columns copyFrom to copyTo take the text of the row just above.
        if (s.copyFrom != 0)
            for (int c = s.copyFrom; c <= s.copyTo; ++c)
                sp.setText(c, at, GetCellText(sp, c, at - 1));
    });
    guarded([&] { sp.setText(s.labelCol, at, s.label); });
    // With spacerRow 1 the row below, inserted along with this one, is made 1.5 times as tall and
    // spanned over all columns.
    if (s.spacerRow == 1) {
        guarded([&] {
            sp.setRowHeight(at + 1, height * 1.5);
            sp.addCellSpan(1, at + 1, sp.maxCols(), 1);
        });
    }
    guarded([&] { sp.setBlockBackColor({1, at, sp.maxCols(), at}, SubTotalRowColor()); });
    guarded([&] {
        // Sums go only to columns above 0; sumCols needs at least as many entries as sums.
        for (size_t k = 0; k < sums.size(); ++k)
            if (sumCols[k] > 0)
                sp.setValue(sumCols[k], at, sums[k]);
    });
    guarded([&] {
        for (int c : {s.copyCol1, s.copyCol2})
            if (c > 0)
                sp.setText(c, at, GetCellText(sp, c, at - 1));
    });
}

// A group with no more rows than this gets no subtotal row.
int maxInGroupWithoutSubTotal()
{
    // With spread style 1 any group of one row or more gets a subtotal; otherwise a single-row
    // group gets none.
    return app().gSpreadStyle == 1 ? 0 : 1;
}

bool takesSubTotal(const QString& key, int inGroup)
{
    // A key containing "[전기이월]" never gets a subtotal, however large its group.
    return inGroup > maxInGroupWithoutSubTotal() && !key.contains(QStringLiteral("[전기이월]"));
}
}

void AddTotalRow(GridStore& sp, int nLabelCol, bool bBold, const QString& vLabel)
{
    // The new row is the last one; it copies the height of the row above only when there is one.
    sp.setMaxRows(sp.maxRows() + 1);
    const int r = sp.maxRows();
    sp.setText(nLabelCol, r, vLabel);
    const GridBlock row{1, r, sp.maxCols(), r};
    sp.setBlockBackColor(row, TotalRowColor());
    sp.setBlockLock(row, true);
    if (r > 1)
        sp.setRowHeight(r, sp.rowHeight(r - 1));
    if (bBold)
        boldRow(sp, r);
}

void SetTotalFormula(GridStore& sp, int nCol)
{
    // The last row gets the sum of rows 1 to the one above it: with 10 rows, column 4 gets
    // "SUM(R1C4:R9C4)".
    sp.setFormula(nCol, sp.maxRows(), sumFormula(nCol, sp.maxRows() - 1));
}

void MarkSubTotalRow(GridStore& sp, int nRow, bool bBold, bool bReuseRow, bool bColor)
{
    // A new row comes from growing the grid by one and inserting at nRow; the height of the row
    // pushed down is read before the insert and given to the new row.
    if (!bReuseRow) {
        sp.setMaxRows(sp.maxRows() + 1);
        const double h = sp.rowHeight(nRow);
        sp.insertRows(nRow, 1);
        sp.setRowHeight(nRow, h);
    }
    // The tag lets InsertSubTotal leave this row out of its sums. SetRowLock paints it in the
    // locked colour, which bColor then covers with the subtotal colour.
    sp.setCellTag(0, nRow, kSubTotalTag);
    SetRowLock(sp, nRow, true, true);
    if (bBold)
        boldRow(sp, nRow);
    if (bColor)
        sp.setBlockBackColor({1, nRow, sp.maxCols(), nRow}, SubTotalRowColor());
}

void InsertSubTotal(GridStore& sp, int nKeyCol, const std::vector<int>& aSumCols, int nSumUBound,
                    int nLabelCol, int nCopyCol1, int nStartRow, bool bHasTotalRow, int nEndRow,
                    bool bTwoColKey, int nCopyCol2, bool bWriteKey, int nCopyFrom, bool bBold,
                    const QVariant& /*vReserved*/, int nCopyTo, const QString& vLabel,
                    int nSpacerRow)
{
    // The total row keeps the sums it shows, so that the rows inserted below
    // do not enter it.
    if (bHasTotalRow)
        guarded([&] { sp.setFormula(-1, sp.maxRows(), QString()); });
    // Fewer than 2 data rows, or 3 counting a total row, leave nothing to group; the total row's
    // formulas are already cleared by then.
    if (sp.dataRowCnt() < (bHasTotalRow ? 3 : 2))
        return;

    // A list shorter than its stated highest index is read as far as it goes.
    const int sumCount = std::max(0, std::min(nSumUBound + 1, int(aSumCols.size())));
    // sumCount is the smaller of nSumUBound + 1 and the list's size: bound 2 with five columns
    // sums three, bound 5 with three columns sums three, and a negative bound sums none.
    std::vector<double> sums(size_t(sumCount), 0.0);
    const int maxInGroupWithout = maxInGroupWithoutSubTotal();
    auto keyOf = [&](int row) {
        return bTwoColKey ? GetCellText(sp, nKeyCol - 1, row) + GetCellText(sp, nKeyCol, row)
                          : GetCellText(sp, nKeyCol, row);
    };

    // First the walk, which only reads: where each subtotal row goes (row
    // numbers as they are now), its key and its sums. Then every row goes in
    // at once, which keeps a long report's many groups quick.
    struct Group {
        int at;
        QString key;
        std::vector<double> sums;
    };
    // For keys A, A, B, B, B in rows 1 to 5, no total row and nStartRow 1, end is 6; A closes at
    // row 3 and B at 6, so found holds rows 3 and 6.
    std::vector<Group> found;
    int r = nStartRow;
    QString prev = keyOf(r);
    int groups = 0;
    int inGroup = 0;
    // Without a total row end moves one past the last row so that row is read; with one, the total
    // row is left out. A given nEndRow is moved the same way.
    int end = nEndRow == 0 ? sp.maxRows() : nEndRow;
    if (!bHasTotalRow)
        ++end;
    if (nCopyFrom != 0 && nCopyTo == 0)
        nCopyTo = nCopyFrom;

    // At end the walk either stops, when a total row covers a single group or the last group is
    // too small, or compares prev against prev plus a blank, which never equals it, to close the
    // last group like any other. Each group's row goes at r, the first row after the group.
    for (;;) {
        QString cur;
        if (r < end) {
            cur = keyOf(r);
        } else {
            if ((bHasTotalRow && groups == 0) || inGroup <= maxInGroupWithout)
                break;
            cur = prev + QLatin1Char(' ');   // closes the last group
        }
        if (cur != prev) {
            if (takesSubTotal(prev, inGroup))
                found.push_back({r, prev, sums});
            std::fill(sums.begin(), sums.end(), 0.0);
            ++groups;
            prev = cur;
            inGroup = 0;
        }
        if (r >= end)
            break;
        // Rows tagged as subtotals add nothing but still count toward the group's size.
        if (sp.cellTag(0, r) != kSubTotalTag)
            for (int i = 0; i < sumCount; ++i)
                sums[size_t(i)] += sp.leadingNumber(aSumCols[size_t(i)], r);
        ++inGroup;
        ++r;
    }
    if (found.empty())
        return;

    // A new row takes the height of the row it pushes down.
    const int perGroup = nSpacerRow == 1 ? 2 : 1;
    // Heights are read before anything is inserted: the row at g.at, or rowHeight(-1) when g.at
    // lies past the last row.
    std::vector<double> heights;
    std::vector<int> before;
    for (const Group& g : found) {
        heights.push_back(sp.rowHeight(g.at <= sp.maxRows() ? g.at : -1));
        for (int i = 0; i < perGroup; ++i)
            before.push_back(g.at);
    }
    // One call inserts every row before the row numbers the walk found; perGroup entries per group
    // make room for a spacer row too.
    guarded([&] { sp.insertRowsBefore(before); });

    const SubTotalRowSpec spec{nKeyCol, nLabelCol, nCopyCol1, nCopyCol2, bWriteKey, nCopyFrom,
                               nCopyTo, bBold, vLabel, nSpacerRow};
    for (size_t i = 0; i < found.size(); ++i) {
        const Group& g = found[i];
        // Each earlier group pushed this one down by perGroup rows: in the example, groups at 3
        // and 6 are written at rows 3 and 7.
        writeSubTotalRow(sp, g.at + int(i) * perGroup, heights[i], spec, g.key, aSumCols,
                         g.sums);
    }
}

RunningSubTotal::RunningSubTotal(GridStore& sp, const SubTotalLevel& level, bool hasTotalRow)
    : m_sp(sp), m_level(level), m_hasTotalRow(hasTotalRow),
      m_maxInGroupWithout(maxInGroupWithoutSubTotal()), m_sums(level.sumCols.size(), 0.0)
{
    // A copy range given only by its first column copies that one column.
    if (m_level.copyFrom != 0 && m_level.copyTo == 0)
        m_level.copyTo = m_level.copyFrom;
}

QString RunningSubTotal::keyOf(int row) const
{
    return m_level.twoColumnKey
               ? GetCellText(m_sp, m_level.keyCol - 1, row) + GetCellText(m_sp, m_level.keyCol, row)
               : GetCellText(m_sp, m_level.keyCol, row);
}

bool RunningSubTotal::startsGroup(int row)
{
    // The first call only records the key. Later a change of key closes the group; when that group
    // takes a subtotal its key and sums are kept for closeGroupAt and true is returned. Either way
    // the sums restart for the new key, so add(row) belongs after this call.
    QString cur = keyOf(row);
    if (!m_started) {
        m_started = true;
        m_prev = cur;
        return false;
    }
    if (cur == m_prev)
        return false;
    const bool closes = takesSubTotal(m_prev, m_inGroup);
    if (closes) {
        m_closedKey = m_prev;
        m_closedSums = m_sums;
    }
    std::fill(m_sums.begin(), m_sums.end(), 0.0);
    ++m_groups;
    m_prev = std::move(cur);
    m_inGroup = 0;
    return closes;
}

bool RunningSubTotal::closesOnChange() const
{
    // Whether the current group would get a subtotal if the next key differed; false before the
    // first row.
    return m_started && takesSubTotal(m_prev, m_inGroup);
}

void RunningSubTotal::closeGroupAt(int row)
{
    // Writes the last closed group into row with the height of row + 1.
    writeGroup(row, m_sp.rowHeight(row + 1));
}

void RunningSubTotal::add(int row)
{
    // Each sum column's leading number in row is added, and the group grows by one row.
    for (size_t i = 0; i < m_sums.size(); ++i)
        m_sums[i] += m_sp.leadingNumber(m_level.sumCols[i], row);
    ++m_inGroup;
}

void RunningSubTotal::add(const double* sums)
{
    // sums must hold one value per sum column, in the order of sumCols.
    for (size_t i = 0; i < m_sums.size(); ++i)
        m_sums[i] += sums[i];
    ++m_inGroup;
}

void RunningSubTotal::finish(int records)
{
    // Nothing is written for fewer than 2 records, a single group followed by a total row, a last
    // group too small, or an excluded key.
    if (records < 2 || (m_hasTotalRow && m_groups == 0) || m_inGroup <= m_maxInGroupWithout
        || !takesSubTotal(m_prev, m_inGroup))
        return;
    m_closedKey = m_prev;
    m_closedSums = m_sums;
    const int last = m_sp.maxRows();
    // A total row added afterwards takes the last row's height, and so did
    // the row this one would have pushed down.
    const double height = m_sp.rowHeight(m_hasTotalRow ? last : -1);
    // The row is appended after the current last row and written with the running key and sums.
    m_sp.setMaxRows(last + 1);
    writeGroup(last + 1, height);
}

void RunningSubTotal::writeGroup(int at, double height)
{
    // Rows from here always write the key, are bold, and have no copy columns and no spacer row.
    const SubTotalRowSpec spec{m_level.keyCol, m_level.labelCol, 0, 0, true, m_level.copyFrom,
                               m_level.copyTo, true, m_level.label, 0};
    writeSubTotalRow(m_sp, at, height, spec, m_closedKey, m_level.sumCols, m_closedSums);
}

void InitTotalSpread(GridStore& spTotal, const GridStore& spList, int nLabelCol)
{
    spTotal.setMaxCols(spList.maxCols());
    // Hidden columns stay hidden; only visible ones take the list's width.
    for (int c = 1; c <= spList.maxCols(); ++c) {
        if (spList.colHidden(c)) {
            spTotal.setColHidden(c, true);
        } else {
            spTotal.setColHidden(c, false);
            spTotal.setColWidth(c, spList.colWidth(c));
        }
    }
    CommonSpreadDesign(spTotal, true, false, true, true, true);
    // These follow CommonSpreadDesign, which sets operation mode 3 for a single-selection grid;
    // the strip ends at mode 0.
    spTotal.setOperationMode(0);
    spTotal.setSelectBlockOptions(0);
    // The strip is one row; a strip designed without one gets it here.
    if (spTotal.maxRows() < 1)
        spTotal.setMaxRows(1);
    spTotal.setText(nLabelCol, 1, QStringLiteral("[합 계]"));
    spTotal.setActiveCell(0, 0);
    spTotal.setBackColor(-1, spTotal.maxRows(), TotalRowColor());
    spTotal.setGrayAreaBackColor(TotalRowColor());
    // With row headers, the strip's header column takes the list's width and shows a blank static
    // cell.
    if (spList.settings().rowHeadersShow) {
        spTotal.setRowHeadersShow(true);
        spTotal.setColWidth(0, spList.colWidth(0));
        spTotal.setCellType(0, 1, CellType::Static);
        spTotal.setText(0, 1, QStringLiteral(" "));
    }
}

void SetColSumFormula(GridStore& sp, int nSrcCol, int nDstCol)
{
    // The whole destination column loses its formulas and text; then row 1 sums rows 1 to maxRows
    // of the source, so source 4 with 20 rows gives "SUM(R1C4:R20C4)".
    sp.setFormula(nDstCol, -1, QString());
    sp.setText(nDstCol, -1, QString());
    sp.setFormula(nDstCol, 1, sumFormula(nSrcCol, sp.maxRows()));
}
