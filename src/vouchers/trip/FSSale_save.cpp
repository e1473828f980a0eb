/*
 * Implements the trip-voucher entry window. It builds the header boxes, the line grid and a
 * one-row sums strip, then hands the grid to a TripLineEngine that does all reading and writing of
 * lines. The window serves as the engine's TripVoucherHeader, so the engine reads the route, car,
 * driver and date from the boxes and asks the window to clear or show a header. Choices in the
 * route, car and driver boxes go through CheckFirstRow and UpdateMaster on the engine, and
 * moveOnFrom then moves the focus on. The constructor ends with newVoucher, so the window opens on
 * a new voucher.
 */
#include "vouchers/trip/FSSale_save.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/db/DataAccess.h"
#include "core/forms/FormHelpers.h"
#include "core/text/TextHelpers.h"
#include "controls/HCDate.h"
#include "gridservices/SpreadMenu.h"
#include "gridservices/LayoutFiles.h"
#include "gridservices/entrygrid/EntryGrid.h"
#include "masterdata/lookup/NameLookups.h"
#include "masterdata/lookup/RecordFinders.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "masterdata/lookupboxes/ucRuteBox.h"
#include "platform/Twips.h"
#include "platform/grid/GridView.h"
#include "platform/widgets/Panel3D.h"
#include "platform/widgets/PictureButton.h"
#include "vouchers/VoucherEntryWindow.h"

#include <QCloseEvent>
#include <QLabel>

#include <algorithm>
#include <array>

namespace {
// The object name, also used as the owner name in error reports.
const QString kName = QStringLiteral("FSSale_save");
constexpr int kWidth = 11175;
constexpr int kHeight = 9195;

// Sets the point size as a fraction, such as 11.25 or 9.75, which the integer QFont constructor
// cannot take.
QFont namedFont(const QString& family, double points)
{
    QFont f(family);
    f.setPointSizeF(points);
    return f;
}

// Makes the caption plates, white text on a fixed colour, all 1110 x 330 twips, each placed before
// the box it names.
Panel3D* captionPanel(QWidget* parent, const QString& caption, int left, int top)
{
    auto* p = new Panel3D(caption, parent);
    p->setBackColor(winColor(8421376));
    p->setForeColor(QColor(255, 255, 255));
    p->setGeometry(twipsRect(left, top, 1110, 330));
    return p;
}
}

// m_layout gets a callback that saves the window's layout through SaveFormIni.
FSSale_save::FSSale_save(QWidget* parent)
    : QWidget(parent), m_layout(this, [this] { SaveFormIni(this, QString()); })
{
    setObjectName(kName);
    setWindowTitle(QStringLiteral("운행전표"));
    buildControls();
    PlaceChildForm(this, kWidth, kHeight);
    SetFormStyle(this, true, false);

    // The EntryGrid wraps spList and must exist before the engine, which takes it by reference.
    // m_grid is declared before m_engine, so the engine is destroyed first.
    m_grid = std::make_unique<EntryGrid>(*spList);
    // The window passes itself as the header through its private TripVoucherHeader base, which is
    // reachable inside the class.
    TripVoucherHeader& header = *this;
    m_engine = std::make_unique<TripLineEngine>(*m_grid, header);
    // Each change of the current voucher number updates lblCode and the New and Delete buttons
    // through ShowVoucherNo. The direct call below sets that state for no voucher before any
    // signal arrives.
    connect(m_engine.get(), &VoucherLineEngine::voucherNoChanged, this,
            [this](long sno) { ShowVoucherNo(sno, lblCode, btnNew, btnDel); });
    ConnectVoucherEngine(this, *m_engine, hdField0);
    ShowVoucherNo(0, lblCode, btnNew, btnDel);
    // designGrid comes first because the sums strip is built from the list grid's columns.
    m_engine->designGrid();
    m_engine->setSumsStrip(*spTotal);
    // A stop typed in the grid is resolved through FindStop, which fills code and returns the
    // stop's name.
    m_engine->setStopLookup([](const QString& word, QString& code) {
        return FindStop(word, code, MainToolbar(), 2, true);
    });

    // The saved layout is loaded before the first voucher is started.
    LoadFormIni(this, false, QString());
    newVoucher();
}

FSSale_save::~FSSale_save() = default;

// Creates every control at fixed twip positions inside its panel; resizeEvent sizes the panels and
// grids.
void FSSale_save::buildControls()
{
    pnlTop1 = new Panel3D(this);
    pnlTop = new Panel3D(this);
    pnlList = new Panel3D(this);
    pnlBottom = new Panel3D(this);
    for (Panel3D* p : {pnlTop1, pnlTop, pnlList, pnlBottom})
        p->setCaption(QString());

    btnFind = new PictureButton(QStringLiteral("검색 F3  "), pnlTop1);
    btnFind->setGeometry(twipsRect(45, 45, 1215, 375));
    captionPanel(pnlTop1, QStringLiteral("전표번호"), 1845, 60);
    lblCode = new QLabel(QStringLiteral("0"), pnlTop1);
    lblCode->setGeometry(twipsRect(3015, 60, 1140, 330));
    lblCode->setFrameShape(QFrame::Box);
    lblCode->setAlignment(Qt::AlignCenter);
    lblCode->setFont(namedFont(QStringLiteral("굴림"), 11.25));
    auto* userCaption = captionPanel(pnlTop1, QStringLiteral("입력자명"), 4590, 60);
    // The writer's caption and name label are created but hidden. clearHeader and showHeader still
    // keep lblUser's text current.
    userCaption->hide();
    lblUser = new QLabel(QStringLiteral("xxx"), pnlTop1);
    lblUser->move(twipsToPixelsX(5805), twipsToPixelsY(135));
    lblUser->hide();
    btnNew = new PictureButton(QStringLiteral("새전표(&N)    "), pnlTop1);
    btnNew->setGeometry(twipsRect(6975, 45, 1215, 375));
    // New and Delete start disabled; ShowVoucherNo decides their state from then on.
    btnNew->setEnabled(false);
    btnDel = new PictureButton(QStringLiteral("전표삭제    "), pnlTop1);
    btnDel->setGeometry(twipsRect(8235, 45, 1215, 375));
    btnDel->setForeColor(QColor(255, 0, 0));
    btnDel->setEnabled(false);
    btnClose = new PictureButton(QStringLiteral("닫기 &C   "), pnlTop1);
    btnClose->setGeometry(twipsRect(9765, 45, 1215, 375));
    btnClose->setFocusPolicy(Qt::NoFocus);   // closing does not check the date box

    captionPanel(pnlTop, QStringLiteral("전표일자"), 90, 90);
    hdField0 = new HCDate(pnlTop);
    hdField0->setGeometry(twipsRect(1260, 90, 1545, 330));
    hdField0->setFont(namedFont(QStringLiteral("굴림체"), 9.75));
    // The date box does not accept an empty date.
    hdField0->setAllowEmpty(false);
    lblWeek = new QLabel(QStringLiteral("x요일"), pnlTop);
    lblWeek->move(twipsToPixelsX(2925), twipsToPixelsY(180));
    captionPanel(pnlTop, QStringLiteral("코스노선"), 4590, 90);
    ufRute = new ucRuteBox(pnlTop);
    ufRute->setGeometry(twipsRect(5760, 90, 5190, 330));
    captionPanel(pnlTop, QStringLiteral("차량번호"), 90, 495);
    ufCar = new ucFindBox(pnlTop);
    ufCar->setGeometry(twipsRect(1260, 495, 2895, 330));
    ufCar->setFindType(2);
    ufCar->setBAddNew(true);
    ufCar->setIMEMode(10);
    ufCar->setFont(namedFont(QStringLiteral("굴림"), 9));
    captionPanel(pnlTop, QStringLiteral("기사코드"), 4590, 495);
    ufDriv = new ucFindBox(pnlTop);
    ufDriv->setGeometry(twipsRect(5760, 495, 2175, 330));
    ufDriv->setFindType(0);
    ufDriv->setBAddNew(true);
    ufDriv->setIMEMode(10);
    ufDriv->setFont(namedFont(QStringLiteral("굴림"), 9));

    spList = new GridView(pnlList);
    spList->setObjectName(QStringLiteral("spList"));
    // The sums strip is a single row with no column headers or scroll bars and never takes the
    // focus. The engine's SumsStrip fills it.
    spTotal = new GridView(pnlBottom);
    spTotal->setObjectName(QStringLiteral("spTotal"));
    spTotal->setFocusPolicy(Qt::NoFocus);
    spTotal->store().setColHeaderRows(0);
    spTotal->store().setMaxRows(1);
    GridSettings s = spTotal->store().settings();
    s.colHeadersShow = false;
    s.scrollBars = false;
    spTotal->store().setSettings(s);

    // Tab goes from the date to the route, the car and the driver, then into the grid.
    setTabOrder(hdField0, ufRute);
    setTabOrder(ufRute, ufCar);
    setTabOrder(ufCar, ufDriv);
    setTabOrder(ufDriv, spList);

    connect(btnNew, &QPushButton::clicked, this, &FSSale_save::newVoucher);
    connect(btnDel, &QPushButton::clicked, this, &FSSale_save::deleteVoucher);
    connect(btnClose, &QPushButton::clicked, this, [this] { UnloadForm(this); });
    // The search button opens the trip-voucher list FSSale_sel.
    ConnectVoucherListOpeners(this, btnFind, QStringLiteral("FSSale_sel"));
    // Typing in the date only updates the weekday label. The engine writes the date once the edit
    // ends.
    connect(hdField0, &HCDate::Change, this, &FSSale_save::dateChanged);
    connect(hdField0, &HCDate::EditEnded, this, [this] { m_engine->dateEditEnded(hdField0->text()); });
    connect(ufRute, &ucRuteBox::AfterFind, this, &FSSale_save::routeChosen);
    connect(ufCar, &ucFindBox::AfterFind, this, &FSSale_save::carChosen);
    connect(ufDriv, &ucFindBox::AfterFind, this, &FSSale_save::driverChosen);
    ConnectLineDeleteKey(this, *spList, [this] { m_engine->deleteActiveLine(); });
    ConnectSpreadMenuAndWidths(this, *spList);
}

// ---- the header ------------------------------------------------------------

long FSSale_save::voucherNo() const
{
    return m_engine->voucherNo();
}

QString FSSale_save::routeKey() const
{
    return ufRute->code();
}

QString FSSale_save::carKey() const
{
    return ufCar->code();
}

QString FSSale_save::driverKey() const
{
    return ufDriv->code();
}

QString FSSale_save::dealDate() const
{
    return hdField0->text();
}

void FSSale_save::clearHeader()
{
    // A cleared header shows the logged-in user, today's date and all three keys empty.
    lblUser->setText(app().gUserName);
    hdField0->ToDay();
    ufRute->setText(QString());
    ufCar->setText(QString());
    ufDriv->setText(QString());
}

void FSSale_save::showHeader(const TripVoucherData::Header& h)
{
    // A failing step is told and the next one follows.
    auto step = [](auto&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ShowUnexpectedError(e, QStringLiteral("DispMaster"), OwnerKind::Form, kName);
        }
    };
    // A box that shows its value already is left alone.
    step([&] {
        if (hdField0->text() != h.dealdate)
            hdField0->setText(h.dealdate);
    });
    // The writer's name is looked up only when the writer is not the current user.
    step([&] { lblUser->setText(h.writer == app().gUserCode ? app().gUserName : GetUserName(h.writer)); });
    step([&] {
        // The route number is compared as text, for example csno 12 against the box code "12", and
        // FindName runs only when they differ.
        if (const QString route = QString::number(h.csno); ufRute->code() != route)
            ufRute->FindName(route);
    });
    step([&] {
        if (ufCar->code() != h.cacode)
            ufCar->FindName(h.cacode);
    });
    step([&] {
        if (ufDriv->code() != h.dvcode)
            ufDriv->FindName(h.dvcode);
    });
}

void FSSale_save::newVoucher()
{
    m_engine->newVoucher();
    FocusVoucherDate(this, hdField0);
}

// ShowVoucherInWindow reads and shows the voucher through the engine.
void FSSale_save::DispData(long ncode)
{
    ShowVoucherInWindow(this, *m_engine, hdField0, ncode);
}

void FSSale_save::dateChanged()
{
    // The weekday follows the typing; the date is written when its edit ends.
    ShowWeekdayOfDate(hdField0->text(), lblWeek);
}

// A failed lookup changes nothing. If this choice completes the header while the grid is empty,
// CheckFirstRow adds the entry row first. The route is then written as a number; QString::toLong
// gives 0 for text that is not numeric.
void FSSale_save::routeChosen(bool succ)
{
    if (!succ)
        return;
    m_engine->CheckFirstRow();
    m_engine->UpdateMaster(TripVoucherData::HeaderField::Route, qint64(routeKey().toLong()));
    moveOnFrom(ufRute);
}

// If no driver is entered yet, the car's usual driver fills the driver box. That driver is written
// only after the car write succeeds. If the usual-driver lookup fails, the error is reported,
// usual is cleared, and the car is still written without a driver.
void FSSale_save::carChosen(bool succ)
{
    if (!succ)
        return;
    QString usual;
    try {
        if (driverKey().isEmpty()) {
            usual = TripVoucherData::CarDriver(carKey());
            if (!usual.isEmpty())
                ufDriv->FindName(usual);
        }
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, QStringLiteral("ufCar_AfterFind"), OwnerKind::Form, kName);
        usual.clear();
    }
    m_engine->CheckFirstRow();
    if (m_engine->UpdateMaster(TripVoucherData::HeaderField::Car, carKey()) && !usual.isEmpty())
        m_engine->UpdateMaster(TripVoucherData::HeaderField::Driver, usual);
    moveOnFrom(ufCar);
}

void FSSale_save::driverChosen(bool succ)
{
    if (!succ)
        return;
    // The driver goes through the same first-row check and header write as the route and the car.
    m_engine->CheckFirstRow();
    m_engine->UpdateMaster(TripVoucherData::HeaderField::Driver, driverKey());
    moveOnFrom(ufDriv);
}

void FSSale_save::moveOnFrom(QWidget* box)
{
    // A choice that started a new voucher (the shown one was gone) has put
    // the clerk at the date box.
    if (!box->isAncestorOf(window()->focusWidget()))
        return;
    // A complete header goes on to the entry row; otherwise to the next
    // header box after this one, round the three, that is still empty.
    if (isMasterReady()) {
        m_engine->focusEntryRow();
        return;
    }
    const std::array<std::pair<QWidget*, QString>, 3> boxes{
        {{ufRute, routeKey()}, {ufCar, carKey()}, {ufDriv, driverKey()}}};
    // For example, coming from ufCar (index 1) with the route filled and the driver empty, i = 1
    // gives index 2, ufDriv, which gets the focus. With the driver filled, i = 2 wraps to index 0,
    // ufRute. If all three are filled, the focus stays.
    const auto at = std::find_if(boxes.begin(), boxes.end(), [box](const auto& b) { return b.first == box; });
    for (size_t i = 1; i < boxes.size(); ++i) {
        const auto& next = boxes[(size_t(at - boxes.begin()) + i) % boxes.size()];
        if (next.second.isEmpty()) {
            next.first->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void FSSale_save::deleteVoucher()
{
    // ConfirmVoucherDelete is told whether a voucher number exists. After confirmation the engine
    // deletes the voucher, and only a successful delete moves the focus to the date box.
    const long sno = voucherNo();
    if (!ConfirmVoucherDelete(sno != 0, QStringLiteral("운행전표를"), QStringLiteral("운행전표 삭제"),
                              *m_grid))
        return;
    if (m_engine->DeleteVoucher())
        FocusVoucherDate(this, hdField0);
}

// ---- layout ----------------------------------------------------------------

void FSSale_save::resizeEvent(QResizeEvent* e)
{
    // The window uses fixed bands: 480 twips of top buttons, the 930-twip header from 495, a
    // 435-twip sums band pinned to the bottom, and the list between 1440 twips and that band. For
    // example, at 15 twips per pixel and a height of 600, the list starts at 96 and is 475 tall.
    QWidget::resizeEvent(e);
    if (!m_layout.keepMinimum())
        return;
    const int w = width(), h = height();
    pnlTop1->setGeometry(0, 0, w, twipsToPixelsY(480));
    pnlTop->setGeometry(0, twipsToPixelsY(495), w, twipsToPixelsY(930));
    const int bottomH = twipsToPixelsY(435);
    pnlBottom->setGeometry(0, h - bottomH, w, bottomH);
    const int listTop = twipsToPixelsY(1440);
    pnlList->setGeometry(0, listTop, w, std::max(0, h - listTop - bottomH));
    // Both grids keep a 45-twip margin inside their panels, and std::max stops the sizes from
    // going negative.
    const int mx = twipsToPixelsX(45), my = twipsToPixelsY(45);
    spList->setGeometry(mx, my, std::max(0, pnlList->width() - 2 * mx),
                        std::max(0, pnlList->height() - 2 * my));
    spTotal->setGeometry(mx, my, std::max(0, pnlBottom->width() - 2 * mx),
                         std::max(0, pnlBottom->height() - 2 * my));
}

