/*
 * Draws a paginator's pages into a scrolling viewport. Every setter stores its value, then
 * relayout sets the scroll ranges from layoutPages and the viewport repaints. paintEvent calls
 * layoutPages again, so the layout is never stored: it is derived each time from the view type,
 * zoom switch, percent, page counts and viewport size. Page images are rendered on demand by
 * pageImage and kept in a QCache keyed by page and dpi, which attach empties when the pages
 * change. The current page is the first page drawn, and pageChange is emitted whenever it moves.
 */
#include "gridservices/print/SpreadPreviewControl.h"

#include "gridservices/print/GridPaginator.h"
#include "gridservices/print/ZoomTable.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <cmath>

namespace {
constexpr int kMargin = 12;   // pixels around and between pages
}

SpreadPreviewControl::SpreadPreviewControl(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Strong focus lets the control receive the paging keys handled in keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills every exposed rectangle itself, so the viewport needs no background fill.
    viewport()->setAutoFillBackground(false);
    // Up to about 25 screen pages at 100%.
    m_cache.setMaxCost(160 * 1024);
}

SpreadPreviewControl::~SpreadPreviewControl() = default;

void SpreadPreviewControl::attach(std::shared_ptr<const GridPaginator> pages)
{
    m_pages = std::move(pages);
    m_cache.clear();
    const int old = m_current;
    // Keeps the current page within the new page count, and at 1 when there are no pages. For
    // example, page 7 with a new 5-page paginator becomes 5 and pageChange is emitted.
    m_current = std::clamp(m_current, 1, std::max(1, pageCount()));
    relayout();
    viewport()->update();
    if (m_current != old)
        emit pageChange(m_current);
}

int SpreadPreviewControl::pageCount() const
{
    return m_pages ? m_pages->pageCount() : 0;
}

void SpreadPreviewControl::setPageCurrent(int page)
{
    // Out-of-range requests land on the first or last page, so PageDown past the end shows the
    // last page.
    page = std::clamp(page, 1, std::max(1, pageCount()));
    if (page == m_current)
        return;
    m_current = page;
    // A new page is shown from its top.
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit pageChange(m_current);
}

void SpreadPreviewControl::setViewType(int type)
{
    m_viewType = type;
    relayout();
    viewport()->update();
}

void SpreadPreviewControl::setZoomPercent(int percent)
{
    // The percent is held between 1 and 1000.
    m_percent = std::clamp(percent, 1, 1000);
    relayout();
    viewport()->update();
}

void SpreadPreviewControl::setPageViewsAcross(int n)
{
    m_across = std::max(1, n);
    relayout();
    viewport()->update();
}

void SpreadPreviewControl::setPageViewsDown(int n)
{
    m_down = std::max(1, n);
    relayout();
    viewport()->update();
}

void SpreadPreviewControl::setZoomState(bool zoomed)
{
    m_zoomed = zoomed;
    relayout();
    viewport()->update();
}

int SpreadPreviewControl::pagesShown() const
{
    // across and down stay 1 unless the effective view is MultiplePages, and the zoom switch never
    // yields that view.
    const PageGrid g = layoutPages();
    return g.across * g.down;
}

double SpreadPreviewControl::viewScale() const
{
    return layoutPages().scale;
}

SpreadPreviewControl::PageGrid SpreadPreviewControl::layoutPages() const
{
    PageGrid g;
    // With no paginator, the layout uses an A4 page in points.
    const QSizeF pt = m_pages ? m_pages->pageSize() : QPageSize(QPageSize::A4).size(QPageSize::Point);
    const double vw = viewport()->width(), vh = viewport()->height();
    int view = m_viewType;
    int percent = m_percent;
    // For example, a Percentage view at 150 becomes WholePage when zoomed, while a PageWidth view
    // becomes Percentage at 100.
    if (m_zoomed) {
        // The close-up is the page at its real size; a view already that
        // close switches to the whole page.
        if (view == PreviewView::Percentage && percent >= 100)
            view = PreviewView::WholePage;
        else
            view = PreviewView::Percentage, percent = 100;
    }
    double scale = 1;
    // These are screen pixels per point at 100%: at 96 logical dpi it is 1.333.
    const double actual = logicalDpiX() / 72.0;
    switch (view) {
    case PreviewView::Percentage:
        scale = actual * percent / 100.0;
        break;
    case PreviewView::PageWidth:
        scale = (vw - 2 * kMargin) / pt.width();
        break;
    case PreviewView::PageHeight:
        scale = (vh - 2 * kMargin) / pt.height();
        break;
    case PreviewView::MultiplePages:
        g.across = m_across;
        g.down = m_down;
        // The smaller of the width and height fits wins. For example, a viewport 800 wide with two
        // A4 pages across gives (800 - 36) / 1190.56 ≈ 0.642 by width.
        scale = std::min((vw - (g.across + 1) * kMargin) / (g.across * pt.width()),
                         (vh - (g.down + 1) * kMargin) / (g.down * pt.height()));
        break;
    case PreviewView::WholePage:
    default:
        scale = std::min((vw - 2 * kMargin) / pt.width(), (vh - 2 * kMargin) / pt.height());
        break;
    }
    // Drawn at a whole number of dots per inch, so that fonts and lines agree.
    const int dpi = std::max(2, view == PreviewView::Percentage
                                    ? int(std::lround(scale * 72.0))
                                    : int(std::floor(scale * 72.0)));
    // The percentage view rounds to the nearest dpi, and the fitted views round down so the page
    // stays inside the computed space. In the example above, 0.642 * 72 = 46.2 becomes 46 dpi, so
    // the scale is 0.639. The minimum is 2 dpi for a tiny viewport.
    g.scale = dpi / 72.0;
    // Rounding up makes the pixel size hold the whole page.
    g.pagePixels = QSize(int(std::ceil(pt.width() * g.scale)), int(std::ceil(pt.height() * g.scale)));
    // The content has a margin on each outer side and between pages.
    g.content = QSize(g.across * g.pagePixels.width() + (g.across + 1) * kMargin,
                      g.down * g.pagePixels.height() + (g.down + 1) * kMargin);
    return g;
}

void SpreadPreviewControl::relayout()
{
    const PageGrid g = layoutPages();
    const QSize v = viewport()->size();
    // The range is how far the content overflows the viewport, and 0 when it fits.
    horizontalScrollBar()->setRange(0, std::max(0, g.content.width() - v.width()));
    horizontalScrollBar()->setPageStep(v.width());
    verticalScrollBar()->setRange(0, std::max(0, g.content.height() - v.height()));
    verticalScrollBar()->setPageStep(v.height());
}

void SpreadPreviewControl::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The fitted views depend on the viewport size, so a resize must recompute the ranges.
    relayout();
}

QImage SpreadPreviewControl::pageImage(int page, int dpi)
{
    // The page sits in the high bits and the low 16 bits of the dpi in the low bits, so each page
    // at each size has its own entry.
    const quint64 key = (quint64(quint32(page)) << 16) | quint64(dpi & 0xffff);
    if (QImage* hit = m_cache.object(key))
        return *hit;
    // This needs m_pages; paintEvent returns before reaching here when there is none.
    const QSizeF pt = m_pages->pageSize();
    QImage img(int(std::ceil(pt.width() * dpi / 72.0)), int(std::ceil(pt.height() * dpi / 72.0)),
               QImage::Format_RGB32);
    // The dpi is converted to dots per metre, for example 96 / 0.0254 ≈ 3780.
    const int dpm = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        m_pages->page(page).paint(p);
    }
    // Only cache misses are counted, which is what renderCount reports.
    ++m_renders;
    // The cache owns the heap copy. Its cost is in KiB, the same unit as the max cost set in the
    // constructor, and is at least 1.
    m_cache.insert(key, new QImage(img), std::max<qsizetype>(1, img.sizeInBytes() / 1024));
    return img;
}

void SpreadPreviewControl::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    p.fillRect(e->rect(), QColor(128, 128, 128));
    if (!m_pages || pageCount() == 0)
        return;
    const PageGrid g = layoutPages();
    const QSize v = viewport()->size();
    // Content smaller than the viewport is centred; otherwise it is shifted by the scroll
    // position.
    const int x0 = g.content.width() < v.width() ? (v.width() - g.content.width()) / 2
                                                 : -horizontalScrollBar()->value();
    const int y0 = g.content.height() < v.height() ? (v.height() - g.content.height()) / 2
                                                   : -verticalScrollBar()->value();
    // g.scale is a whole dpi divided by 72, so rounding recovers exactly that dpi and the cache
    // key stays stable.
    const int dpi = int(std::lround(g.scale * 72.0));
    // Pages from the current one fill the grid row by row, stopping after the last page.
    for (int k = 0; k < g.across * g.down; ++k) {
        const int page = m_current + k;
        if (page > pageCount())
            break;
        const int col = k % g.across, row = k / g.across;
        const QRect r(x0 + kMargin + col * (g.pagePixels.width() + kMargin),
                      y0 + kMargin + row * (g.pagePixels.height() + kMargin), g.pagePixels.width(),
                      g.pagePixels.height());
        // Pages whose rectangle plus its 3-pixel shadow misses the exposed area are not rendered,
        // so only visible pages are drawn.
        if (!r.adjusted(0, 0, 3, 3).intersects(e->rect()))
            continue;
        p.fillRect(r.translated(3, 3), QColor(64, 64, 64));
        p.drawImage(r.topLeft(), pageImage(page, dpi));
    }
}

void SpreadPreviewControl::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_PageDown:
        // This moves by a whole screenful; setPageCurrent clamps at the ends.
        setPageCurrent(m_current + pagesShown());
        return;
    case Qt::Key_PageUp:
        setPageCurrent(m_current - pagesShown());
        return;
    case Qt::Key_Home:
        // Only Ctrl+Home jumps to the first page; a plain Home goes to the scroll area.
        if (e->modifiers() & Qt::ControlModifier) {
            setPageCurrent(1);
            return;
        }
        break;
    case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier) {
            setPageCurrent(pageCount());
            return;
        }
        break;
    default:
        break;
    }
    // Keys not handled above keep the scroll area's scrolling behaviour.
    QAbstractScrollArea::keyPressEvent(e);
}
