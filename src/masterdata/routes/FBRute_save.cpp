/*
 * Builds and runs the course-route edit dialog. buildControls lays out the boxes, kept in m_boxes
 * under their Box index, and the buttons in twips; designGrid binds RouteStopRows and an EntryGrid
 * to the stop grid; and SetFormMode chooses entry (1) or change (2), which loads the route by sn.
 * Each ended stop-cell edit goes through cellEdited to RouteStopRows, with a stop lookup through
 * the picker. Save checks the numbers and the stops, then hands header() and the rows to
 * RouteRecord::SaveRec and reports through afterSave. m_record holds the mode, the sn and the code
 * that these steps share.
 */
#include "masterdata/routes/FBRute_save.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/KeyPreview.h"
#include "controls/HCText.h"
#include "masterdata/editors/EditCaption.h"
#include "masterdata/lookup/RecordFinders.h"
#include "platform/Twips.h"
#include "platform/WinColor.h"
#include "platform/grid/GridView.h"
#include "platform/widgets/Panel3D.h"
#include "platform/widgets/PictureButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <optional>

namespace {
// Used as the window's object name and as the owner given with unexpected errors.
const QLatin1String kForm("FBRute_save");
constexpr int kYellow = 8454143;   // the number boxes' background (BGR)

// A label panel in front of a box, as every edit dialog shows it.
Panel3D* labelPanel(const QString& caption, QWidget* parent, const QRect& twips)
{
    // Caption, left alignment and font are set on each panel, then its twip rectangle is converted
    // to pixels.
    Panel3D* p = EditCaptionPanel(caption, parent);
    p->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont f(QStringLiteral("굴림체"));
    f.setPointSizeF(9);
    p->setFont(f);
    p->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    return p;
}

QFrame* separator(QWidget* parent, int topTwips, int widthTwips)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // Inset 60 twips on each side, so the line is 120 twips shorter than the width given.
    line->setGeometry(twipsRect(60, topTwips, widthTwips - 120, 30));
    return line;
}
}

// The order matters: the controls must exist before SetFormStyle and designGrid, and ClearForm
// needs m_rows, which designGrid creates.
FBRute_save::FBRute_save(QWidget* parent) : MasterDialogFrame(parent)
{
    setObjectName(kForm);
    setWindowTitle(QStringLiteral("코스노선 추가, 수정"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    buildControls();
    SetFormStyle(this, true, false);
    designGrid();
    // Zeroing keyCode consumes F2 (save) and F4 (delete row) before the focused control gets them.
    SetKeyPreview(this, [this](KeyArgs& k) {
        if (k.keyCode == WinKey::F2) {
            k.keyCode = 0;
            Save();
        } else if (k.keyCode == WinKey::F4) {
            k.keyCode = 0;
            DeleteRow();
        }
    });
    ClearForm(false);
}

FBRute_save::~FBRute_save()
{
    // An edit still open when the grid goes ends without the stop rows.
    m_entry->setEditEndedHandler(nullptr);
}

void FBRute_save::buildControls()
{
    // The dialog has a fixed size, and every control is placed on pnlMain.
    setFixedSize(twipsToPixelsX(7320), twipsToPixelsY(6480));
    pnlMain = new Panel3D(this);
    pnlMain->setGeometry(twipsRect(30, 45, 7260, 6405));

    // Names each box htField(n) and stores it under n, so htField and FieldText reach it by its
    // Box index.
    const auto box = [this](int n, const QRect& twips, const HCTextDesign& d) {
        auto* b = new HCText(pnlMain);
        b->setObjectName(QStringLiteral("htField(%1)").arg(n));
        b->readProperties(d);
        b->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
        m_boxes.insert(n, b);
        return b;
    };
    // Number boxes start at "0", so ClearForm resets them to "0" rather than empty; the distance
    // box shows two decimals with separators.
    HCTextDesign number;
    number.acceptType = HCText::Number;
    number.backColor = winColor(kYellow);
    number.text = QStringLiteral("0");
    HCTextDesign distance;
    distance.acceptType = HCText::Number;
    distance.decPlace = 2;
    distance.showSeparate = true;
    distance.text = QStringLiteral("0");
    HCTextDesign korean;
    korean.imeMode = HCText::ImeHangul;
    korean.maxLength = 50;

    // The label keys (0, 1, 3, 14, 2) are the labels' own numbering, not the Box indexes.
    m_labels.insert(0, labelPanel(QStringLiteral("*코스노선"), pnlMain, QRect(225, 135, 1515, 330)));
    box(Course, QRect(1800, 135, 690, 330), number)->setCaption(QStringLiteral("코스"));
    box(Route, QRect(2520, 135, 690, 330), number)->setCaption(QStringLiteral("노선"));
    m_labels.insert(1, labelPanel(QStringLiteral(" 주행거리"), pnlMain, QRect(3600, 135, 1515, 330)));
    box(Distance, QRect(5175, 135, 1365, 330), distance);
    Label2 = new QLabel(QStringLiteral("Km"), pnlMain);
    Label2->setGeometry(twipsRect(6615, 180, 400, 240));
    m_labels.insert(3, labelPanel(QStringLiteral(" 노 선 명"), pnlMain, QRect(225, 540, 1515, 330)));
    box(Name, QRect(1800, 540, 5235, 330), korean);
    m_labels.insert(14, labelPanel(QStringLiteral(" 메    모"), pnlMain, QRect(225, 930, 1515, 330)));
    box(Memo, QRect(1800, 945, 5235, 330), korean);
    separator(pnlMain, 1350, 7260);

    m_labels.insert(2, labelPanel(QStringLiteral(" 노 선 표"), pnlMain, QRect(225, 1485, 1515, 330)));
    chkHidden = new QCheckBox(QStringLiteral("자료종결(숨김)"), pnlMain);
    chkHidden->setObjectName(QStringLiteral("chkHidden"));
    chkHidden->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));
    chkHidden->setGeometry(twipsRect(2827, 1538, 1680, 225));
    btnDelRow = new PictureButton(QStringLiteral("한줄삭제 F4    "), pnlMain);
    btnDelRow->setObjectName(QStringLiteral("btnDelRow"));
    btnDelRow->setForeColor(QColor(255, 0, 0));
    btnDelRow->setGeometry(twipsRect(5490, 1485, 1530, 375));

    spList = new GridView(pnlMain);
    spList->setObjectName(QStringLiteral("spList"));
    spList->setGeometry(twipsRect(135, 1890, 7005, 3960));
    separator(pnlMain, 5940, 7260);

    // Built but hidden.
    m_chkContinueAdd = new QCheckBox(QStringLiteral("계속 등록하기(&N)"), pnlMain);
    m_chkContinueAdd->setObjectName(QStringLiteral("chkContinueAdd"));
    m_chkContinueAdd->setGeometry(twipsRect(225, 6060, 1725, 225));
    m_chkContinueAdd->setVisible(false);
    Label1 = new QLabel(QStringLiteral("『 *는 필수입력』"), pnlMain);
    Label1->setGeometry(twipsRect(2985, 6075, 1700, 240));
    btnSave = new PictureButton(QStringLiteral("저장 F2  "), pnlMain);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setGeometry(twipsRect(4815, 5985, 1125, 375));
    btnClose = new PictureButton(QStringLiteral("닫기 &C   "), pnlMain);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(twipsRect(5985, 5985, 1125, 375));
    btnClose->setFocusPolicy(Qt::NoFocus);

    // Tab runs through the header boxes, the closed box, the grid and the save button; the close
    // button takes no focus.
    setTabOrder(htField(Course), htField(Route));
    setTabOrder(htField(Route), htField(Distance));
    setTabOrder(htField(Distance), htField(Name));
    setTabOrder(htField(Name), htField(Memo));
    setTabOrder(htField(Memo), chkHidden);
    setTabOrder(chkHidden, spList);
    setTabOrder(spList, btnSave);
    setTabOrder(btnSave, m_chkContinueAdd);

    connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnDelRow, &QPushButton::clicked, this, [this] { DeleteRow(); });
    // Leaving the course box may propose a route number; proposeRouteNo acts only in entry mode
    // after a change.
    connect(htField(Course), &HCText::LostFocus, this, [this] { proposeRouteNo(); });
    // A locked box refuses every typed character with a message, and keyAscii 0 drops the key;
    // setNumbersLocked locks only the course and route boxes.
    for (HCText* b : std::as_const(m_boxes))
        connect(b, &HCText::KeyPress, this, [b](KeyPressArgs& k) {
            if (b->locked() && k.keyAscii != 0) {
                MsgInfo(QStringLiteral("코스/노선번호는 수정할 수 없습니다."));
                k.keyAscii = 0;
            }
        });
}

void FBRute_save::designGrid()
{
    // The stop rows live in the grid's store, and EntryGrid handles entry on the same grid.
    m_rows = std::make_unique<RouteStopRows>(spList->store());
    m_rows->design();
    m_entry = new EntryGrid(*spList, this);
    // The destructor clears this handler again.
    m_entry->setEditEndedHandler([this](const CellEdit& e) { return cellEdited(e); });
    m_entry->takeTimesIn(RouteStopRows::Time);
    spList->setTabLeavesAtEnds(true);
}

void FBRute_save::setNumbersLocked(bool locked)
{
    for (int n : {int(Course), int(Route)}) {
        htField(n)->setLocked(locked);
        // Locked boxes take focus only by click, so Tab passes them by.
        htField(n)->txtBox()->setFocusPolicy(locked ? Qt::ClickFocus : Qt::StrongFocus);
    }
}

void FBRute_save::SetFormMode(int mode, QWidget* opener, const QString& param)
{
    m_record.mode = mode;
    keepOpener(opener);
    // Entry mode leaves the boxes as ClearForm left them; change mode locks the numbers and loads
    // the route whose sn is given in param.
    if (mode == 1) {
        setWindowTitle(QStringLiteral("코스 - 『신규입력』"));
    } else if (mode == 2) {
        setWindowTitle(QStringLiteral("코스 - 『수정』"));
        setNumbersLocked(true);
        // Text that is not a number gives sn 0.
        DispRec(param.trimmed().toLong());
    }
}

bool FBRute_save::HiddenChecked() const
{
    return chkHidden->isChecked();
}

RouteHeader FBRute_save::header() const
{
    RouteHeader h;
    h.course = FieldText(Course);
    h.route = FieldText(Route);
    h.name = FieldText(Name);
    QString km = FieldText(Distance);
    // Separators are stripped before parsing, so "1,234.50" gives 1234.5; text that does not parse
    // gives 0.
    h.distance = km.remove(QLatin1Char(',')).trimmed().toDouble();
    h.memo = FieldText(Memo);
    h.hidden = HiddenChecked();
    return h;
}

void FBRute_save::showHeader(const RouteHeader& h)
{
    htField(Course)->setText(h.course);
    htField(Route)->setText(h.route);
    htField(Name)->setText(h.name);
    htField(Distance)->setText(QString::number(h.distance, 'f', 2));
    htField(Memo)->setText(h.memo);
    chkHidden->setChecked(h.hidden);
}

void FBRute_save::DispRec(long sn)
{
    RouteHeader h;
    // The boxes are filled only when the record was read; m_rows is handed to the same call.
    if (m_record.DispRec(sn, h, *m_rows))
        showHeader(h);
}

void FBRute_save::ClearForm(bool keep)
{
    // The numbers are read before the boxes are emptied: keep with course 3 and route 7 leaves
    // course 3 and route 8.
    const long course = keep ? RouteNumber(FieldText(Course)) : 0;
    const long route = keep ? RouteNumber(FieldText(Route)) : 0;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setText(it.value()->acceptType() == HCText::Number ? QStringLiteral("0")
                                                                       : QString());
    chkHidden->setChecked(false);
    if (keep) {
        htField(Course)->setText(QString::number(course));
        htField(Route)->setText(QString::number(route + 1));
    }
    m_rows->clear();
    // A zero sn makes the next save store a new route.
    m_record.m_nCode = 0;
    // Only entry mode unlocks the numbers; in change mode they stay fixed.
    if (m_record.mode == 1)
        setNumbersLocked(false);
    // A hidden dialog gets its focus from showEvent instead.
    if (isVisible())
        focusFirst();
}

// With the numbers locked, the name box is the first to edit.
void FBRute_save::focusFirst()
{
    (htField(Course)->locked() ? htField(Name) : htField(Course))->setFocus();
}

void FBRute_save::showEvent(QShowEvent* e)
{
    MasterDialogFrame::showEvent(e);
    focusFirst();
}

void FBRute_save::proposeRouteNo()
{
    // Runs only in entry mode and only when the course box was changed.
    if (m_record.mode != 1 || !htField(Course)->bChanged())
        return;
    try {
        htField(Route)->setText(QString::number(ProposeRouteNo(RouteNumber(FieldText(Course)))));
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, QStringLiteral("htField_LostFocus"), OwnerKind::Form, kForm);
    }
}

bool FBRute_save::lookupStop(const QString& text, QString& code, QString& name)
{
    QString key;
    // FindStop returns the name and fills key; an empty key means no stop was chosen, and then
    // false is returned.
    name = FindStop(text, key, MainToolbar(), 2, true);
    code = key;
    // The picker took focus away, so it is brought back to the grid.
    regainFocus();
    return !key.isEmpty();
}

EditOutcome FBRute_save::cellEdited(const CellEdit& e)
{
    try {
        // RouteStopRows decides the edit and calls lookupStop when it needs a stop.
        const auto outcome = m_rows->cellEdited(
            e.col, e.row, e.oldText, e.changed, e.enter,
            [this](const QString& t, QString& c, QString& n) { return lookupStop(t, c, n); });
        if (e.col == RouteStopRows::Time)
            regainFocus();
        // Only Refused passes through; every other outcome keeps the edit.
        return outcome == RouteStopRows::EditOutcome::Refused ? EditOutcome::Refused
                                                               : EditOutcome::Kept;
    } catch (const std::exception& ex) {
        ShowUnexpectedError(ex, QStringLiteral("spList_EditMode"), OwnerKind::Form, kForm);
        // After an error is shown, the edit is kept.
        return EditOutcome::Kept;
    }
}

void FBRute_save::regainFocus()
{
    // After a picker or a message box; a Tab that left the grid keeps its way.
    const QWidget* w = QApplication::focusWidget();
    if (!w || w->window() != this)
        m_entry->focusGrid();
}

void FBRute_save::DeleteRow()
{
    GridStore& grid = spList->store();
    const int row = grid.activeRow();
    bool deleted = false;
    {
        // The highlight is made only for a stop row (rows 1 to MaxRows - 1) and ends with the
        // block, before the focus moves.
        std::optional<EntryGrid::RowHighlight> highlight;
        if (row >= 1 && row < grid.maxRows())
            highlight.emplace(*m_entry);
        deleted = m_rows->deleteRow(row);
    }
    // The clerk goes on at the stop of the row that took its place.
    if (deleted)
        m_entry->focusCell(RouteStopRows::Code, row);
    else
        m_entry->focusGrid();
}

bool FBRute_save::Save()
{
    // CheckRequired returns true when a box fails, and the || stops at the first one that fails.
    if (CheckRequired(htField(Course), QStringLiteral("코스"), true)
        || CheckRequired(htField(Route), QStringLiteral("노선"), true))
        return false;
    if (m_rows->stopCount() < 1) {
        MsgInfo(QStringLiteral("정류장은 최소 한곳이상 있어야 합니다."), QStringLiteral("필수입력"));
        m_entry->focusGrid();
        return false;
    }
    // firstRowWithoutStop gives 0 when every row has a stop; 3 sends the cursor to row 3's stop
    // cell.
    if (const int row = m_rows->firstRowWithoutStop()) {
        MsgInfo(QStringLiteral("%1번째 줄에 정류장이 없습니다.\r\n"
                               "정류장을 입력하거나 그 줄을 삭제하세요.")
                    .arg(row),
                QStringLiteral("필수입력"));
        spList->store().setActiveCell(RouteStopRows::Code, row);
        m_entry->focusGrid();
        return false;
    }
    try {
        // SaveRec stores the header first, then each new or changed stop row.
        if (!m_record.SaveRec(header(), *m_rows)) {
            // A new route whose header is stored keeps its numbers from now on.
            if (m_record.mode == 1 && m_record.m_nCode != 0)
                setNumbersLocked(true);
            return false;
        }
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, QStringLiteral("SaveRec"), OwnerKind::Form, kForm);
        return false;
    }
    // The key is made from the sn, the name and the route code; when afterSave returns true, the
    // dialog is cleared with the course kept and the route number moved on by one.
    if (afterSave(m_record.mode,
                  MakeRouteKey(m_record.m_nCode, FieldText(Name), m_record.m_sCode2)))
        ClearForm(true);
    // Returns true even when afterSave does not clear the dialog.
    return true;
}
