/*
 * A find dialog over a GridStore. SetFormInit must run before findNext can search, and done()
 * clears the grid pointer, so a closed dialog searches nothing. The word, the direction and the
 * exact-match setting are kept in a function-local static for the rest of the run: showEvent
 * restores them and done saves them, whether the dialog closes through Find or Close. findNext
 * searches from the active cell along rows or down columns, wraps round, and then moves the active
 * cell to the hit.
 */
#include "gridservices/dialogs/FrmFindInSpread.h"

#include "core/Messages.h"
#include "platform/Twips.h"
#include "platform/grid/GridStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
// What the last dialog of this run closed with.
struct Kept {
    QString word;
    int direction = 0;   // 0 along rows, 1 down columns
    bool exact = false;
};
Kept& kept()
{
    static Kept k;
    return k;
}
}

FrmFindInSpread::FrmFindInSpread(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFindInSpread"));
    setWindowTitle(QStringLiteral("찾기"));
    // Sizes and places are given in twips and converted to pixels.
    setFixedSize(twipsToPixelsX(4800), twipsToPixelsY(1635));

    Label1[0] = new QLabel(QStringLiteral("찾을 내용(&F):"), this);
    Label1[0]->setGeometry(twipsRect(180, 180, 1140, 195));
    txtFindWd = new QLineEdit(this);
    txtFindWd->setObjectName(QStringLiteral("txtFindWd"));
    txtFindWd->setGeometry(twipsRect(1395, 135, 3300, 330));
    // The buddy lets the &F mnemonic move focus to the text box.
    Label1[0]->setBuddy(txtFindWd);

    Label1[1] = new QLabel(QStringLiteral("검색 방향(&D):"), this);
    Label1[1]->setGeometry(twipsRect(180, 585, 1140, 195));
    cboFindDir = new QComboBox(this);
    cboFindDir->setObjectName(QStringLiteral("cboFindDir"));
    cboFindDir->setGeometry(twipsRect(1395, 540, 1770, 300));
    cboFindDir->addItems({QStringLiteral("행(가로방향)"), QStringLiteral("열(세로방향)")});
    Label1[1]->setBuddy(cboFindDir);

    chkSameAll = new QCheckBox(QStringLiteral("완전일치(&A)"), this);
    chkSameAll->setObjectName(QStringLiteral("chkSameAll"));
    chkSameAll->setGeometry(twipsRect(3330, 585, 1320, 240));

    cmdFind = new QPushButton(QStringLiteral("다음 찾기(&N)"), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setGeometry(twipsRect(2160, 1035, 1230, 420));
    // Enter in the text box runs Find. Close has autoDefault off, so taking focus does not make it
    // the Enter button.
    cmdFind->setDefault(true);

    cmdClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twipsRect(3465, 1035, 1230, 420));
    cmdClose->setAutoDefault(false);

    txtFindWd->installEventFilter(this);
    connect(cmdFind, &QPushButton::clicked, this, &FrmFindInSpread::findNext);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmFindInSpread::SetFormInit(GridStore& grid, int MinCol, int MaxCol)
{
    m_grid = &grid;
    // m_startCol lies one column before the first searched column, because row searches look after
    // the column they are given. MinCol -1 gives 0, so the search starts at column 1; MinCol 3
    // gives 2.
    m_startCol = (MinCol == -1 ? 1 : MinCol) - 1;
    m_lastCol = MaxCol == -1 ? grid.maxCols() : MaxCol;
}

void FrmFindInSpread::showEvent(QShowEvent* e)
{
    txtFindWd->setText(kept().word);
    cboFindDir->setCurrentIndex(kept().direction);
    chkSameAll->setChecked(kept().exact);
    QDialog::showEvent(e);
}

void FrmFindInSpread::done(int r)
{
    // qMax turns the index -1 of an empty combo box into 0.
    kept() = {txtFindWd->text(), qMax(0, cboFindDir->currentIndex()), chkSameAll->isChecked()};
    m_grid = nullptr;
    QDialog::done(r);
}

bool FrmFindInSpread::eventFilter(QObject* watched, QEvent* e)
{
    // The whole word is selected whenever the box gets the focus, after the
    // click that gave it has placed the caret.
    if (watched == txtFindWd && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtFindWd, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, e);
}

int FrmFindInSpread::searchRow(int row, int after, bool skipHidden) const
{
    const QString word = txtFindWd->text();
    const int flags = chkSameAll->isChecked() ? 0 : 2;
    for (;;) {
        const int hit = m_grid->searchRow(row, after, m_lastCol, word, flags);
        // A hit in a hidden column becomes the new starting point, so the search goes on to the
        // right until it finds a visible hit or nothing.
        if (hit < 0 || !skipHidden || !m_grid->colHidden(hit))
            return hit;
        after = hit;
    }
}

bool FrmFindInSpread::findNext()
{
    if (!m_grid)
        return false;
    const QString word = txtFindWd->text();
    if (word.isEmpty()) {
        MsgInfo(QStringLiteral("찾을 내용을 입력하세요."));
        txtFindWd->setFocus();
        return false;
    }
    GridStore& g = *m_grid;
    const int flags = chkSameAll->isChecked() ? 0 : 2;
    const int a = g.activeCol();
    const int r = g.activeRow();
    const int n = g.maxRows();
    const int first = m_startCol + 1;
    int foundCol = -1;
    int foundRow = -1;

    if (cboFindDir->currentIndex() == 1) {
        // Down the rest of the active column, then the visible columns to
        // its right, then those from the first one round to it.
        auto searchCol = [&](int col, int after) {
            const int hit = g.searchCol(col, after, n, word, flags);
            if (hit > 0) {
                foundCol = col;
                foundRow = hit;
            }
            return hit > 0;
        };
        // The active column is searched from below the active row even when it is hidden. The
        // search then covers the columns to its right up to m_lastCol, and then wraps from first
        // back to the active column. Example: active cell (3, 5) with last column 6 searches
        // column 3 below row 5, then columns 4 to 6, then columns 1 to 3 from the top.
        bool found = a >= 1 && searchCol(a, std::max(r, 0));
        for (int c = a + 1; c <= m_lastCol && !found; ++c)
            found = !g.colHidden(c) && searchCol(c, 0);
        for (int c = first; c <= a && !found; ++c)
            found = !g.colHidden(c) && searchCol(c, 0);
    } else {
        // The rest of the active row, then the rows below, then those from
        // the top round to it.
        if (r >= 1) {
            // The rest of the active row is searched after the active column, without skipping
            // hidden columns.
            const int hit = searchRow(r, a, false);
            if (hit > 0) {
                foundCol = hit;
                foundRow = r;
            }
        }
        for (int row = r + 1; row <= n && foundRow < 0; ++row)
            if (const int hit = searchRow(row, m_startCol, true); hit > 0) {
                foundCol = hit;
                foundRow = row;
            }
        // In the wrap, the active row is searched again from its start, so cells left of the
        // active one are reached last.
        for (int row = 1; row <= r && foundRow < 0; ++row)
            if (const int hit = searchRow(row, m_startCol, true); hit > 0) {
                foundCol = hit;
                foundRow = row;
            }
    }

    // A hit on the active cell itself means no other match exists, and it is reported as a
    // failure.
    if (foundRow < 0 || (foundCol == a && foundRow == r)) {
        MsgInfo(QStringLiteral("일치하는 데이터가 없습니다."), QStringLiteral("검색실패"));
        return false;
    }
    g.setActiveCell(foundCol, foundRow);
    // The found row is scrolled to the top of the view.
    g.setTopRow(foundRow);
    return true;
}
