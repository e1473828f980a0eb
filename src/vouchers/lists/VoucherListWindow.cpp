/*
 * Builds one voucher-list window over a VoucherListKind. The constructor lays out the controls,
 * sets the opening period from the kind, shapes the grid with SetupVoucherListGrid, wires row
 * choice and then loads the saved layout. Refresh_Sheet fills the grid through FillVoucherList for
 * the period typed in hmDate. chooseVoucher reads the voucher number from grid column 2 of the
 * active row and passes it to ShowVoucherInEntryForm for the kind's entry window. Printing and
 * Excel export both work on the same grid store, and resizeEvent stacks the top strip, the period
 * strip and the list panel from the top down.
 */
#include "vouchers/lists/VoucherListWindow.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/KeyPreview.h"
#include "core/notice/TransientNotice.h"
#include "controls/FocusForTyping.h"
#include "controls/HCTerm.h"
#include "gridservices/SpreadMenu.h"
#include "gridservices/LayoutFiles.h"
#include "gridservices/export/ExcelExport.h"
#include "gridservices/print/cFpPreview.h"
#include "platform/Clock.h"
#include "platform/Twips.h"
#include "platform/grid/GridView.h"
#include "platform/widgets/Panel3D.h"
#include "vouchers/lists/VoucherLists.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {
// The size, in twips, that PlaceChildForm gives the window.
constexpr int kWidthTwips = 8880;
constexpr int kHeightTwips = 8895;
// The height of each of the two button strips; resizeEvent stacks them 15 twips apart.
constexpr int kStripTwips = 480;
constexpr int kGridMargin = 45;   // the grid's offset inside its panel, in twips

// Every button of the window is made here at the same 1215 x 375 twips; callers only move it
// afterwards.
QPushButton* makeButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->resize(twipsToPixelsX(1215), twipsToPixelsY(375));
    return b;
}
}

// The kind is held by reference, so it must outlive the window. m_layout gets a callback that
// saves the window's layout through SaveFormIni.
VoucherListWindow::VoucherListWindow(const VoucherListKind& kind, QWidget* parent)
    : QWidget(parent), m_kind(kind),
      m_layout(this, [this] { SaveFormIni(this, QString()); })
{
    setObjectName(kind.formName);
    setWindowTitle(kind.caption);
    buildControls();
    PlaceChildForm(this, kWidthTwips, kHeightTwips);
    SetFormStyle(this, true, false);

    // Nothing has been chosen yet, so Result() is 0 until chooseVoucher finds a voucher number.
    m_result = 0;
    // A ThisMonth kind lets the period box set its own month. The other kind opens on yesterday to
    // today, built with addDays so that month and year ends roll over, both as yyyy-MM-dd texts.
    if (kind.period == VoucherListKind::Period::ThisMonth) {
        hmDate->ThisMonth();
    } else {
        const QDate today = app().clock().today();
        hmDate->setText1(today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
        hmDate->setText2(today.toString(QStringLiteral("yyyy-MM-dd")));
    }
    // The grid gets its columns here, but no query runs in the constructor; OpenVoucherList runs
    // one through DoReport.
    SetupVoucherListGrid(spList->store(), kind);
    wireGrid();

    // The saved layout is applied last, after the grid has its columns from the kind.
    LoadFormIni(this, false, QString());
}

// Creates the three panels and their children at fixed twip positions. The panels themselves and
// the top strip's two buttons are only given a place in resizeEvent.
void VoucherListWindow::buildControls()
{
    pnlTop = new Panel3D(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    btnSel = makeButton(QStringLiteral("선택 &S   "), "btnSel", pnlTop);
    btnClose = makeButton(QStringLiteral("닫기 &C   "), "btnClose", pnlTop);

    pnlBottom = new Panel3D(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    Label1 = new QLabel(QStringLiteral("전표일자:"), pnlBottom);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(90, 105, 840, 270));
    hmDate = new HCTerm(pnlBottom);
    hmDate->setObjectName(QStringLiteral("hmDate"));
    hmDate->setFont(QFont(QStringLiteral("굴림체"), 10));
    hmDate->setGeometry(twipsRect(930, 75, 3705, 330));
    btnFind = makeButton(QStringLiteral("조회 F5  "), "btnFind", pnlBottom);
    btnPrint = makeButton(QStringLiteral("인쇄 F7  "), "btnPrint", pnlBottom);
    btnExcel = makeButton(QStringLiteral("엑셀 F8  "), "btnExcel", pnlBottom);
    btnFind->move(twipsRect(4725, 53, 0, 0).topLeft());
    btnPrint->move(twipsRect(5985, 53, 0, 0).topLeft());
    btnExcel->move(twipsRect(7245, 53, 0, 0).topLeft());

    pnlList = new Panel3D(this);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    spList = new GridView(pnlList);
    spList->setObjectName(QStringLiteral("spList"));
    spList->move(twipsToPixelsX(kGridMargin), twipsToPixelsY(kGridMargin));

    connect(btnSel, &QPushButton::clicked, this, &VoucherListWindow::chooseVoucher);
    connect(btnClose, &QPushButton::clicked, this, [this] { UnloadForm(this); });
    connect(btnFind, &QPushButton::clicked, this, &VoucherListWindow::Refresh_Sheet);
    connect(btnPrint, &QPushButton::clicked, this, &VoucherListWindow::printList);
    connect(btnExcel, &QPushButton::clicked, this, &VoucherListWindow::exportList);

    // The window sees these function keys before its focused child does. F3 puts the cursor into
    // the period box, and F5, F7 and F8 do the same as the search, print and Excel buttons.
    SetKeyPreview(
        this,
        [this](KeyArgs& a) {
            // Any Shift combination is left to the focused control untouched.
            if (a.shift != 0)
                return;
            switch (a.keyCode) {
            case WinKey::F3: FocusForTyping(hmDate); break;
            case WinKey::F5: Refresh_Sheet(); break;
            case WinKey::F7: printList(); break;
            case WinKey::F8: exportList(); break;
            default: return;
            }
            // Zeroing keyCode marks the key as handled. The default branch returns before this
            // line, so other keys keep their code.
            a.keyCode = 0;
        },
        {Qt::Key_F3, Qt::Key_F5, Qt::Key_F7, Qt::Key_F8}, {Qt::Key_F3});
}

// A row choice in the grid, as ConnectRowChoice defines it, takes the voucher just like the select
// button. Whenever this window's MDI sub-window becomes active and the grid has rows, the grid
// gets the focus.
void VoucherListWindow::wireGrid()
{
    ConnectRowChoice(this, *spList, [this] { chooseVoucher(); });
    ConnectSpreadMenuAndWidths(this, *spList);
    // Without a main MDI area the activation hook is not connected.
    if (QMdiArea* area = MainMdiArea())
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            if (sub && sub->widget() == this && spList->store().maxRows() > 0)
                spList->setFocus();
        });
}

void VoucherListWindow::Refresh_Sheet()
{
    // The wait cursor is only touched when a QGuiApplication exists. The restore at the end checks
    // the same flag, so the override-cursor stack stays balanced.
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    GridStore& g = spList->store();
    const long n = FillVoucherList(g, m_kind, hmDate->text1(), hmDate->text2());
    // n is -1 after a data-layer error and 0 for an empty period, and both show the short notice.
    // It appears only while the window is visible, so a query run before the window is shown stays
    // silent.
    if (n <= 0 && isVisible())
        ShowTransientNotice(QStringLiteral("검색된 결과가 없습니다."), 500);
    // The active cell moves to column 1 of the last row; with no rows that is row 0.
    g.setActiveCell(1, g.maxRows());
    if (spList->isVisible())
        spList->setFocus();
    g.refresh();
    if (gui)
        QGuiApplication::restoreOverrideCursor();
}

void VoucherListWindow::chooseVoucher()
{
    const GridStore& g = spList->store();
    const int row = g.activeRow();
    // A row below 1 means no data row is selected.
    if (row < 1) {
        MsgInfo(QStringLiteral("리스트에서 자료를 선택하세요."));
        return;
    }
    // m_result is written before the check, so a failed choice leaves Result() at 0. An active row
    // past the last row counts as 0, as does a row whose column-2 number is 0. The number is
    // truncated to int.
    m_result = row <= g.maxRows() ? int(g.number(2, row)) : 0;
    if (m_result == 0) {
        MsgInfo(m_kind.noVoucherMessage);
        return;
    }
    ShowVoucherInEntryForm(m_kind.entryForm, m_result);
}

// Without a preview object nothing is printed. The period heading uses hmDate's current texts, not
// those of the last query.
void VoucherListWindow::printList()
{
    cFpPreview* preview = Preview();
    if (!preview)
        return;
    preview->SpreadPreview(spList->store(), m_kind.formName, m_kind.caption, app().gPrintHeadLeft,
                           VoucherListPeriodHeading(hmDate->text1(), hmDate->text2()), 1, 0.4,
                           0.3, 0.5, 0.5, true, 1, QString());
}

// Exports the same grid store to an Excel file with a sheet named Sheet1.
void VoucherListWindow::exportList()
{
    ExportToExcelFile(spList->store(), QStringLiteral("Sheet1"), true, false, false, true, true);
}

// Nothing is laid out while keepMinimum() returns false. For example, at 15 twips per pixel with a
// width of 600, the buttons are 81 wide and the gap is 3, so Close goes to x 516 and Select to x
// 432.
void VoucherListWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (!m_layout.keepMinimum())
        return;
    const int w = width();
    const int strip = twipsToPixelsY(kStripTwips);
    pnlTop->setGeometry(0, 0, w, strip);
    const int bw = btnClose->width();
    const int gap = twipsToPixelsX(45);
    btnClose->move(w - gap - bw, twipsToPixelsY(53));
    btnSel->move(w - 2 * gap - 2 * bw, twipsToPixelsY(53));
    pnlBottom->setGeometry(0, strip + twipsToPixelsY(15), w, strip);
    // bottom() is the panel's last pixel row, so the +1 starts the list on the first row below it,
    // plus the 15-twip gap.
    const int listTop = pnlBottom->geometry().bottom() + 1 + twipsToPixelsY(15);
    // qMax keeps the sizes from going negative when the window is shorter than the strips.
    pnlList->setGeometry(0, listTop, w, qMax(0, height() - listTop));
    const int mx = twipsToPixelsX(kGridMargin), my = twipsToPixelsY(kGridMargin);
    spList->setGeometry(mx, my, qMax(0, pnlList->width() - 2 * mx),
                        qMax(0, pnlList->height() - 2 * my));
}

void VoucherListWindow::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    if (spList->store().maxRows() > 0)
        spList->setFocus();
    else
        hmDate->setFocus();
}
