/*
 * Shows the pages of the print job's grid in a preview control under a one-row toolbar, and routes
 * toolbar clicks to paging, zoom, the print dialog, page setup and closing. The constructor builds
 * the toolbar and registers the window with the service. On first show, formLoad maximizes the
 * window, applies the job's zoom, attaches the grid and sets the paging buttons. Buttons live in
 * m_buttons keyed by toolbar column, and each enable or disable also swaps in the picture index
 * given by the caller. After the print or page-setup dialog closes, the grid is attached again so
 * the pages follow any new settings.
 */
#include "gridservices/print/FrmSPPrint_Preview.h"

#include "gridservices/print/FrmSPPrint_PageSetup.h"
#include "gridservices/print/FrmSPPrint_PrintDlg.h"
#include "gridservices/print/GridPaginator.h"
#include "gridservices/print/PrintFonts.h"
#include "gridservices/print/PrintPictures.h"
#include "gridservices/print/SpreadPreviewControl.h"
#include "gridservices/print/cFpPreview.h"
#include "gridservices/print/PrintSetup.h"
#include "platform/Twips.h"
#include "platform/grid/GridStore.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor kToolbarBack(192, 192, 192);
const QColor kDisabledText(128, 128, 128);

// One toolbar button: its column, its caption, its picture index, and whether the caption sits
// left of the picture.
struct ButtonDef {
    int col;
    const char* caption;
    int picture;
    bool captionLeft;
};
// Columns 12 and 14 have no entry here, because column 14 holds the page counter and column 12
// stays empty.
constexpr ButtonDef kButtons[] = {
    {FrmSPPrint_Preview::ColNext, "Next", 7, true},
    {FrmSPPrint_Preview::ColPrevious, "Previous", 3, false},
    {FrmSPPrint_Preview::ColZoom, "Zoom", 1, false},
    {FrmSPPrint_Preview::ColPrint, "Print", 6, false},
    {FrmSPPrint_Preview::ColSetup, "Setup", 9, false},
    {FrmSPPrint_Preview::ColClose, "Close", 10, false},
};

QIcon pictureIcon(int idx)
{
    // The same picture enabled or not: the disabled look is a picture of its own.
    QIcon icon;
    const QPixmap pm = toolbarPicture(idx);
    // Giving the disabled state the same pixmap stops Qt from drawing its own greyed version.
    icon.addPixmap(pm, QIcon::Normal);
    icon.addPixmap(pm, QIcon::Disabled);
    return icon;
}
}

FrmSPPrint_Preview::FrmSPPrint_Preview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSPPrint_Preview"));
    setWindowTitle(QStringLiteral("스프레드 인쇄 미리보기"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(twipsToPixelsX(9090), twipsToPixelsY(7515));
    // Centres the window on the primary screen's available area when a screen exists.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());

    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("fpSpread1"));
    m_preview = new SpreadPreviewControl(this);
    m_preview->setObjectName(QStringLiteral("fpSpreadPreview1"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_toolbar);
    lay->addWidget(m_preview, 1);

    // Every page change in the control refreshes the counter.
    connect(m_preview, &SpreadPreviewControl::pageChange, this, [this] { UpdatePageCount(); });
    SetupToolbar();
    // The page setup's zoom reaches this window through the service.
    if (cFpPreview* s = Preview())
        s->adoptPreviewWindow(this);
}

FrmSPPrint_Preview::~FrmSPPrint_Preview() = default;

void FrmSPPrint_Preview::SetupToolbar()
{
    // Removes any earlier layout and child widgets, the counter included, so that SetupToolbar can
    // run again and rebuild everything from scratch.
    delete m_toolbar->layout();
    qDeleteAll(m_toolbar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    m_buttons.clear();
    m_captions.clear();

    m_toolbar->setAutoFillBackground(true);
    QPalette pal = m_toolbar->palette();
    pal.setColor(QPalette::Window, kToolbarBack);
    pal.setColor(QPalette::Button, kToolbarBack);
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    // Only disabled button text turns grey; enabled text stays black.
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, kDisabledText);
    m_toolbar->setPalette(pal);
    m_toolbar->setFont(printFont(QStringLiteral("MS Sans Serif"), 8));
    m_toolbar->setStyleSheet(QStringLiteral(
        "QToolTip { color: black; background-color: rgb(255,255,192); border: 1px solid black; }"));

    auto* row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(0, 1, 0, 1);
    row->setSpacing(0);
    const int spacer = 5;   // the narrow odd columns
    // Odd columns 1 to 17 become 5-pixel gaps. Each even column gets its button from kButtons, the
    // counter at column 14, or a 64-pixel blank at column 12.
    for (int col = 1; col <= 17; ++col) {
        if (col % 2 == 1) {
            row->addSpacing(spacer);
            continue;
        }
        if (col == ColCounter) {
            m_counter = new QLabel(m_toolbar);
            m_counter->setObjectName(QStringLiteral("pageCounter"));
            m_counter->setMinimumWidth(110);
            m_counter->setAlignment(Qt::AlignCenter);
            row->addWidget(m_counter);
            continue;
        }
        const ButtonDef* def = nullptr;
        for (const ButtonDef& b : kButtons)
            if (b.col == col)
                def = &b;
        if (!def) {
            row->addSpacing(64);   // the empty column
            continue;
        }
        auto* b = new QToolButton(m_toolbar);
        b->setObjectName(QStringLiteral("btn%1").arg(QLatin1String(def->caption)));
        b->setText(QLatin1String(def->caption));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(64);
        b->setIcon(pictureIcon(def->picture));
        // A right-to-left layout puts the caption left of the picture, as requested by Next's
        // entry.
        if (def->captionLeft)
            b->setLayoutDirection(Qt::RightToLeft);
        b->setToolTip(QLatin1String(def->caption));
        const int c = col;
        // The column is captured by value, so each button reports its own column to clickButton.
        connect(b, &QToolButton::clicked, this, [this, c] { clickButton(c); });
        m_buttons.insert(col, b);
        m_captions.insert(col, QLatin1String(def->caption));
        row->addWidget(b);
    }
    row->addStretch(1);
    // Fills the newly created counter at once instead of waiting for a page change.
    UpdatePageCount();
}

void FrmSPPrint_Preview::DisableButton(int col, int idx)
{
    setButtonEnabled(col, idx, false);
}

void FrmSPPrint_Preview::EnableButton(int col, int idx)
{
    setButtonEnabled(col, idx, true);
}

void FrmSPPrint_Preview::setButtonEnabled(int col, int idx, bool enabled)
{
    // Columns without a button, such as the counter's column, are ignored.
    QToolButton* b = m_buttons.value(col);
    if (!b)
        return;
    // Updates are paused so that the state, picture and tip change together in one repaint.
    m_toolbar->setUpdatesEnabled(false);
    b->setEnabled(enabled);
    b->setIcon(pictureIcon(idx));
    // A disabled button has no tip.
    b->setToolTip(enabled ? m_captions.value(col) : QString());
    m_toolbar->setUpdatesEnabled(true);
}

QString FrmSPPrint_Preview::pageCounterText() const
{
    return m_counter ? m_counter->text() : QString();
}

void FrmSPPrint_Preview::UpdatePageCount()
{
    if (!m_counter)
        return;
    // The same text also becomes the tooltip, for example Page 3 of 5.
    const QString t = QStringLiteral("Page %1 of %2").arg(m_preview->pageCurrent()).arg(m_preview->pageCount());
    m_counter->setText(t);
    m_counter->setToolTip(t);
}

void FrmSPPrint_Preview::attachGrid()
{
    cFpPreview* service = Preview();
    GridStore* grid = service ? service->job().gPrintSpread.data() : nullptr;
    // With no service or no grid, the control is detached and has nothing to show.
    if (!grid) {
        m_preview->attach(nullptr);
    } else {
        // Each call builds a new paginator from the grid's current print settings and the
        // service's page size. This is how changed margins or orientation reach the preview.
        m_preview->attach(std::make_shared<GridPaginator>(*grid, PrintSettingsOf(*grid),
                                                          service->pageSize()));
    }
    UpdatePageCount();
}

void FrmSPPrint_Preview::showEvent(QShowEvent* e)
{
    // formLoad runs on the first show only, so later shows keep the current page and button
    // states.
    if (!m_loaded) {
        m_loaded = true;
        formLoad();
    }
    QDialog::showEvent(e);
}

void FrmSPPrint_Preview::formLoad()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    // The preview starts on the first page, so Previous begins disabled.
    DisableButton(ColPrevious, 4);
    if (cFpPreview* s = Preview())
        ApplyZoomRow(*m_preview, s->job().gPrintZoomIndex);
    attachGrid();
    // A single page leaves nothing to step to, so Next is disabled as well.
    if (m_preview->pageCount() == 1)
        DisableButton(ColNext, 8);
}

void FrmSPPrint_Preview::clickButton(int col)
{
    QToolButton* b = m_buttons.value(col);
    // A click on a disabled or unknown column does nothing, so callers may pass any column.
    if (!b || !b->isEnabled())
        return;
    switch (col) {
    case ColNext:
        nextPage();
        break;
    case ColPrevious:
        previousPage();
        break;
    case ColZoom:
        m_preview->toggleZoom();
        break;
    case ColPrint:
        openPrintDialog();
        break;
    case ColSetup:
        openPageSetup();
        break;
    case ColClose:
        done(QDialog::Rejected);
        break;
    default:
        break;
    }
}

void FrmSPPrint_Preview::nextPage()
{
    const int count = m_preview->pageCount();
    const int shown = m_preview->pagesShown();
    // Steps forward by pagesShown. With 5 pages shown 2 at a time, the page goes from 1 to 3, then
    // from 3 to 5. At page 5, the test 5 >= 5 - 2 + 1 disables Next.
    if (m_preview->pageCurrent() < count) {
        m_preview->setPageCurrent(m_preview->pageCurrent() + shown);
        EnableButton(ColNext, 7);
        EnableButton(ColPrevious, 3);
    }
    if (m_preview->pageCurrent() >= count - shown + 1)
        DisableButton(ColNext, 8);
}

void FrmSPPrint_Preview::previousPage()
{
    const int shown = m_preview->pagesShown();
    // Steps back by pagesShown. Previous is disabled only when the current page then reads exactly
    // 1.
    if (m_preview->pageCurrent() > 1) {
        m_preview->setPageCurrent(m_preview->pageCurrent() - shown);
        EnableButton(ColPrevious, 3);
        EnableButton(ColNext, 7);
    }
    if (m_preview->pageCurrent() == 1)
        DisableButton(ColPrevious, 4);
}

void FrmSPPrint_Preview::openPrintDialog()
{
    {
        // The dialog lives in its own scope so it is destroyed before the grid is attached again.
        FrmSPPrint_PrintDlg dlg(this);
        dlg.exec();
    }
    // A successful print closes this window through the service, so a window that is now hidden
    // skips reattaching.
    if (isVisible())
        attachGrid();
}

void FrmSPPrint_Preview::openPageSetup()
{
    {
        FrmSPPrint_PageSetup dlg(this);
        dlg.exec();
    }
    // Page setup may change the grid's margins and orientation, and reattaching rebuilds the pages
    // with them.
    if (isVisible())
        attachGrid();
}
