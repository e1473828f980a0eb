/*
 * Builds and runs one edit dialog for whichever MasterEditKind it is given; the three small
 * subclasses at the end only choose the kind. The constructor lays out the controls in twips from
 * the kind's box specs, restores the stored auto-code setting and clears the form. SetFormMode
 * picks new entry (1) or editing (2); in mode 2 the key is locked and the record is read through
 * m_save. Save copies the widgets into EditValues and lets m_save run the kind's steps. It then
 * writes changed values back and either moves the focus to the failing box or hands over to
 * afterSave.
 */
#include "masterdata/editors/MasterRecordDialog.h"

#include "core/Messages.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/KeyPreview.h"
#include "controls/FocusValidation.h"
#include "controls/HCText.h"
#include "controls/zipcode/frmZipcode.h"
#include "masterdata/editors/EditCaption.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "platform/Twips.h"
#include "platform/WinColor.h"
#include "platform/widgets/Panel3D.h"
#include "platform/widgets/PictureButton.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
// Layout in twips.
constexpr int Margin = 120;
constexpr int RowHeight = 315;
constexpr int RowStep = 375;
constexpr int LabelWidth = 1200;
// BoxLeft = 120 + 1200 + 30 = 1350 twips, just right of a caption panel.
constexpr int BoxLeft = Margin + LabelWidth + 30;
constexpr int KeyBoxWidth = 900;
constexpr int ButtonWidth = 1125, ButtonHeight = 375;
// AutoCodeLeft = 1350 + 900 + 90 = 2340, so LookupLeft = 2340 + 1000 + 60 = 3400.
constexpr int AutoCodeLeft = BoxLeft + KeyBoxWidth + 90, AutoCodeWidth = 1000;
constexpr int LookupLeft = AutoCodeLeft + AutoCodeWidth + 60;
constexpr int LookupLabelWidth = 900;
constexpr int HiddenWidth = 1700;

int rowTop(int row)
{
    // Row 2, for example, starts at 120 + 2 × 375 = 870 twips.
    return Margin + row * RowStep;
}

Panel3D* captionPanel(QWidget* parent, const QString& caption, int left, int top)
{
    Panel3D* p = EditCaptionPanel(caption, parent);
    p->setGeometry(twipsRect(left, top, LabelWidth, RowHeight));
    return p;
}

// Neither a default nor an auto-default button, so Enter inside a box is not turned into a button
// click.
void noAutoDefault(PictureButton* b)
{
    b->setAutoDefault(false);
    b->setDefault(false);
}
}

MasterRecordDialog::MasterRecordDialog(const MasterEditKind& kind, RecordKind recordKind,
                                       QWidget* parent)
    : MasterDialogFrame(parent), m_save(kind), m_recordKind(recordKind)
{
    setObjectName(kind.formName);
    setWindowTitle(kind.designCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);
    buildControls();

    // Set-up at load.
    SetFormStyle(this, true, false);
    m_mode = 0;
    // buildControls always starts with the box ticked and the key locked, so applyAutoCode runs
    // only when the stored setting differs. It is passed false so that loading does not write the
    // setting back.
    const bool ticked = LoadAutoCodeSetting(kind.formName);
    if (chkAutoCode->isChecked() != ticked) {
        chkAutoCode->setChecked(ticked);
        applyAutoCode(false);
    }
    // Byte limits come from the kind; 0 means no limit.
    for (const EditBoxSpec& b : kind.boxes)
        m_boxes[b.index]->setMaxLength(b.maxLength);
    // The dialog is not shown yet, so ClearForm only empties the boxes and moves no focus.
    ClearForm();
}

MasterRecordDialog::~MasterRecordDialog() = default;

void MasterRecordDialog::buildControls()
{
    const MasterEditKind& k = m_save.kind();
    setFixedSize(twipsToPixelsX(k.widthTwips), twipsToPixelsY(k.heightTwips));
    pnlMain = new Panel3D(this);
    pnlMain->setGeometry(rect());
    // For the stop (7335 wide): inner = 7095, right = 7215, mid = 1350 + 5865 / 2 = 4282. For the
    // driver (8265 wide): right = 8145, mid = 4747.
    const int inner = k.widthTwips - 2 * Margin;
    const int right = Margin + inner;
    const int mid = BoxLeft + (right - BoxLeft) / 2;
    int rows = 0;

    QList<QWidget*> tabOrder;
    for (const EditBoxSpec& b : k.boxes) {
        auto* box = new HCText(pnlMain);
        box->setObjectName(QStringLiteral("htField_%1").arg(b.index));
        box->setIMEMode(b.imeMode);
        box->setAcceptType(b.acceptType);
        const int top = rowTop(b.row);
        rows = qMax(rows, b.row + 1);
        // A right-half box with a caption gets its panel at mid + 60 and starts after it. A
        // right-half box without a caption, such as addr2, starts at mid + 60 with no panel. Left
        // boxes get their panel at Margin.
        int left = b.right ? mid + 60 : BoxLeft;
        if (b.right && !b.caption.isEmpty()) {
            m_labels[b.index] = captionPanel(pnlMain, b.caption, mid + 60, top);
            left = mid + 60 + LabelWidth + 30;
        } else if (!b.right) {
            m_labels[b.index] = captionPanel(pnlMain, b.caption, Margin, top);
        }
        // Boxes that share their row with a right-hand box take the left half.
        bool shared = false;
        for (const EditBoxSpec& o : k.boxes)
            shared = shared || (o.row == b.row && o.right && !b.right);
        int width = b.right ? right - left : (shared ? mid - left : right - left);
        // Only the vehicle has a hiddenRow above 0: its registration box becomes 7215 − 1700 − 60
        // − 1350 = 4105 wide.
        if (b.row == k.hiddenRow && b.row > 0)
            width = right - HiddenWidth - 60 - left;   // "자료종결(숨김)" stands at its end
        if (b.index == EditBox::Key)
            width = KeyBoxWidth;
        // The postal-code box is kept short to leave room for btnZipcode on its right.
        if (b.index == EditKinds::ZipBox)
            width = 1100;
        box->setGeometry(twipsRect(left, top, width, RowHeight));
        // Such a box takes the focus only by click, so Tab skips it.
        if (!b.tabStop)
            box->txtBox()->setFocusPolicy(Qt::ClickFocus);
        m_boxes[b.index] = box;
        tabOrder << box->txtBox();
        // The lookup is built right after the key box, so its name box follows the key in the Tab
        // order.
        if (k.hasLookup && b.index == EditBox::Key)
            buildLookup(top, LookupLeft, right - LookupLeft);
        if (k.hasLookup && b.index == EditBox::Key && ufDrivWidget())
            tabOrder << ufDrivWidget();
    }

    HCText* key = m_boxes[EditBox::Key];
    key->setConvertCase(1);
    key->setBackColor(winColor(8454143));
    chkAutoCode = new QCheckBox(QStringLiteral("자동(&A)"), pnlMain);
    // The initial tick matches setKeyLocked(true) below; the constructor then reconciles both with
    // the stored setting.
    chkAutoCode->setChecked(true);
    chkAutoCode->setGeometry(twipsRect(AutoCodeLeft, rowTop(0), AutoCodeWidth, RowHeight));
    chkHidden = new QCheckBox(QStringLiteral("자료종결(숨김)"), pnlMain);
    chkHidden->setStyleSheet(QStringLiteral("QCheckBox { color: rgb(255,0,0); font-weight: bold; }"));
    chkHidden->setGeometry(twipsRect(right - HiddenWidth, rowTop(k.hiddenRow), HiddenWidth, RowHeight));
    setKeyLocked(true);

    if (k.hasZipcode)
        buildZipcode();

    // rows is one past the lowest row used. For the stop, rowTop(3) = 1245, so the line is at 1275
    // and the buttons at 1365.
    const int lineTop = rowTop(rows) + 30;
    auto* line = new QFrame(pnlMain);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(twipsRect(Margin, lineTop, inner, 30));
    const int bottomTop = lineTop + 90;
    m_chkContinueAdd = new QCheckBox(QStringLiteral("계속 등록하기(&N)"), pnlMain);
    m_chkContinueAdd->setGeometry(twipsRect(Margin, bottomTop + 45, 2000, RowHeight));
    m_chkContinueAdd->setVisible(false);
    Label1 = new QLabel(QStringLiteral("『 *는 필수입력』"), pnlMain);
    Label1->setGeometry(twipsRect(Margin + 2100, bottomTop + 60, 1800, RowHeight));
    btnSave = new PictureButton(QStringLiteral("저장 F2  "), pnlMain);
    btnSave->setGeometry(twipsRect(right - 2 * ButtonWidth - 60, bottomTop, ButtonWidth, ButtonHeight));
    btnClose = new PictureButton(QStringLiteral("닫기 &C   "), pnlMain);
    btnClose->setGeometry(twipsRect(right - ButtonWidth, bottomTop, ButtonWidth, ButtonHeight));
    btnClose->setFocusPolicy(Qt::ClickFocus);
    FocusValidation::setCausesValidation(btnClose, false);
    noAutoDefault(btnSave);
    noAutoDefault(btnClose);

    tabOrder << btnSave << m_chkContinueAdd << chkAutoCode << chkHidden;
    // Chains the collected widgets so Tab follows the kind's box order, then the bottom controls.
    for (int i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(chkAutoCode, &QCheckBox::clicked, this, [this] { applyAutoCode(true); });
    // While the key box is locked, each keystroke is dropped and the kind's lockedKeyNotice is
    // shown.
    connect(key, &HCText::KeyPress, this, [this](KeyPressArgs& a) {
        if (m_boxes[EditBox::Key]->locked()) {
            a.keyAscii = 0;
            MsgInfo(m_save.kind().lockedKeyNotice);
        }
    });
    // checkKeyBox may rewrite the key inside v; the box takes the new text only when it differs
    // from what is shown.
    connect(key, &HCText::Validate, this, [this](bool& cancel) {
        EditValues v = values();
        cancel = !m_save.checkKeyBox(v);
        if (v.box(EditBox::Key) != FieldText(EditBox::Key))
            m_boxes[EditBox::Key]->setText(v.box(EditBox::Key));
    });
    // Through key preview, F2 saves from whichever control has the focus.
    SetKeyPreview(this, [this](KeyArgs& a) {
        if (a.keyCode == WinKey::F2)
            Save();
    });
}

// The driver's postal-code button and box: a new code empties the address,
// Enter looks it up.
void MasterRecordDialog::buildZipcode()
{
    HCText* zip = m_boxes[EditKinds::ZipBox];
    btnZipcode = new PictureButton(QString(), pnlMain);
    btnZipcode->setText(QStringLiteral("…"));
    btnZipcode->setFocusPolicy(Qt::ClickFocus);
    // A square button, as tall as the postal-code box, 4 pixels to its right.
    btnZipcode->setGeometry(zip->geometry().right() + 4, zip->y(), zip->height(), zip->height());
    noAutoDefault(btnZipcode);
    connect(btnZipcode, &QPushButton::clicked, this, [this] {
        SetZipAddress(m_boxes[EditKinds::ZipBox], m_boxes[EditKinds::Addr1Box],
                      m_boxes[EditKinds::Addr2Box]);
    });
    // A new postal code asks for a new address.
    connect(zip, &HCText::Change, this, [this] { m_boxes[EditKinds::Addr1Box]->setText(QString()); });
    connect(zip, &HCText::KeyPress, this, &MasterRecordDialog::zipEnter);
}

void MasterRecordDialog::zipEnter(KeyPressArgs& a)
{
    // Only Enter (character code 13) is handled; other keys pass through unchanged.
    if (a.keyAscii != 13)
        return;
    a.keyAscii = 0;
    HCText* zip = m_boxes[EditKinds::ZipBox];
    HCText* addr1 = m_boxes[EditKinds::Addr1Box];
    // Enter looks the code up only while the address is still empty and a code is typed; otherwise
    // it just moves on to the memo.
    if (addr1->text().isEmpty() && !zip->text().isEmpty()) {
        SetZipAddress(zip, addr1, m_boxes[EditKinds::Addr2Box]);
        focusBox(EditKinds::Addr2Box);
    } else {
        focusBox(EditBox::Memo);
    }
}

void MasterRecordDialog::setKeyLocked(bool locked)
{
    HCText* key = m_boxes[EditBox::Key];
    key->setLocked(locked);
    // A locked key box can still be clicked but is skipped by Tab.
    key->txtBox()->setFocusPolicy(locked ? Qt::ClickFocus : Qt::StrongFocus);
}

void MasterRecordDialog::applyAutoCode(bool store)
{
    // Only a change made while the dialog is visible is stored.
    if (store && isVisible())
        SaveAutoCodeSetting(objectName(), chkAutoCode->isChecked());
    // Mode 2 disables the box, so from then on the key stays locked whatever the tick says.
    if (!chkAutoCode->isEnabled())
        return;
    if (chkAutoCode->isChecked()) {
        setKeyLocked(true);
        // A ticked box means the key will be drawn, so any typed key is discarded.
        m_boxes[EditBox::Key]->setText(QString());
    } else {
        setKeyLocked(false);
        if (isVisible())
            focusBox(EditBox::Key);
    }
}

void MasterRecordDialog::SetFormMode(int mode, QWidget* opener, const QString& param)
{
    const MasterEditKind& k = m_save.kind();
    m_mode = mode;
    keepOpener(opener);
    if (mode == 1) {
        setWindowTitle(k.word + QStringLiteral(" - 『신규입력』"));
        // The vehicle kind has no paramBox, and an empty param leaves the box as ClearForm set it.
        if (k.paramBox >= 0 && !param.isEmpty())
            m_boxes[k.paramBox]->setText(param);
    } else if (mode == 2) {
        setWindowTitle(k.word + QStringLiteral(" - 『수정』"));
        // In edit mode param is the key of the record to read, and the key may not change.
        setKeyLocked(true);
        chkAutoCode->setEnabled(false);
        DispRec(param);
    }
}

void MasterRecordDialog::DispRec(const QString& key)
{
    const MasterEditKind& k = m_save.kind();
    EditValues v;
    try {
        // A false result leaves the boxes as they were; an exception is reported under the kind's
        // form name.
        if (!m_save.read(key, v))
            return;
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, QStringLiteral("DispRec"), OwnerKind::Form, k.formName);
        return;
    }
    // In the kind's order: the postal code before the address it empties.
    for (const EditBoxSpec& b : k.boxes)
        m_boxes[b.index]->setText(v.box(b.index));
    chkHidden->setChecked(v.hidden);
    if (k.hasLookup)
        showLookupName(v.lookupCode);
}

void MasterRecordDialog::ClearForm()
{
    // Number boxes reset to "0" and every other box to empty.
    for (HCText* box : std::as_const(m_boxes))
        box->setText(box->acceptType() == HCText::Number ? QStringLiteral("0") : QString());
    chkHidden->setChecked(false);
    if (isVisible())
        focusBox(m_boxes[EditBox::Key]->locked() ? m_save.kind().firstDataBox : EditBox::Key);
}

bool MasterRecordDialog::HiddenChecked() const
{
    return chkHidden->isChecked();
}

EditValues MasterRecordDialog::values() const
{
    EditValues v;
    v.mode = m_mode;
    v.autoCode = chkAutoCode->isChecked();
    v.hidden = chkHidden->isChecked();
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        v.boxes[it.key()] = it.value()->text();
    v.lookupCode = lookupCode();
    return v;
}

void MasterRecordDialog::takeBack(const EditValues& v)
{
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        if (it.value()->text() != v.box(it.key()))
            it.value()->setText(v.box(it.key()));
}

bool MasterRecordDialog::Save()
{
    EditValues v = values();
    const SaveOutcome out = m_save.save(v);
    // Values changed by the steps, such as a drawn key or a copied registration number, are shown
    // again even when the save fails.
    takeBack(v);
    if (!out.saved) {
        if (out.focus == EditFocus::Lookup)
            focusLookup();
        else if (out.focus != EditFocus::None)
            focusBox(out.focus);
        return false;
    }
    finishSave(out.addedRec);
    return true;
}

void MasterRecordDialog::finishSave(const QString& addedRec)
{
    // True means "계속 등록하기" is ticked, so the form is cleared for the next record.
    if (afterSave(m_mode, addedRec))
        ClearForm();
}

void MasterRecordDialog::focusBox(int n)
{
    // value() gives null for an index with no box, so no focus moves then.
    if (HCText* box = m_boxes.value(n))
        box->txtBox()->setFocus(Qt::OtherFocusReason);
}

void MasterRecordDialog::focusFirst()
{
    // An unlocked key comes first; with the key locked, the vehicle's driver box comes before the
    // first data box.
    if (!m_boxes[EditBox::Key]->locked())
        focusBox(EditBox::Key);
    else if (m_save.kind().hasLookup)
        focusLookup();
    else
        focusBox(m_save.kind().firstDataBox);
}

void MasterRecordDialog::showEvent(QShowEvent* e)
{
    MasterDialogFrame::showEvent(e);
    focusFirst();
}

// ---- the vehicle's driver box ----

void MasterRecordDialog::buildLookup(int top, int left, int width)
{
    Panel3D* caption = captionPanel(pnlMain, m_save.kind().lookupCaption, left, top);
    // captionPanel sets the standard label width, which is narrowed here to LookupLabelWidth.
    caption->setGeometry(twipsRect(left, top, LookupLabelWidth, RowHeight));
    ufDriv = new ucFindBox(pnlMain);
    ufDriv->setObjectName(QStringLiteral("ufDriv"));
    ufDriv->setFindType(int(RecordKind::Driver));
    ufDriv->setBAddNew(true);
    ufDriv->setIMEMode(HCText::ImeHangul);
    ufDriv->setFont(QFont(QStringLiteral("굴림"), 9));
    // For the vehicle, width = 7215 − 3400 = 3815, so the box starts at 4330 and is 2885 wide.
    ufDriv->setGeometry(twipsRect(left + LookupLabelWidth + 30, top, width - LookupLabelWidth - 30,
                                  RowHeight));
}

QWidget* MasterRecordDialog::ufDrivWidget() const
{
    // ufDriv is created only by buildLookup, for kinds that have a lookup.
    return ufDriv ? ufDriv->txtName : nullptr;
}

QString MasterRecordDialog::lookupCode() const
{
    return ufDriv ? ufDriv->code() : QString();
}

QString MasterRecordDialog::LookupText() const
{
    return ufDriv ? ufDriv->Text() : QString();
}

void MasterRecordDialog::showLookupName(const QString& code)
{
    if (ufDriv)
        ufDriv->FindName(code);
}

void MasterRecordDialog::focusLookup()
{
    if (QWidget* w = ufDrivWidget())
        w->setFocus(Qt::OtherFocusReason);
}

// Each subclass only pairs its kind table with its RecordKind.
FBStop_save::FBStop_save(QWidget* parent)
    : MasterRecordDialog(EditKinds::stop(), RecordKind::Stop, parent)
{
}

FBDriv_save::FBDriv_save(QWidget* parent)
    : MasterRecordDialog(EditKinds::driver(), RecordKind::Driver, parent)
{
}

FBCar_save::FBCar_save(QWidget* parent)
    : MasterRecordDialog(EditKinds::vehicle(), RecordKind::Vehicle, parent)
{
}
