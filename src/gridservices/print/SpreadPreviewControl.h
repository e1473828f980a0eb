#pragma once

#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>
#include <memory>

class GridPaginator;

// Shows the pages of a paginated grid: one page as a whole, at a percentage,
// to the page's width or height, or several pages across and down. Pages are
// drawn only when they come into view, so the first page shows at once
// however many pages there are.
class SpreadPreviewControl : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit SpreadPreviewControl(QWidget* parent = nullptr);
    ~SpreadPreviewControl() override;

    // The pages to show; the current page stays where it can.
    void attach(std::shared_ptr<const GridPaginator> pages);
    const GridPaginator* paginator() const { return m_pages.get(); }
    int pageCount() const;

    int pageCurrent() const { return m_current; }
    void setPageCurrent(int page);

    int viewType() const { return m_viewType; }
    void setViewType(int type);
    int zoomPercent() const { return m_percent; }
    void setZoomPercent(int percent);
    int pageViewsAcross() const { return m_across; }
    void setPageViewsAcross(int n);
    int pageViewsDown() const { return m_down; }
    void setPageViewsDown(int n);

    // The zoom switch: between the view set above and a close-up.
    bool zoomState() const { return m_zoomed; }
    void setZoomState(bool zoomed);
    void toggleZoom() { setZoomState(!m_zoomed); }

    // How many pages show at once.
    int pagesShown() const;
    // Pixels per point in the current view.
    double viewScale() const;
    // Pages drawn so far (each page at each size counts once).
    int renderCount() const { return m_renders; }

signals:
    // The current page changed, by a call or by the user in the control.
    void pageChange(int page);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct PageGrid {
        int across = 1, down = 1;
        double scale = 1;   // pixels per point, as drawn
        QSize pagePixels;
        QSize content;
    };
    PageGrid layoutPages() const;
    void relayout();
    QImage pageImage(int page, int dpi);

    std::shared_ptr<const GridPaginator> m_pages;
    int m_current = 1;
    int m_viewType = 4;
    int m_percent = 100;
    int m_across = 2;
    int m_down = 1;
    bool m_zoomed = false;
    int m_renders = 0;
    QCache<quint64, QImage> m_cache;
};
