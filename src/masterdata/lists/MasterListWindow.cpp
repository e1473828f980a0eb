/*
 * Builds and drives the list window shared by every master-data kind. The constructor creates the
 * controls, lays out the grid through the query object and fills the search boxes, and the first
 * display then loads the rows. Buttons and keys lead to Query, Add, Edit, DeleteFlow, Print and
 * Export. Add and Edit open the kind's edit dialog modally; its saves come back through
 * SyncUpdateAny, which writes the record into the grid without running the list query again. The
 * window and its query read the same MasterListKind table for everything that differs between
 * kinds.
 */
#include "masterdata/lists/MasterListWindow.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/KeyPreview.h"
#include "core/notice/TransientNotice.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "gridservices/GridLook.h"
#include "gridservices/SpreadMenu.h"
#include "gridservices/LayoutFiles.h"
#include "gridservices/export/ExcelExport.h"
#include "gridservices/print/cFpPreview.h"
#include "gridservices/search/FindOpCombo.h"
#include "masterdata/editors/MasterRecordDialog.h"
#include "platform/Twips.h"
#include "platform/grid/GridView.h"
#include "platform/widgets/Panel3D.h"
#include "platform/widgets/PictureButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {
// Designed size, in twips.
constexpr int LoadWidth = 10350, LoadHeight = 9075;
constexpr int ButtonWidth = 1125, ButtonHeight = 375;
constexpr int GridInset = 45;

// Sets the wait cursor for one scope only when asked to, and restores it in the destructor, so an
// early return or an exception still restores it.
class WaitCursor {
public:
    explicit WaitCursor(bool on) : m_on(on)
    {
        if (m_on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
    }

private:
    bool m_on;
};

// Buttons sit 52 twips from the panel top; their left positions step by 1170 twips (6705, 7875,
// 9045), which is one 1125-twip button plus a 45-twip gap.
PictureButton* button(QWidget* parent, const QString& caption, int left)
{
    auto* b = new PictureButton(caption, parent);
    b->setGeometry(twipsRect(left, 52, ButtonWidth, ButtonHeight));
    return b;
}
}

MasterListWindow::MasterListWindow(const MasterListKind& kind,
                                   std::unique_ptr<MasterListQuery> query, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_query(std::move(query)),
      m_layout(this, [this] { SaveFormIni(this, QString()); })
{
    setObjectName(kind.formName);
    setWindowTitle(kind.caption);
    buildControls();

    // Load, up to showing the window.
    PlaceChildForm(this, LoadWidth, LoadHeight);
    SetFormStyle(this, true, false);
    CommonSpreadDesign(*spList, true, true, kind.columnSort, true, true);
    // The kind's columns are set after the common grid look so that they apply over it.
    m_query->designGrid(*spList);
    LoadFormIni(this, false, QString());
    InitFindKey();
    FillFindOpCombo(cmbFindOP, 0);
    // The count is shown before the window appears; the rows themselves load in afterFirstShow.
    ShowRecCount();
}

MasterListWindow::~MasterListWindow() = default;

void MasterListWindow::buildControls()
{
    pnlTop = new Panel3D(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    lblRC = new QLabel(QStringLiteral("자료수:"), pnlTop);
    lblRC->setGeometry(twipsRect(90, 120, 660, 255));
    lblRecCount = new QLabel(QStringLiteral("0"), pnlTop);
    lblRecCount->setObjectName(QStringLiteral("lblRecCount"));
    lblRecCount->setGeometry(twipsRect(765, 120, 1500, 255));
    chkShowHidden = new QCheckBox(QStringLiteral("종결자료 보기"), pnlTop);
    chkShowHidden->setGeometry(twipsRect(2835, 105, 1455, 285));
    btnPrint = button(pnlTop, QStringLiteral("인쇄 F7  "), 6705);
    btnExcel = button(pnlTop, QStringLiteral("엑셀 F8  "), 7875);
    btnClose = button(pnlTop, QStringLiteral("닫기 &C   "), 9045);

    pnlBottom = new Panel3D(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    Label1 = new QLabel(QStringLiteral("검색(F3):"), pnlBottom);
    Label1->setGeometry(twipsRect(90, 120, 840, 255));
    cmbFindKey = new HCCombo(pnlBottom);
    cmbFindKey->setObjectName(QStringLiteral("cmbFindKey"));
    cmbFindKey->setToolTip(QStringLiteral("검색구분(Shift+F3)"));
    cmbFindKey->setGeometry(twipsRect(945, 75, 1095, 330));
    cmbFindOP = new HCCombo(pnlBottom);
    cmbFindOP->setObjectName(QStringLiteral("cmbFindOP"));
    cmbFindOP->setToolTip(QStringLiteral("검색연산(Ctrl+F3)"));
    cmbFindOP->setGeometry(twipsRect(2070, 75, 690, 330));
    htName = new HCText(pnlBottom);
    htName->setObjectName(QStringLiteral("htName"));
    htName->setToolTip(QStringLiteral("검색어(F3)"));
    htName->setIMEMode(HCText::ImeHangul);
    htName->setAutoTab(false);
    htName->setGeometry(twipsRect(2790, 75, 2400, 330));
    btnQuery = button(pnlBottom, QStringLiteral("조회 F5  "), 5535);
    btnAdd = button(pnlBottom, QStringLiteral("추가 F2  "), 6705);
    btnEdit = button(pnlBottom, QStringLiteral("수정 &E   "), 7875);
    btnDel = button(pnlBottom, QStringLiteral("삭제 F4  "), 9045);
    btnDel->setForeColor(QColor(255, 0, 0));

    pnlList = new Panel3D(this);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    spList = new GridView(pnlList);
    spList->setObjectName(QStringLiteral("spList"));

    connect(btnClose, &QPushButton::clicked, this, [this] { UnloadForm(this); });
    connect(btnPrint, &QPushButton::clicked, this, &MasterListWindow::Print);
    connect(btnExcel, &QPushButton::clicked, this, &MasterListWindow::Export);
    connect(btnQuery, &QPushButton::clicked, this, &MasterListWindow::Query);
    connect(btnAdd, &QPushButton::clicked, this, &MasterListWindow::Add);
    connect(btnEdit, &QPushButton::clicked, this, &MasterListWindow::Edit);
    connect(btnDel, &QPushButton::clicked, this, &MasterListWindow::DeleteFlow);
    connect(chkShowHidden, &QCheckBox::clicked, this, &MasterListWindow::ShowClosed);
    // Enter (13) in the search word box runs the query.
    connect(htName, &HCText::KeyPress, this, [this](KeyPressArgs& a) {
        if (a.keyAscii == 13)
            Query();
    });
    connect(spList, &GridView::dblClick, this, [this](int, int row) {
        // Row 0 is the caption row, so a double click there opens no dialog.
        if (row > 0)
            Edit();
    });
    connect(spList, &GridView::keyPress, this, [this](KeyPressArgs& a) {
        if (a.keyAscii == 13)
            Edit();
    });
    connect(spList, &GridView::mouseDown, this, [this](int button, int, int, int) {
        // Button 2 is the right mouse button, which opens the grid's menu.
        if (button == 2)
            ShowSpreadMenu(this, *spList, false, QString(), false, true);
    });
    // The saved width is written for each column from col1 to col2.
    connect(spList, &GridView::colWidthChange, this, [this](int col1, int col2) {
        for (int c = col1; c <= col2; ++c)
            SaveSpreadColWidth(this, *spList, c, QString());
    });
    // Alt+E is the edit button's, also where the main window's menu has an
    // entry with the same letter.
    SetKeyPreview(this, [this](KeyArgs& a) { keyDown(a); },
                  {int(Qt::AltModifier) | Qt::Key_E});
    layoutPanels();
}

void MasterListWindow::layoutPanels()
{
    const int w = width();
    // The top panel is 480 twips high; the bottom panel starts at 495, and the list at 990 (495 +
    // 480 + 15), so each panel is followed by a 15-twip gap.
    pnlTop->setGeometry(0, 0, w, twipsToPixelsY(480));
    pnlBottom->setGeometry(0, twipsToPixelsY(495), w, twipsToPixelsY(480));
    const int top = twipsToPixelsY(990);
    pnlList->setGeometry(0, top, w, qMax(0, height() - top));
    const int ix = twipsToPixelsX(GridInset), iy = twipsToPixelsY(GridInset);
    // The grid is inset 45 twips on every side inside the list panel; qMax keeps the sizes from
    // going negative in a very small window.
    spList->setGeometry(ix, iy, qMax(0, pnlList->width() - 2 * ix),
                        qMax(0, pnlList->height() - 2 * iy));
}

void MasterListWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The panels are laid out again only when the layout helper's keepMinimum returns true.
    if (m_layout.keepMinimum())
        layoutPanels();
}

void MasterListWindow::InitFindKey()
{
    cmbFindKey->Clear();
    for (const SearchColumnSpec& s : m_kind.searchColumns)
        cmbFindKey->AddItem(s.caption, s.column);
    cmbFindKey->setListIndex(m_kind.defaultSearch);
    cmbFindKey->SetListSize(1900, 5000);
}

void MasterListWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The rest of the load runs once the window is on screen, outside the
    // call that showed it: the add dialog of an empty list is modal.
    QTimer::singleShot(0, this, &MasterListWindow::afterFirstShow);
}

void MasterListWindow::afterFirstShow()
{
    RefreshList();
    // The add dialog opens on the first load only, and only when nothing was found and the kind
    // allows it.
    if (spList->store().maxRows() == 0 && m_kind.addWhenEmpty)
        Add();
}

ListSearch MasterListWindow::currentSearch() const
{
    return {cmbFindKey->text2(), cmbFindOP->text(), htName->text(), chkShowHidden->isChecked()};
}

void MasterListWindow::RefreshList()
{
    // Only kinds with hourglassInRefresh show the wait cursor here, which covers F5 and the first
    // load.
    WaitCursor wait(m_kind.hourglassInRefresh);
    const long n = m_query->fill(*spList, currentSearch());
    // A failed statement (-1) shows no notice; neither does an empty result while the window is
    // hidden.
    if (n == 0 && isVisible())
        ShowTransientNotice(QStringLiteral("검색된 결과가 없습니다."), 500);
}

void MasterListWindow::ShowRecCount()
{
    try {
        // The count ignores the search word; on an error the label keeps its previous value and
        // the error is reported against this form.
        lblRecCount->setText(QString::number(m_query->count(chkShowHidden->isChecked())));
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, QStringLiteral("ShowRecCount"), OwnerKind::Form, m_kind.formName);
    }
}

void MasterListWindow::Query()
{
    {
        // The negated flag means the query button always shows exactly one wait cursor: this one,
        // or the one inside RefreshList.
        WaitCursor wait(!m_kind.hourglassInRefresh);
        RefreshList();
    }
    if (spList->store().maxRows() > 0 && isVisible())
        spList->setFocus();
}

void MasterListWindow::ShowClosed()
{
    // The checkbox changes both the statement and the count, so both are run again.
    Query();
    ShowRecCount();
}

QString MasterListWindow::GetSelCode() const
{
    const GridStore& g = spList->store();
    if (g.maxRows() == 0)
        return QString();
    // The key is read from column 1 of the active row.
    return GetCellText(g, 1, g.activeRow());
}

bool MasterListWindow::openEditDialog(int mode, const QString& param, bool continueAdd,
                                      QWidget* anchor)
{
    // The dialog is a child of this window: should the window go while the
    // dialog runs, both go once, and nothing of the window is used after.
    const QPointer<MasterListWindow> alive(this);
    const QPointer<MasterEditDialog> dlg(CreateEditDialog(m_kind.kind, this));
    // With no dialog registered for the kind, true is returned, since the window is still there.
    if (!dlg)
        return true;
    dlg->SetFormMode(mode, this, param);
    if (continueAdd) {
        dlg->chkContinueAdd()->setVisible(true);
        dlg->chkContinueAdd()->setChecked(true);
    }
    MoveFormNearControl(dlg, anchor, 2, 3, 0, 0);
    dlg->exec();
    // If the dialog already went with this window, the pointer is null and the delete does
    // nothing.
    delete dlg.data();
    return !alive.isNull();
}

void MasterListWindow::Add()
{
    if (!mayAdd())
        return;
    // Mode 1 adds a record, with the continue-add box shown and ticked; the dialog is placed near
    // the bottom panel.
    if (openEditDialog(1, QString(), true, pnlBottom))
        spList->setFocus();
}

void MasterListWindow::Edit()
{
    const QString code = GetSelCode();
    if (code.isEmpty())
        MsgInfo(QStringLiteral("먼저 그리드에서 수정할 자료를 선택하세요."));
    else if (!openEditDialog(2, code, false, pnlTop))
        return;
    spList->setFocus();
}

void MasterListWindow::DeleteFlow()
{
    const QString code = GetSelCode();
    if (code.isEmpty()) {
        MsgInfo(QStringLiteral("먼저 그리드에서 삭제할 자료를 선택하세요."));
    } else if (confirmDelete(code)) {
        switch (m_query->deleteRecord(code)) {
        case DeleteResult::Deleted:
            removeDeletedRows();
            ShowRecCount();
            break;
        case DeleteResult::InUse:
            // After a guard refuses, only kinds that set focusGridAfterGuard give the focus back
            // to the grid.
            if (!m_kind.focusGridAfterGuard)
                return;
            break;
        case DeleteResult::NotDeleted:
        case DeleteResult::Failed:
            break;
        }
    }
    spList->setFocus();
}

bool MasterListWindow::confirmDelete(const QString&)
{
    return MsgYesNo(QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?"), QString(), true) == MsgYes;
}

void MasterListWindow::removeDeletedRows()
{
    // The active row is removed because GetSelCode read the deleted key from it.
    DeleteSpreadRow(*spList, spList->store().activeRow(), true, true);
}

void MasterListWindow::Print()
{
    // With no preview object, printing does nothing.
    if (cFpPreview* preview = Preview())
        preview->SpreadPreview(*spList, m_kind.formName, m_kind.printTitle, app().gPrintHeadLeft,
                               QString(), 1, 0.5, 0.5, 0.5, 0.5, true, 1, QString());
}

void MasterListWindow::Export()
{
    ExportToExcelFile(*spList, QStringLiteral("Sheet1"), true, false, false, true, true);
}

void MasterListWindow::keyDown(KeyArgs& a)
{
    switch (a.keyCode) {
    case WinKey::F2:
        Add();
        break;
    case WinKey::F3:
        if (a.shift == WinShift::Shift)
            cmbFindKey->setFocus();
        else if (a.shift == WinShift::Ctrl)
            cmbFindOP->setFocus();
        else
            htName->setFocus();
        break;
    case WinKey::F4:
        DeleteFlow();
        break;
    case WinKey::F5:
        RefreshList();
        break;
    case WinKey::F7:
        Print();
        break;
    case WinKey::F8:
        Export();
        break;
    case 'E':
        // Alt+E clears the key code so the press counts as handled, then opens the edit dialog.
        if (a.shift == WinShift::Alt) {
            a.keyCode = 0;
            Edit();
        }
        break;
    default:
        break;
    }
}

void MasterListWindow::syncFromDialog(MasterEditDialog* Frm, int eUpdateMode)
{
    // Saves from a dialog of another kind are ignored.
    if (!Frm || Frm->kind() != m_kind.kind)
        return;
    auto* own = dynamic_cast<MasterRecordDialog*>(Frm);
    QStringList cells;
    for (const ListColumnSpec& c : m_kind.columns) {
        QString text;
        // Each cell takes the first non-empty source in order: with syncBoxes {2, LookupText}, an
        // empty box 2 falls back to the lookup text, which only a MasterRecordDialog can supply.
        for (int box : c.syncBoxes) {
            text = box == SyncSource::LookupText ? (own ? own->LookupText() : QString())
                                                 : Frm->FieldText(box);
            if (!text.isEmpty())
                break;
        }
        cells << text;
    }
    m_query->syncRow(*spList, cells, Frm->HiddenChecked(), eUpdateMode);
    // Only an added record (mode 1) changes the count.
    if (eUpdateMode == 1)
        ShowRecCount();
}

void MasterListWindow::SyncUpdateAny(MasterEditDialog* Frm, int eUpdateMode)
{
    syncFromDialog(Frm, eUpdateMode);
}

// The window and its query are both given the same kind table.
FBStop_admin::FBStop_admin(QWidget* parent)
    : MasterListWindow(ListKinds::stop(), std::make_unique<MasterListQuery>(ListKinds::stop()),
                       parent)
{
}

FBDriv_admin::FBDriv_admin(QWidget* parent)
    : MasterListWindow(ListKinds::driver(), std::make_unique<MasterListQuery>(ListKinds::driver()),
                       parent)
{
}

FBCar_admin::FBCar_admin(QWidget* parent)
    : MasterListWindow(ListKinds::vehicle(),
                       std::make_unique<MasterListQuery>(ListKinds::vehicle()), parent)
{
}
