/*
 * The remark picker of the expense grid: a search box over a one-column list filled by
 * FindExpenseRemarks. FindRecords sets the box's text and fills the list before the dialog is
 * shown, and PickExpenseRemark then shows it modally only when the list is not empty. Enter in the
 * box searches again; the select button or a chosen row stores the active row's text in m_result
 * and accepts, and Result reads it after exec returns. Escape is swallowed, so only the close
 * button or the close box closes without choosing.
 */
#include "vouchers/expense/FSExp_BigoSel.h"

#include "controls/SelectOnFocus.h"
#include "core/Messages.h"
#include "core/forms/FormHelpers.h"
#include "core/notice/TransientNotice.h"
#include "gridservices/GridLook.h"
#include "gridservices/SpreadMenu.h"
#include "platform/KeyArgs.h"
#include "platform/Twips.h"
#include "platform/grid/GridView.h"
#include "platform/widgets/Panel3D.h"
#include "vouchers/expense/ExpenseRemarks.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

FSExp_BigoSel::FSExp_BigoSel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FSExp_BigoSel"));
    setWindowTitle(QStringLiteral("여비지출 적요검색"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // Sizes are in twips, converted to pixels; the fixed size keeps the layout below, also in
    // twips, in place.
    setFixedSize(twipsToPixelsX(5925), twipsToPixelsY(7620));

    pnlTop = new Panel3D(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setGeometry(twipsRect(0, 0, 5910, 480));
    lblFind = new QLabel(QStringLiteral("검색(F3):"), pnlTop);
    lblFind->move(twipsRect(90, 135, 0, 0).topLeft());
    txtinput = new QLineEdit(pnlTop);
    txtinput->setObjectName(QStringLiteral("txtinput"));
    txtinput->setGeometry(twipsRect(915, 75, 1545, 315));
    txtinput->setFont(QFont(QStringLiteral("굴림"), 10));
    btnSel = new QPushButton(QStringLiteral("선택 &S   "), pnlTop);
    btnSel->setObjectName(QStringLiteral("btnSel"));
    btnSel->setGeometry(twipsRect(3555, 53, 1125, 375));
    btnClose = new QPushButton(QStringLiteral("닫기 &C   "), pnlTop);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(twipsRect(4725, 53, 1125, 375));
    pnlList = new Panel3D(this);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    pnlList->setGeometry(twipsRect(0, 495, 5910, 7125));
    spList = new GridView(pnlList);
    spList->setObjectName(QStringLiteral("spList"));
    spList->setGeometry(twipsRect(45, 45, 5805, 7020));

    // One visible column: its header in row 0, remarks from row 1.
    GridStore& g = spList->store();
    g.setMaxCols(1);
    g.setText(1, 0, QStringLiteral("적요"));
    g.setColWidth(1, 45.6);
    g.setColWidth(0, 3.0);
    CommonSpreadDesign(g, true, true, true, true, true);

    SetFormStyle(this, true, false);

    // Enter belongs to the search box and the list, never to a button.
    for (QPushButton* b : {btnSel, btnClose})
        b->setAutoDefault(false);
    // The filter catches Return, Up and Down in the search box before the line edit sees them.
    txtinput->installEventFilter(this);
    SelectOnFocus(txtinput);
    connect(btnSel, &QPushButton::clicked, this, &FSExp_BigoSel::choose);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // ConnectRowChoice calls choose when a row of the list is chosen.
    ConnectRowChoice(this, *spList, [this] { choose(); });
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, txtinput, [this] { txtinput->setFocus(); });
}

void FSExp_BigoSel::Refresh_Sheet()
{
    // The wait cursor is set only when the application object is a QGuiApplication, since the
    // override cursor needs one.
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    GridStore& g = spList->store();
    g.setReDraw(false);
    // Emptying the list first keeps no rows of an earlier search.
    g.setMaxRows(0);
    const QStringList remarks = FindExpenseRemarks(txtinput->text());
    g.setMaxRows(int(remarks.size()));
    for (int r = 0; r < remarks.size(); ++r)
        g.setText(1, r + 1, remarks[r]);
    if (!remarks.isEmpty())
        g.setActiveCell(1, 1);
    else if (isVisible())
        ShowTransientNotice(QStringLiteral("검색된 결과가 없습니다."), 500);
    g.setReDraw(true);
    if (gui)
        QGuiApplication::restoreOverrideCursor();
}

int FSExp_BigoSel::FindRecords(const QString& sFWord)
{
    txtinput->setText(sFWord);
    Refresh_Sheet();
    const int n = spList->store().maxRows();
    // With exactly one match m_result is set before any choice, so closing the dialog without
    // choosing still returns that remark.
    if (n == 1)
        m_result = spList->store().text(1, 1);
    else if (n > 1)
        spList->setFocusPolicy(Qt::ClickFocus);
    return n;
}

void FSExp_BigoSel::choose()
{
    const GridStore& g = spList->store();
    const int row = g.activeRow();
    // Rows run from 1 to maxRows; an active row outside that (no rows at all, or the header) asks
    // for a choice and keeps the dialog open.
    if (row < 1 || row > g.maxRows()) {
        MsgInfo(QStringLiteral("리스트에서 자료를 선택하세요."));
        return;
    }
    m_result = g.text(1, row);
    accept();
}

void FSExp_BigoSel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // With results the list gets the focus at its first row, ready for Enter or a click; otherwise
    // the clerk types in the search box.
    if (spList->store().maxRows() > 0) {
        spList->store().setActiveCell(1, 1);
        spList->setFocus();
    } else {
        txtinput->setFocus();
    }
}

void FSExp_BigoSel::keyPressEvent(QKeyEvent* e)
{
    // Esc does nothing here; the close button and the close box close.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool FSExp_BigoSel::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtinput) {
        if (e->type() == QEvent::KeyPress) {
            // winKeyCode gives the key as a WinKey code, which the comparisons below use.
            const int key = winKeyCode(static_cast<QKeyEvent*>(e));
            if (key == WinKey::Return) {
                // Return searches for the box's current text; the list takes the focus only when
                // it has rows, otherwise a message says nothing was found and the box keeps the
                // focus.
                Refresh_Sheet();
                if (spList->store().maxRows() == 0)
                    MsgInfo(QStringLiteral("검색된 자료가 없습니다."));
                else
                    spList->setFocus();
                return true;
            }
            if (key == WinKey::Down || key == WinKey::Up) {
                // Up and Down are handed to EnterKeyToTab and never reach the line edit.
                EnterKeyToTab(key);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

QString PickExpenseRemark(const QString& word)
{
    FSExp_BigoSel picker(QApplication::activeWindow());
    // No match: the dialog is never shown and the typed text stays in the cell.
    if (picker.FindRecords(word) == 0)
        return QString();
    // The picker is placed near the main toolbar before it runs.
    MoveFormNearControl(&picker, MainToolbar(), 2, 3, 0, 0);
    picker.exec();
    // After exec this is what choose stored, or the single match set by FindRecords, or empty.
    return picker.Result();
}
