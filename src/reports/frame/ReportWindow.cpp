/*
 * Builds a report window from its definition and drives its query, print and export. The
 * constructor lays out the two strips, the period or year box, the filter boxes, the notes, the
 * buttons and the grid. load then sizes the window, sets the starting period and prepares the
 * grid. Refresh_Sheet reads every box into ReportInputs and passes them to RunReport. After a
 * successful run it keeps those inputs for the print header. Function keys reach previewKey
 * through the key preview, and resizeEvent stretches the strips and the grid with the window.
 */
#include "reports/frame/ReportWindow.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/KeyPreview.h"
#include "core/notice/TransientNotice.h"
#include "controls/FocusForTyping.h"
#include "controls/HCTerm.h"
#include "controls/SelectOnFocus.h"
#include "gridservices/SpreadMenu.h"
#include "gridservices/LayoutFiles.h"
#include "gridservices/export/ExcelExport.h"
#include "gridservices/print/cFpPreview.h"
#include "platform/Clock.h"
#include "platform/KeyArgs.h"
#include "platform/Twips.h"
#include "platform/grid/GridView.h"
#include "platform/widgets/Panel3D.h"
#include "platform/widgets/PictureButton.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportStatement.h"
#include "reports/frame/FilterBoxes.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace report;

namespace {
// These measures are in twips and are converted by twipsRect and twipsToPixels. The list panel
// starts at kListTop and takes the rest of kReportHeightTwips.
constexpr int kStripHeight = 480;
constexpr int kListTop = 990;
constexpr int kGridInset = 45;

// The wait cursor shows for the object's scope and is restored on every way out of that scope.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

PictureButton* commandButton(const QString& caption, const QString& name, int left,
                             QWidget* parent)
{
    auto* b = new PictureButton(caption, parent);
    b->setObjectName(name);
    // Every command button shares one top and size; only the left edge differs.
    b->setGeometry(twipsRect(left, 45, 1125, 375));
    b->setFont(QFont(QStringLiteral("굴림"), 9));
    // With autoDefault off, the button does not become the default button when it takes focus.
    b->setAutoDefault(false);
    return b;
}
}

ReportWindow::ReportWindow(const ReportDefinition& def, QWidget* parent)
    : QWidget(parent), m_def(def), m_layout(this, [this] { SaveFormIni(this, QString()); })
{
    setObjectName(def.name);
    setWindowTitle(def.caption);
    buildWindow();
    // load uses the widgets that buildWindow creates, so it must run second.
    load();
}

ReportWindow::~ReportWindow() = default;

Panel3D* ReportWindow::panel(ReportPanel p) const
{
    // Any panel other than Top maps to the bottom strip.
    return p == ReportPanel::Top ? pnlTop : pnlBottom;
}

QLabel* ReportWindow::label(const QString& text, ReportPanel p, QPoint at)
{
    auto* l = new QLabel(text, panel(p));
    l->setFont(QFont(QStringLiteral("굴림"), 9));
    l->move(twipsToPixelsX(at.x()), twipsToPixelsY(at.y()));
    // adjustSize fits the label to its text, so the definition gives only its position.
    l->adjustSize();
    return l;
}

void ReportWindow::buildWindow()
{
    const int w = widthTwips(m_def.width);
    const bool wide = m_def.width == ReportWidth::Wide;
    pnlTop = new Panel3D(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setGeometry(twipsRect(0, 0, w, kStripHeight));
    pnlBottom = new Panel3D(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    // The bottom strip starts at 495 twips, just under the 480-twip top strip.
    pnlBottom->setGeometry(twipsRect(0, 495, w, kStripHeight));
    pnlList = new Panel3D(this);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    pnlList->setGeometry(twipsRect(0, kListTop, w, kReportHeightTwips - kListTop));
    spList = new GridView(pnlList);
    spList->setObjectName(QStringLiteral("spList"));

    // The period is built before the filters, so its label is Label1(0) and the filter labels are
    // numbered from Label1(1) upward.
    buildPeriod();
    buildFilters();
    for (const NoteLabel& n : m_def.notes)
        label(n.text, n.panel, n.at)->setObjectName(QStringLiteral("Label2"));

    // Wide reports move the buttons right, to 11520 and 12690 twips instead of 7515 and 8685.
    const int left1 = wide ? 11520 : 7515;
    const int left2 = wide ? 12690 : 8685;
    btnExcel = commandButton(QStringLiteral("엑셀 F8  "), QStringLiteral("btnExcel"), left1, pnlTop);
    btnClose = commandButton(QStringLiteral("닫기 &C   "), QStringLiteral("btnClose"), left2, pnlTop);
    btnQuery = commandButton(QStringLiteral("조회 F5  "), QStringLiteral("btnQuery"), left1, pnlBottom);
    btnPrint = commandButton(QStringLiteral("인쇄 F7  "), QStringLiteral("btnPrint"), left2, pnlBottom);

    connect(btnQuery, &QPushButton::clicked, this, &ReportWindow::Refresh_Sheet);
    connect(btnPrint, &QPushButton::clicked, this, &ReportWindow::PrintReport);
    connect(btnExcel, &QPushButton::clicked, this, &ReportWindow::ExportExcel);
    connect(btnClose, &QPushButton::clicked, this, [this] { UnloadForm(this); });
    ConnectSpreadMenuAndWidths(this, *spList);
    // Keys reach previewKey before the focused control.
    SetKeyPreview(this, [this](KeyArgs& a) { previewKey(a); }, {},
                  {Qt::Key_F3, int(Qt::ShiftModifier) | Qt::Key_F3});
}

void ReportWindow::buildPeriod()
{
    const PeriodPlace& p = m_def.period;
    // A year report gets only the year box and returns here, so hmDate stays null; any other
    // report gets the period box and txtYear stays null. The rest of the class tests these
    // pointers to tell the two kinds apart.
    if (p.input == PeriodInput::Year) {
        label(QStringLiteral("기준년도:"), p.panel, p.labelAt)->setObjectName(QStringLiteral("Label1(0)"));
        txtYear = new QLineEdit(panel(p.panel));
        txtYear->setObjectName(QStringLiteral("txtYear"));
        txtYear->setMaxLength(4);
        txtYear->setGeometry(twipsRect(p.boxAt.x(), p.boxAt.y(), 735, 330));
        // The window filters the year box's keys, so Return, Up and Down move the focus as Tab
        // does (see eventFilter).
        txtYear->installEventFilter(this);
        SelectOnFocus(txtYear);
        return;
    }
    label(QStringLiteral("전표일자:"), p.panel, p.labelAt)->setObjectName(QStringLiteral("Label1(0)"));
    hmDate = new HCTerm(panel(p.panel));
    hmDate->setObjectName(QStringLiteral("hmDate"));
    hmDate->setFont(QFont(QStringLiteral("굴림체"), 9.75));
    hmDate->setGeometry(twipsRect(p.boxAt.x(), p.boxAt.y(), 3885, 390));
}

void ReportWindow::buildFilters()
{
    // Label numbers run across all filters, two per filter.
    int labelNo = 1;
    for (const FilterDef& f : m_def.filters) {
        // Both sides are made before the Box is appended.
        Box box{&f, {nullptr, nullptr}};
        for (int i = 0; i < 2; ++i) {
            label(f.labels[i], f.panel, f.labelAt[i])
                ->setObjectName(QStringLiteral("Label1(%1)").arg(labelNo++));
            box.widget[i] = MakeFilterBox(f, i, panel(f.panel));
        }
        // Box keeps a pointer into m_def.filters, which stays valid as long as the definition
        // does.
        m_boxes.append(box);
    }
}

void ReportWindow::load()
{
    const int w = widthTwips(m_def.width);
    PlaceChildForm(this, w, kReportHeightTwips);
    // Only a window that is its own frame is resized here.
    if (FormFrame(this) == this)
        resize(twipsToPixelsX(w), twipsToPixelsY(kReportHeightTwips));
    SetFormStyle(this, true, true);
    // A ThisYear period starts on the current year; any other period input starts on the current
    // month.
    if (hmDate) {
        if (m_def.period.input == PeriodInput::ThisYear)
            hmDate->ThisYear();
        else
            hmDate->ThisMonth();
    }
    if (txtYear)
        txtYear->setText(QString::number(app().clock().today().year()));
    SetupReportGrid(m_def, spList->store());
    // Saved settings load last, after the grid is set up.
    LoadFormIni(this, false, QString());
}

ReportInputs ReportWindow::inputs() const
{
    ReportInputs in;
    if (hmDate) {
        in.dateFrom = hmDate->text1();
        in.dateTo = hmDate->text2();
    }
    if (txtYear)
        in.year = txtYear->text();
    // Each filter is stored under its name, with both sides read by ReadFilterBox.
    for (const Box& b : m_boxes)
        in.set(b.filter->name, ReadFilterBox(*b.filter, b.widget[0]),
               ReadFilterBox(*b.filter, b.widget[1]));
    return in;
}

QWidget* ReportWindow::filterBox(const QString& filter, int index) const
{
    for (const Box& b : m_boxes)
        if (b.filter->name == filter)
            return b.widget[index];
    return nullptr;
}

QWidget* ReportWindow::periodBox() const
{
    // The year box is used when present; otherwise hmDate is returned.
    if (txtYear)
        return txtYear;
    return hmDate;
}

QWidget* ReportWindow::refusedBox(const ReportInputs& in) const
{
    // Only a year that is not four digits is reported here. A failed run with a valid year returns
    // null, so Refresh_Sheet goes on to the grid.
    if (txtYear && !IsFourDigitYear(in.year))
        return txtYear;
    return nullptr;
}

void ReportWindow::Refresh_Sheet()
{
    const ReportInputs in = inputs();
    // n is RunReport's row count; a negative value marks a failed run.
    long n = 0;
    {
        // The inner scope ends the wait cursor before any notice or focus change.
        WaitCursor wait;
        n = RunReport(m_def, in, spList->store());
    }
    // A failed query has emptied the grid: no printout may name its inputs.
    if (n >= 0)
        m_queried = in;
    else
        m_queried.reset();
    // A refused input keeps the clerk in its box to mend it.
    if (QWidget* box = n < 0 ? refusedBox(in) : nullptr) {
        // The refused box gets the focus only while it is showing. The method returns either way,
        // so the focus does not move to the grid.
        if (box->isVisible())
            FocusForTyping(box);
        return;
    }
    // An empty result shows a half-second notice, but only while the window is visible.
    if (n == 0 && isVisible())
        ShowTransientNotice(QStringLiteral("검색된 결과가 없습니다."), 500);
    // Every run that was not refused ends with the focus on the grid, if the grid is visible.
    if (spList->isVisible())
        spList->setFocus();
}

void ReportWindow::PrintReport()
{
    // Worded as the export's message for an empty grid.
    if (spList->store().dataRowCnt() == 0) {
        MsgInfo(QStringLiteral("인쇄할 데이터가 없습니다.\r\n자료 검색후 인쇄하세요."));
        return;
    }
    // When Preview returns null, nothing is printed.
    cFpPreview* preview = Preview();
    if (!preview)
        return;
    // The centre header uses the inputs of the last successful query, or what the boxes hold now
    // when there is none. The left margin comes from the definition; the other margins are fixed
    // at 0.5.
    preview->SpreadPreview(spList->store(), m_def.name, GetFormTitle(windowTitle(), m_def.name),
                           app().gPrintHeadLeft, PrintCentreHeader(m_def, m_queried.value_or(inputs())),
                           int(m_def.print.orientation), m_def.print.leftMargin, 0.5, 0.5, 0.5,
                           true, 1, QString());
}

void ReportWindow::ExportExcel()
{
    ExportToExcelFile(spList->store(), QStringLiteral("Sheet1"), true, false, false, true, true);
}

void ReportWindow::previewKey(KeyArgs& a)
{
    // Any press with Alt or Ctrl is ignored, so only plain or Shift presses run commands; Shift+F5
    // still queries.
    if (a.shift & (WinShift::Alt | WinShift::Ctrl))
        return;
    switch (a.keyCode) {
    case WinKey::F3:
        FocusForTyping(periodBox());
        break;
    case WinKey::F5:
        Refresh_Sheet();
        break;
    case WinKey::F7:
        PrintReport();
        break;
    case WinKey::F8:
        ExportExcel();
        break;
    default:
        break;
    }
}

void ReportWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The window opens with the period (or year) box ready for typing.
    if (!m_shown) {
        // m_shown limits this to the first show, not to a later hide and show.
        m_shown = true;
        FocusForTyping(periodBox());
    }
}

bool ReportWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtYear) {
        if (e->type() == QEvent::KeyPress) {
            // Keys are compared as Windows key codes through winKeyCode.
            const int key = winKeyCode(static_cast<QKeyEvent*>(e));
            if (key == WinKey::Return || key == WinKey::Down || key == WinKey::Up) {
                EnterKeyToTab(key);
                // Returning true keeps these keys from reaching the line edit itself.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, e);
}

void ReportWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Children are laid out only when m_layout.keepMinimum() is true.
    if (!m_layout.keepMinimum())
        return;
    const int w = width();
    pnlTop->resize(w, pnlTop->height());
    pnlBottom->resize(w, pnlBottom->height());
    const int listTop = twipsToPixelsY(kListTop);
    // std::max keeps the list height non-negative: a window shorter than the list top gives a
    // zero-height list.
    pnlList->setGeometry(0, listTop, w, std::max(0, height() - listTop));
    const int ix = twipsToPixelsX(kGridInset), iy = twipsToPixelsY(kGridInset);
    // The grid sits kGridInset twips inside the list panel on each side, and is clamped at zero
    // the same way.
    spList->setGeometry(ix, iy, std::max(0, pnlList->width() - 2 * ix),
                        std::max(0, pnlList->height() - 2 * iy));
}

