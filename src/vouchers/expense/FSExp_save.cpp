/*
 * The travel-expense entry window builds the header panels and the line grid, wraps the grid in an
 * EntryGrid and hands that to an ExpenseVoucher engine, which stores each cell and the header
 * date. The window gives the engine its date box as source and display, the record finders and
 * remark picker as lookups, and shows each voucher number the engine announces through
 * voucherNoChanged. Button clicks, the grid's delete key and the date box's signals all lead to
 * the engine. The window itself keeps only the layout, the weekday label and where the focus goes
 * after an edit.
 */
#include "vouchers/expense/FSExp_save.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/forms/FormHelpers.h"
#include "core/text/TextHelpers.h"
#include "controls/FocusValidation.h"
#include "controls/HCDate.h"
#include "gridservices/GridLook.h"
#include "gridservices/SpreadMenu.h"
#include "gridservices/LayoutFiles.h"
#include "gridservices/entrygrid/EntryGrid.h"
#include "masterdata/lookup/RecordFinders.h"
#include "platform/Twips.h"
#include "platform/grid/GridView.h"
#include "platform/widgets/Panel3D.h"
#include "vouchers/expense/ExpenseVoucher.h"
#include "vouchers/expense/FSExp_BigoSel.h"
#include "vouchers/VoucherEntryWindow.h"
#include "vouchers/lists/VoucherLists.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QLabel>
#include <QPushButton>

namespace {
// Gap around the grid inside pnlList, used both when the grid is placed and on every resize.
constexpr int kGridMargin = 45;   // twips

QPushButton* makeButton(const QString& caption, const char* name, int left, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Not auto-default, so Enter in the grid or the date box never clicks a toolbar button.
    b->setAutoDefault(false);
    b->setGeometry(twipsRect(left, 53, 1215, 375));
    return b;
}

Panel3D* captionPanel(const QString& caption, const char* name, int left, QWidget* parent)
{
    auto* p = new Panel3D(caption, parent);
    p->setObjectName(QLatin1String(name));
    // All caption panels sit on the same line of pnlTop; only left differs.
    p->setGeometry(twipsRect(left, 98, 1110, 330));
    return p;
}

// The lookups of the grid: the record finders below the main toolbar,
// offering to register what they do not find.
ExpenseLookups gridLookups()
{
    ExpenseLookups l;
    // Each finder is placed below the main toolbar; the typed word goes in and the chosen record's
    // key comes back through key.
    l.findCar = [](const QString& w, QString& key) { return FindCar(w, key, MainToolbar(), 2, true); };
    l.findDriv = [](const QString& w, QString& key) { return FindDriv(w, key, MainToolbar(), 2, true); };
    l.findRute = [](const QString& w, QString& key) { return FindRute(w, key, MainToolbar(), 2, true); };
    // The remark picker is used as it stands: "" when nothing matched or nothing was chosen.
    l.pickRemark = &PickExpenseRemark;
    return l;
}
}

FSExp_save::FSExp_save(QWidget* parent)
    : QWidget(parent), m_layout(this, [this] { SaveFormIni(this, QString()); })
{
    setObjectName(QStringLiteral("FSExp_save"));
    setWindowTitle(QStringLiteral("여비지출 등록"));
    // The controls come first: EntryGrid wraps spList and the engine wraps the EntryGrid, so
    // neither can be built earlier.
    buildControls();
    m_entry = new EntryGrid(*spList, this);
    // ExpCol::Time is handed to takeTimesIn; the engine's startEntryRow puts the current time
    // there.
    m_entry->takeTimesIn(ExpCol::Time);
    m_voucher = std::make_unique<ExpenseVoucher>(*m_entry);
    m_voucher->setDateSource([this] { return hdField0->text(); });
    m_voucher->setDateShow([this](const QString& date) {
        // The box is set only when its text differs, so showing the date it already holds leaves
        // it alone.
        if (hdField0->text() != date)
            hdField0->setText(date);
    });
    ConnectVoucherEngine(this, *m_voucher, hdField0);
    m_voucher->setLookups(gridLookups());
    connect(m_voucher.get(), &ExpenseVoucher::voucherNoChanged, this, [this](long sno) {
        ShowVoucherNo(sno, lblCode, btnNew, btnDel);
    });
    // The engine's handler, wrapped so that the focus returns to the grid.
    m_entry->setEditEndedHandler([this](const CellEdit& e) {
        const EditOutcome outcome = m_voucher->editEnded(e);
        // A picker or message box took the focus: it comes back to the grid,
        // unless the edit ended because the focus went to another control of
        // this window (the date box after 새전표) or to another window.
        QWidget* focus = QApplication::focusWidget();
        const bool here = focus && isAncestorOf(focus);
        // The focus went to a widget inside the main MDI area but outside this window, such as
        // another child window the clerk switched to.
        const bool elsewhere = focus && !isAncestorOf(focus) && MainMdiArea()
                               && MainMdiArea()->isAncestorOf(focus);
        // Example: when the remark picker closes, the focus is neither in this window nor in the
        // MDI area, so both flags are false and the grid gets it back; after a click on the date
        // box, here is true and the focus stays.
        if (!here && !elsewhere)
            focusGrid();
        return outcome;
    });

    // Placement, style and grid design come before LoadFormIni, which loads the saved settings
    // onto the finished form.
    PlaceChildForm(this, 11175, 9195);
    SetFormStyle(this, true, false);
    designGrid();
    LoadFormIni(this, false, QString());
    // Clears the label's initial "0" before newVoucher starts an unsaved voucher.
    lblCode->setText(QString());
    newVoucher();
}

FSExp_save::~FSExp_save()
{
    // The grid goes after the engine: no edit end may reach it then.
    m_entry->setEditEndedHandler({});
}

void FSExp_save::buildControls()
{
    pnlTop1 = new Panel3D(this);
    pnlTop1->setObjectName(QStringLiteral("pnlTop1"));
    btnFind = makeButton(QStringLiteral("검색 F3  "), "btnFind", 45, pnlTop1);
    btnNew = makeButton(QStringLiteral("새전표(&N)    "), "btnNew", 6975, pnlTop1);
    btnDel = makeButton(QStringLiteral("전표삭제    "), "btnDel", 8235, pnlTop1);
    btnClose = makeButton(QStringLiteral("닫기 &C   "), "btnClose", 9765, pnlTop1);
    // The delete button's text is red whether the window is active or not.
    QPalette red = btnDel->palette();
    red.setColor(QPalette::Active, QPalette::ButtonText, QColor(255, 0, 0));
    red.setColor(QPalette::Inactive, QPalette::ButtonText, QColor(255, 0, 0));
    btnDel->setPalette(red);
    // Both start disabled; ShowVoucherNo, given both buttons, updates them with each voucher
    // number.
    btnNew->setEnabled(false);
    btnDel->setEnabled(false);
    // Closing works whatever the date box holds.
    FocusValidation::setCausesValidation(btnClose, false);

    pnlTop = new Panel3D(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlLabel0 = captionPanel(QStringLiteral("전표번호"), "pnlLabel0", 45, pnlTop);
    lblCode = new QLabel(QStringLiteral("0"), pnlTop);
    lblCode->setObjectName(QStringLiteral("lblCode"));
    lblCode->setGeometry(twipsRect(1215, 98, 1635, 330));
    lblCode->setFrameStyle(QFrame::Panel | QFrame::Plain);
    lblCode->setAlignment(Qt::AlignCenter);
    lblCode->setFont(QFont(QStringLiteral("굴림"), 11.25));
    pnlLabel2 = captionPanel(QStringLiteral("전표일자"), "pnlLabel2", 5805, pnlTop);
    hdField0 = new HCDate(pnlTop);
    hdField0->setObjectName(QStringLiteral("hdField0"));
    hdField0->setFont(QFont(QStringLiteral("굴림체"), 9.75));
    hdField0->setGeometry(twipsRect(6975, 98, 1545, 330));
    lblWeek = new QLabel(pnlTop);
    lblWeek->setObjectName(QStringLiteral("lblWeek"));
    lblWeek->move(twipsRect(8640, 158, 0, 0).topLeft());

    pnlList = new Panel3D(this);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    spList = new GridView(pnlList);
    spList->setObjectName(QStringLiteral("spList"));
    // Only moved here; its size comes from resizeEvent.
    spList->move(twipsToPixelsX(kGridMargin), twipsToPixelsY(kGridMargin));

    connect(btnNew, &QPushButton::clicked, this, &FSExp_save::newVoucher);
    connect(btnDel, &QPushButton::clicked, this, &FSExp_save::deleteVoucher);
    connect(btnClose, &QPushButton::clicked, this, [this] { UnloadForm(this); });
    // Change only updates the weekday; EditEnded passes the box's text to the engine, which writes
    // a stored voucher's date.
    connect(hdField0, &HCDate::Change, this, &FSExp_save::dateChanged);
    connect(hdField0, &HCDate::EditEnded, this, [this] { m_voucher->dateEditEnded(hdField0->text()); });
    // "FSExp_sel" is the id that ExpenseVoucherList gives the expense voucher list.
    ConnectVoucherListOpeners(this, btnFind, QStringLiteral("FSExp_sel"));
}

void FSExp_save::designGrid()
{
    GridStore& g = spList->store();
    g.setMaxCols(ExpCol::Count);
    const struct {
        int col;
        const char* header;
        double width;   // 0: the grid's default
    } columns[] = {{ExpCol::Car, "차호", 5.0},       {ExpCol::Driver, "기사", 5.0},
                   {ExpCol::Route, "코스노선", 0},    {ExpCol::Time, "시간", 0},
                   {ExpCol::Remark, "적요", 46.6},    {ExpCol::Amount, "금액", 12.0},
                   {ExpCol::Seq, "seq", 10.0},        {ExpCol::RouteKey, "코스노선코드", 0}};
    for (const auto& c : columns) {
        g.setText(c.col, 0, QString::fromUtf8(c.header));
        if (c.width > 0)
            g.setColWidth(c.col, c.width);
    }
    g.setColWidth(0, 3.25);
    // Seq and RouteKey stay hidden: the engine keeps the line number and the route's sn there,
    // while the clerk sees code3 in Route.
    g.setColHidden(ExpCol::Seq, true);
    g.setColHidden(ExpCol::RouteKey, true);
    for (int c : {ExpCol::Car, ExpCol::Route, ExpCol::Time})
        g.setTypeHAlign(c, -1, HAlign::Center);
    CommonSpreadDesign(g, false, true, false, false, true);
    // Amounts use the application's amount decimal places, as the voucher list's sum column does.
    SetNumberCell(g, ExpCol::Amount, app().gAmountDecPlaces, true, -1, true);

    // The grid's line-delete key goes through deleteLine and its confirmation.
    ConnectLineDeleteKey(this, *spList, [this] { deleteLine(); });
    ConnectSpreadMenuAndWidths(this, *spList);
}

void FSExp_save::focusGrid()
{
    m_entry->focusGrid();
}

void FSExp_save::newVoucher()
{
    m_voucher->newVoucher();
    // After a new voucher the clerk starts at the date box.
    FocusVoucherDate(this, hdField0);
}

void FSExp_save::DispData(long ncode)
{
    // Opening a voucher from a list goes through ShowVoucherInWindow with the engine and the date
    // box.
    ShowVoucherInWindow(this, *m_voucher, hdField0, ncode);
}

void FSExp_save::dateChanged()
{
    // The weekday follows the typing; the date is written when its edit ends.
    ShowWeekdayOfDate(hdField0->text(), lblWeek);
}

void FSExp_save::deleteVoucher()
{
    // isStored tells the confirmation whether there is a stored voucher to delete; a false answer
    // stops here.
    if (!ConfirmVoucherDelete(m_voucher->isStored(), QStringLiteral("여비지출을"),
                              QStringLiteral("여비지출 삭제"), *m_entry))
        return;
    // The date box takes the focus only when the delete succeeded.
    if (m_voucher->DeleteVoucher())
        FocusVoucherDate(this, hdField0);
}

void FSExp_save::deleteLine()
{
    // The engine puts the clerk at the entry row, or at the date box of a
    // new voucher when this one went on another computer.
    if (m_voucher->ConfirmLineDelete())
        m_voucher->DeleteLine();
}

void FSExp_save::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // When keepMinimum returns false, the layout below is skipped for this resize.
    if (!m_layout.keepMinimum())
        return;
    const int w = width();
    // Bands in twips: the toolbar from 0 to 480, the header from 495 for 525, the list from 1035,
    // 15 twips under the header's end at 1020.
    pnlTop1->setGeometry(0, 0, w, twipsToPixelsY(480));
    pnlTop->setGeometry(0, twipsToPixelsY(495), w, twipsToPixelsY(525));
    const int top = twipsToPixelsY(1035);
    // qMax keeps a window shorter than the bands from giving negative sizes.
    pnlList->setGeometry(0, top, w, qMax(0, height() - top));
    const int mx = twipsToPixelsX(kGridMargin), my = twipsToPixelsY(kGridMargin);
    // The grid fills pnlList less kGridMargin on each side, so twice the margin comes off each
    // dimension.
    spList->setGeometry(mx, my, qMax(0, pnlList->width() - 2 * mx),
                        qMax(0, pnlList->height() - 2 * my));
}

void RegisterExpenseVoucherForms()
{
    // The window is created by name through this factory; the two voucher lists are registered
    // with it.
    RegisterForm(QStringLiteral("FSExp_save"), [] { return new FSExp_save; });
    RegisterVoucherListForms();
}
