#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

class QMdiArea;
class QWidget;

// The main window's background: a colour and, optionally, a logo tiled over
// the client area or drawn once in its centre. The choices are per-user
// settings ("Korvell공통" / "메인배경"). The logo is decoded once; a redraw
// composes one image of the client area's size, which the area then paints
// from.
class MainBackground {
public:
    enum Layout { Tiled = 0, Centred = 1 };
    static constexpr int kDefaultColor = 15856113;   // RGB(241, 241, 241)

    // area: the main window's client area, whose background this is.
    explicit MainBackground(QMdiArea* area);

    // Reads the colour and the logo and prepares the logo.
    void LoadMainBG();
    // Draws colour and logo into the client area's background.
    void ReDrawMainBG();
    // Forgets the logo.
    void FreeMainBG();
    void SetMainBGLayout(int layout);
    // One of the seven commands of the menu "바탕화면 설정" (1 to 7).
    void MainBGMenu(int command);

    bool logoLoaded() const { return m_logoLoaded; }
    int layout() const { return m_layout; }
    QColor color() const { return m_color; }
    QSize logoSize() const { return m_logo.size(); }
    // The last composed background (null when the plain colour shows).
    const QImage& composed() const { return m_composed; }

    // Where the logo's top-left corners go (pixels) for a client area and a
    // logo of these sizes: the whole area covered when tiled, once in the
    // middle (halves rounded down) when centred.
    static QList<QPoint> logoPlacements(const QSize& client, const QSize& logo, int layout);
    // The default logo: the application folder's Image/mainbg.jpg.
    static QString defaultLogoPath();

private:
    void reload();
    void applyColor(const QColor& color);
    void showTilingNote() const;

    QMdiArea* m_area;
    QColor m_color = QColor(241, 241, 241);
    bool m_logoLoaded = false;
    QImage m_logo;
    int m_layout = Tiled;
    QImage m_composed;
};

// The login window's background picture, when Image/loginbg.jpg exists.
void LoadLoginBG(QWidget* window);
