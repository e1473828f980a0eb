/*
 * A modal record picker built entirely from a PickerKind description: its columns, search fields,
 * SQL, result columns, and cell builders. FindRecords puts the word in the search box and fills
 * the grid through Refresh_Sheet. A single hit becomes the result without the window showing;
 * otherwise the user chooses a row, and rowResult joins the kind's result columns with NUL into
 * m_result before accept. Add and edit open the kind's edit dialog with this picker as opener, and
 * syncRow writes the saved record back into the grid. RegisterPickers maps four record kinds to
 * their picker classes.
 */
#include "masterdata/pickers/MasterSelForm.h"

#include "controls/SelectOnFocus.h"
#include "core/Messages.h"
#include "core/db/DataAccess.h"
#include "core/forms/FormHelpers.h"
#include "core/notice/TransientNotice.h"
#include "gridservices/GridLook.h"
#include "gridservices/search/FrmFindFldList.h"
#include "platform/KeyArgs.h"
#include "platform/Twips.h"
#include "platform/grid/GridView.h"
#include "platform/widgets/Panel3D.h"
#include "platform/widgets/PictureButton.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>

#include <memory>

namespace {
// This is the separator between result columns in the string handed back to callers.
const QChar Nul(u'\0');

// The hourglass while a query runs.
class WaitCursor {
public:
    // The cursor is restored in the destructor, so every exit path from the query puts it back.
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

PictureButton* commandButton(const QString& caption, const QString& name, int left, QWidget* parent)
{
    auto* b = new PictureButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(twipsRect(left, 52, 1125, 375));
    // With auto-default off, Enter in the dialog does not click a button, which leaves Enter to
    // the search box filter and the grid's keyDown handler.
    b->setAutoDefault(false);
    return b;
}
}

MasterSelForm::MasterSelForm(const PickerKind& kind, QWidget* parent)
    : MasterPicker(parent), m_kind(kind)
{
    buildWindow();
    SetFormStyle(this, true, false);
    m_result.clear();
    setUpGrid();
    setUpChooser();
}

void MasterSelForm::buildWindow()
{
    setObjectName(m_kind.formName);
    setWindowTitle(m_kind.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twipsToPixelsX(10860), twipsToPixelsY(7620));

    pnlTop = new Panel3D(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setGeometry(twipsRect(0, 0, 10860, 480));

    // The search label, box and field button shift right together by the kind's searchLeftTwips.
    const int left = 120 + m_kind.searchLeftTwips;
    lblSearch = new QLabel(QStringLiteral("검색(F3):"), pnlTop);
    lblSearch->setGeometry(twipsRect(left, 135, 840, 225));
    txtinput = new QLineEdit(pnlTop);
    txtinput->setObjectName(QStringLiteral("txtinput"));
    txtinput->setGeometry(twipsRect(left + 870, 82, 1545, 315));
    txtinput->setFont(QFont(QStringLiteral("굴림"), 10));
    btnShowFindFld = new QPushButton(QStringLiteral("..."), pnlTop);
    btnShowFindFld->setObjectName(QStringLiteral("btnShowFindFld"));
    btnShowFindFld->setGeometry(twipsRect(left + 2430, 75, 300, 330));
    btnShowFindFld->setToolTip(QStringLiteral("단축키: Shift + F3"));
    btnShowFindFld->setAutoDefault(false);
    for (int i = 0; i < 2; ++i) {
        auto* line = new QFrame(pnlTop);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(i == 0 ? QFrame::Sunken : QFrame::Raised);
        line->setGeometry(twipsRect(5970 + i * 30, 45, 30, 390));
    }

    btnSel = commandButton(QStringLiteral("선택 &S   "), QStringLiteral("btnSel"), 6270, pnlTop);
    btnAdd = commandButton(QStringLiteral("추가 F2  "), m_kind.addButtonName, 7410, pnlTop);
    btnEdit = commandButton(QStringLiteral("수정 &E   "), m_kind.editButtonName, 8550, pnlTop);
    btnClose = commandButton(QStringLiteral("닫기 &C   "), QStringLiteral("btnClose"), 9690, pnlTop);

    pnlList = new Panel3D(this);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    pnlList->setGeometry(twipsRect(0, 495, 10860, 7125));
    spList = new GridView(pnlList);
    spList->setObjectName(QStringLiteral("spList"));
    spList->setGeometry(twipsRect(52, 52, 10755, 7020));

    setTabOrder(txtinput, btnShowFindFld);
    setTabOrder(btnShowFindFld, btnSel);
    setTabOrder(btnSel, btnAdd);
    setTabOrder(btnAdd, btnEdit);
    setTabOrder(btnEdit, btnClose);
    setTabOrder(btnClose, spList);

    txtinput->installEventFilter(this);
    SelectOnFocus(txtinput);
    connect(btnShowFindFld, &QPushButton::clicked, this, &MasterSelForm::showChooser);
    connect(btnSel, &QPushButton::clicked, this, &MasterSelForm::chooseActiveRow);
    connect(btnAdd, &QPushButton::clicked, this, &MasterSelForm::addRecord);
    connect(btnEdit, &QPushButton::clicked, this, &MasterSelForm::editRecord);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(spList, &GridView::dblClick, this, [this](int, int row) {
        // Row 0 holds the column headers, so double-clicking it chooses nothing.
        if (row >= 1)
            chooseActiveRow();
    });
    connect(spList, &GridView::keyDown, this, [this](KeyArgs& k) {
        if (k.keyCode != WinKey::Return)
            return;
        // Setting the key code to 0 consumes Return, so the grid does not act on it after the
        // choice.
        k.keyCode = 0;
        const GridStore& g = spList->store();
        if (g.activeRow() >= 1 && g.activeRow() <= g.maxRows())
            chooseActiveRow();
    });

    // F2 registers whatever Shift and Ctrl say; Shift+F3 alone opens the
    // chooser, F3 in any other state goes to the search box.
    const Qt::KeyboardModifiers states[] = {Qt::NoModifier, Qt::ShiftModifier,
                                            Qt::ControlModifier,
                                            Qt::ShiftModifier | Qt::ControlModifier};
    for (Qt::KeyboardModifiers m : states) {
        auto* f2 = new QShortcut(QKeySequence(m | Qt::Key_F2), this);
        connect(f2, &QShortcut::activated, this, &MasterSelForm::addRecord);
        auto* f3 = new QShortcut(QKeySequence(m | Qt::Key_F3), this);
        if (m == Qt::ShiftModifier)
            connect(f3, &QShortcut::activated, this, &MasterSelForm::showChooser);
        else
            connect(f3, &QShortcut::activated, txtinput, [this] { txtinput->setFocus(); });
    }
}

void MasterSelForm::setUpGrid()
{
    GridStore& g = spList->store();
    CommonSpreadDesign(g, true, true, true, true, true);
    g.setMaxCols(int(m_kind.columns.size()));
    // Column 0 is the row-number column; the kind's columns occupy columns 1 and onward.
    g.setColWidth(0, 3.0);
    for (int i = 0; i < m_kind.columns.size(); ++i) {
        const PickerColumn& c = m_kind.columns[i];
        const int col = i + 1;
        g.setText(col, 0, c.header);
        g.setCellType(col, -1, CellType::Text);
        g.setTypeHAlign(col, -1, c.centred ? HAlign::Center : HAlign::Left);
        if (c.hidden)
            g.setColHidden(col, true);
        else
            g.setColWidth(col, c.width);
    }
    // The grid starts empty until a search fills it.
    g.setMaxRows(0);
}

void MasterSelForm::setUpChooser()
{
    m_chooser = new FrmFindFldList(this);
    m_chooser->setParentName(m_kind.formName);
    for (const PickerField& f : m_kind.fields)
        m_chooser->AddFItem(f.caption, f.fieldName, f.op);
    for (int i : m_kind.defaultFields)
        m_chooser->SelDefFItem(i);
    m_chooser->ReadSetting();
}

void MasterSelForm::Refresh_Sheet()
{
    WaitCursor wait;
    GridStore& g = spList->store();
    g.setReDraw(false);
    g.setMaxRows(0);

    QString sql = m_kind.select;
    const QString word = txtinput->text();
    // The filter is appended with AND, so the kind's select must already end in a WHERE condition.
    // An empty word, or no chosen search fields, lists everything that select returns.
    if (!word.isEmpty() && m_chooser->SelCount() > 0)
        sql += QStringLiteral(" AND (") + m_chooser->GetSQL(word) + QLatin1Char(')');
    sql += m_kind.order;

    Recordset rs;
    m_count = OpenRecordset(rs, sql, 0, 1, 1);
    if (m_count > 0) {
        // All rows are allocated from the returned count before filling; rows are numbered from 1
        // in record order.
        g.setMaxRows(int(m_count));
        rs.moveFirst();
        for (int row = 1; !rs.eof(); ++row, rs.moveNext()) {
            const QStringList cells = m_kind.recordCells(rs);
            for (int i = 0; i < cells.size(); ++i)
                g.setText(i + 1, row, cells[i]);
        }
        g.setActiveCell(m_kind.activeCol, 1);
    }
    // While FindRecords runs before the window is shown, no notice appears, and FindInSelForm
    // reports the empty case instead.
    if (g.maxRows() == 0 && isVisible())
        ShowTransientNotice(QStringLiteral("검색된 결과가 없습니다."), 500);
    CloseAdoObject(rs);
    g.setReDraw(true);
}

long MasterSelForm::FindRecords(const QString& sFWord)
{
    txtinput->setText(sFWord);
    Refresh_Sheet();
    const long n = m_count;
    // Only a single hit fills the result here; otherwise it stays empty until a row is chosen.
    if (n == 1)
        m_result = rowResult(1);
    if (n > 1)
        spList->setFocusPolicy(Qt::ClickFocus);
    return n;
}

QString MasterSelForm::rowResult(int row) const
{
    QString result;
    for (int i = 0; i < m_kind.resultCols.size(); ++i) {
        // For example, result columns holding "17" and "North" give "17", NUL, "North".
        if (i > 0)
            result += Nul;
        result += GetCellText(spList->store(), m_kind.resultCols[i], row);
    }
    return result;
}

void MasterSelForm::search()
{
    Refresh_Sheet();
    if (spList->store().maxRows() == 0) {
        MsgInfo(QStringLiteral("검색된 자료가 없습니다."));
        txtinput->setFocus();
    } else {
        spList->setFocus();
    }
}

void MasterSelForm::chooseActiveRow()
{
    const GridStore& g = spList->store();
    const int row = g.activeRow();
    // This catches an empty grid or the header row as active, so an invalid row is never handed
    // back.
    if (g.maxRows() == 0 || row <= 0 || row > g.maxRows()) {
        MsgInfo(QStringLiteral("리스트에서 자료를 선택하세요."));
        return;
    }
    m_result = rowResult(row);
    accept();
}

QString MasterSelForm::selectedKey() const
{
    const GridStore& g = spList->store();
    if (g.maxRows() == 0 || g.activeRow() < 1)
        return QString();
    const QString key = GetCellText(g, 1, g.activeRow());
    // A numeric key is normalised, for example "0012" becomes "12", and a key that reads as 0,
    // including non-numbers, counts as nothing selected.
    if (m_kind.numericKey) {
        const long sn = key.toLong();
        return sn == 0 ? QString() : QString::number(sn);
    }
    return key;
}

void MasterSelForm::addRecord()
{
    openEditDialog(1, QString());
}

void MasterSelForm::editRecord()
{
    const QString key = selectedKey();
    if (key.isEmpty()) {
        MsgInfo(QStringLiteral("먼저 그리드에서 수정할 자료를 선택하세요."));
        spList->setFocus();
        return;
    }
    openEditDialog(2, key);
}

void MasterSelForm::openEditDialog(int mode, const QString& param)
{
    std::unique_ptr<MasterEditDialog> dialog(CreateEditDialog(m_kind.kind, this));
    if (dialog) {
        // Mode 1 adds a new record and mode 2 edits the record with the given key; this picker is
        // passed as the opener.
        dialog->SetFormMode(mode, this, param);
        if (mode == 1)
            dialog->chkContinueAdd()->setVisible(true);
        MoveFormNearControl(dialog.get(), pnlTop, 2, 3, 0, 0);
        dialog->exec();
    }
    spList->setFocus();
}

void MasterSelForm::showChooser()
{
    // QPointer becomes null if the focused widget is destroyed while the chooser is open.
    QPointer<QWidget> from = focusWidget();
    MoveFormNearControl(m_chooser, txtinput, 0, 3, 0, 0);
    m_chooser->exec();
    // The keys typed next go to the box the chooser was opened from.
    if (!from || !from->isVisible() || !from->isEnabled())
        from = txtinput;
    from->setFocus(Qt::OtherFocusReason);
}

void MasterSelForm::syncRow(MasterEditDialog* Frm, int eUpdateMode)
{
    // Calls from a dialog of another record kind are ignored, because its fields do not match
    // these columns.
    if (!Frm || Frm->kind() != m_kind.kind)
        return;
    GridStore& g = spList->store();
    int target = g.activeRow();
    // The picker offers open records only: one saved closed is not listed,
    // so that 선택 can never hand it back.
    if (Frm->HiddenChecked()) {
        // In add mode there is no listed row to remove, so nothing changes.
        if (eUpdateMode != 1 && target >= 1 && target <= g.maxRows())
            DeleteSpreadRow(g, target, false, true);
        return;
    }
    // A new record, or an edit with no valid active row, is appended as a new last row. For
    // example, with 5 rows and mode 1, row 6 is added and made active.
    if (eUpdateMode == 1 || target < 1 || target > g.maxRows()) {
        g.setMaxRows(g.maxRows() + 1);
        target = g.maxRows();
    }
    const QStringList cells = m_kind.dialogCells(*Frm);
    for (int i = 0; i < cells.size(); ++i)
        g.setText(i + 1, target, cells[i]);
    // The current column is kept when it is a data column; otherwise the kind's activeCol is used.
    g.setActiveCell(g.activeCol() >= 1 ? g.activeCol() : m_kind.activeCol, target);
}

void MasterSelForm::SyncUpdateAny(MasterEditDialog* Frm, int eUpdateMode)
{
    syncRow(Frm, eUpdateMode);
}

bool MasterSelForm::event(QEvent* e)
{
    // Coming back from an edit dialog or message box returns focus to the grid whenever it has
    // rows.
    if (e->type() == QEvent::WindowActivate && spList->store().maxRows() > 0)
        spList->setFocus();
    return MasterPicker::event(e);
}

bool MasterSelForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtinput) {
        if (e->type() == QEvent::KeyPress) {
            const int key = winKeyCode(static_cast<QKeyEvent*>(e));
            if (key == WinKey::Return) {
                search();
                return true;
            }
            if (key == WinKey::Down || key == WinKey::Up) {
                EnterKeyToTab(key);
                return true;
            }
        }
    }
    return MasterPicker::eventFilter(watched, e);
}

void MasterSelForm::keyPressEvent(QKeyEvent* e)
{
    // Esc has no function in a picker.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Accepting the event keeps Esc from reaching QDialog's handler, which would reject the
        // picker.
        e->accept();
        return;
    }
    MasterPicker::keyPressEvent(e);
}

void RegisterPickers()
{
    // Exactly four kinds get a picker; User is absent, which matches FindUser never searching.
    RegisterPicker(RecordKind::Stop, [](QWidget* p) { return new FBStop_sel(p); });
    RegisterPicker(RecordKind::Driver, [](QWidget* p) { return new FBDriv_sel(p); });
    RegisterPicker(RecordKind::Route, [](QWidget* p) { return new FBRute_sel(p); });
    RegisterPicker(RecordKind::Vehicle, [](QWidget* p) { return new FBCar_sel(p); });
}
