/*
 * Keeps the main window's background colour, optional logo and logo layout in per-user settings
 * and draws them into an MDI area. LoadMainBG reads the settings and decodes the logo, and
 * ReDrawMainBG composes one image of the viewport's size from them. FreeMainBG drops the logo, and
 * reload runs the three in the order free, load, redraw. MainBGMenu changes a setting, saves it
 * and then reloads or redraws. While no logo is loaded, the area shows a plain colour brush
 * instead of a composed image.
 */
#include "app/background/MainBackground.h"

#include "app/background/CommonDialogs.h"
#include "core/AppContext.h"
#include "core/Messages.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/WinColor.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>
#include <QImageReader>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>

namespace {
const QString kApp = QStringLiteral("Korvell공통");
const QString kSection = QStringLiteral("메인배경");
const QString kColorKey = QStringLiteral("배경색상");
const QString kLogoKey = QStringLiteral("로고파일경로");
const QString kLayoutKey = QStringLiteral("로고배치형태");

// A text read as a number the lenient way: the number it starts with, 0
// when it starts with none.
qint64 leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    qint64 value = 0;
    // Digits stop being read once the value reaches 2^40, so a long digit string cannot overflow.
    // Examples: " 12abc" gives 12, "-5" gives -5 and "x" gives 0.
    for (; i < t.size() && t[i].isDigit() && value < (qint64(1) << 40); ++i)
        value = value * 10 + t[i].digitValue();
    return negative ? -value : value;
}

QString setting(const QString& key, const QString& defaultValue)
{
    return app().settings().value(kApp, kSection, key, defaultValue);
}

void saveSetting(const QString& key, const QString& value)
{
    app().settings().save(kApp, kSection, key, value);
}

void reportLoadError(long number, const QString& description)
{
    ShowUnexpectedError(number, description, QStringLiteral("LoadMainBG"), OwnerKind::Module,
                        QStringLiteral("modCompileEnv"));
}
}

MainBackground::MainBackground(QMdiArea* area) : m_area(area) {}

QString MainBackground::defaultLogoPath()
{
    return QDir::toNativeSeparators(app().appFolder() + QStringLiteral("/Image/mainbg.jpg"));
}

void MainBackground::applyColor(const QColor& color)
{
    m_color = color;
    // With a logo loaded, the colour shows only once ReDrawMainBG composes it into the image.
    if (m_area && !m_logoLoaded)
        m_area->setBackground(QBrush(m_color));
}

void MainBackground::LoadMainBG()
{
    const qint64 value = leadingNumber(setting(kColorKey, QString::number(kDefaultColor)));
    // A stored colour outside 0 to 0xFFFFFF is reported and replaced by the default for this run;
    // the setting itself is left as it is.
    if (value < 0 || value > 0xFFFFFF) {
        reportLoadError(380, QStringLiteral("Invalid property value"));
        applyColor(winColor(kDefaultColor));
    } else {
        applyColor(winColor(int(value)));
    }

    // The old logo is dropped first. A missing, empty or unreadable path then leaves no logo, and
    // m_layout keeps its previous value.
    m_logoLoaded = false;
    m_logo = QImage();
    const QString path = setting(kLogoKey, defaultLogoPath());
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QImageReader reader(path);
    QImage logo = reader.read();
    if (logo.isNull()) {
        // A file that is not a picture: reported, and no logo is shown.
        reportLoadError(481, QStringLiteral("Invalid picture"));
        return;
    }
    m_logo = logo.convertToFormat(QImage::Format_RGB32);
    m_logoLoaded = true;

    const qint64 layout = leadingNumber(setting(kLayoutKey, QStringLiteral("0")));
    // Only a stored 1 gives Centred; any other value, text included, gives Tiled.
    m_layout = layout == Centred ? Centred : Tiled;
}

QList<QPoint> MainBackground::logoPlacements(const QSize& client, const QSize& logo, int layout)
{
    QList<QPoint> result;
    if (logo.isEmpty() || client.isEmpty())
        return result;
    // In twips, as the windows measure, then back to whole pixels.
    const int tx = twipsPerPixelX();
    const int ty = twipsPerPixelY();
    // Sizes are converted to twips and positions back to pixels. Example with 15 twips per pixel,
    // a 100x50 client and a 40x30 logo: tiled gives x 0, 40, 80 and y 0, 30, six points in all,
    // while centred gives (30, 10).
    const qint64 cw = qint64(client.width()) * tx;
    const qint64 ch = qint64(client.height()) * ty;
    const qint64 lw = qint64(logo.width()) * tx;
    const qint64 lh = qint64(logo.height()) * ty;
    if (layout == Centred) {
        result.append(QPoint(int(((cw - lw) / 2) / tx), int(((ch - lh) / 2) / ty)));
        return result;
    }
    // The bounds are inclusive, so when the sizes divide evenly, a last row or column starts
    // exactly at the edge.
    for (qint64 c = 0; c <= cw; c += lw)
        for (qint64 r = 0; r <= ch; r += lh)
            result.append(QPoint(int(c / tx), int(r / ty)));
    return result;
}

void MainBackground::ReDrawMainBG()
{
    if (!m_area || m_area->window()->isMinimized())
        return;
    if (!m_logoLoaded) {
        m_composed = QImage();
        m_area->setBackground(QBrush(m_color));
        return;
    }
    const QSize client = m_area->viewport()->size();
    // An empty viewport leaves the previous background and composed image in place.
    if (client.isEmpty())
        return;
    QImage image(client, QImage::Format_RGB32);
    // Filling first keeps the colour visible wherever a centred logo does not cover.
    image.fill(m_color);
    {
        QPainter p(&image);
        if (m_layout == Centred) {
            for (const QPoint& at : logoPlacements(client, m_logo.size(), m_layout))
                p.drawImage(at, m_logo);
        } else {
            // The same tiles as logoPlacements, drawn in one call.
            p.drawTiledPixmap(image.rect(), QPixmap::fromImage(m_logo));
        }
    }
    m_composed = image;
    m_area->setBackground(QBrush(QPixmap::fromImage(image)));
    m_area->viewport()->update();
}

void MainBackground::FreeMainBG()
{
    // Leaves m_composed and the area's brush unchanged; the next redraw replaces them.
    if (!m_logoLoaded)
        return;
    m_logo = QImage();
    m_logoLoaded = false;
}

void MainBackground::SetMainBGLayout(int layout)
{
    m_layout = layout;
    // While the area is hidden, the layout is only stored and takes effect at the next redraw.
    if (m_area && m_area->isVisible())
        ReDrawMainBG();
}

void MainBackground::reload()
{
    FreeMainBG();
    LoadMainBG();
    ReDrawMainBG();
}

void MainBackground::showTilingNote() const
{
    // Shown for the Tiled layout whether or not a logo is loaded.
    if (m_layout != Tiled)
        return;
    MsgInfo(QStringLiteral("로고가 타일형으로 배치되어 있으면 배경색이 적용되지 않습니다.\r\n\r\n"
                           "가운데 배치 또는 로고를 없앨 경우만 적용됩니다."));
}

void MainBackground::MainBGMenu(int command)
{
    QWidget* parent = m_area ? m_area->window() : nullptr;
    switch (command) {
    case 1:
    case 2: {
        // Command 1 gives Tiled and 2 gives Centred; the setting is saved only when the layout
        // actually changes.
        const int layout = command == 1 ? Tiled : Centred;
        if (m_layout != layout) {
            SetMainBGLayout(layout);
            saveSetting(kLayoutKey, QString::number(layout));
        }
        break;
    }
    case 3: {
        // The dialog starts on the stored logo path. The chosen file is saved before reload, so
        // LoadMainBG reads it.
        const QString chosen = CMDialogOpenFile(parent, QStringLiteral("메인 Logo이미지 선택"),
                                                setting(kLogoKey, defaultLogoPath()));
        if (chosen.isEmpty())
            break;
        saveSetting(kLogoKey, chosen);
        reload();
        break;
    }
    case 4:
        if (setting(kLogoKey, defaultLogoPath()).isEmpty())
            break;
        // An empty stored path makes LoadMainBG load no logo.
        saveSetting(kLogoKey, QString());
        reload();
        break;
    case 5:
        if (setting(kLogoKey, defaultLogoPath()) == defaultLogoPath())
            break;
        saveSetting(kLogoKey, defaultLogoPath());
        reload();
        break;
    case 6: {
        // The stored number is clamped into 0 to 0xFFFFFF, so the dialog gets a value in range
        // even when the setting is not.
        const qint64 current = leadingNumber(setting(kColorKey, QString::number(kDefaultColor)));
        const int chosen = CMDialogColor(parent, QStringLiteral("배경색상 선택"),
                                         int(std::clamp<qint64>(current, 0, 0xFFFFFF)));
        if (chosen < 0)
            break;
        saveSetting(kColorKey, QString::number(chosen));
        // No reload is needed because the logo stays as it is; the redraw composes the new colour
        // under it.
        showTilingNote();
        applyColor(winColor(chosen));
        ReDrawMainBG();
        break;
    }
    case 7:
        if (leadingNumber(setting(kColorKey, QString::number(kDefaultColor))) == kDefaultColor)
            break;
        saveSetting(kColorKey, QString::number(kDefaultColor));
        showTilingNote();
        applyColor(winColor(kDefaultColor));
        ReDrawMainBG();
        break;
    default:
        break;
    }
}

void LoadLoginBG(QWidget* window)
{
    // A missing or undecodable picture leaves the window's palette unchanged.
    if (!window)
        return;
    const QString path = app().appFolder() + QStringLiteral("/Image/loginbg.jpg");
    if (!QFileInfo(path).isFile())
        return;
    const QPixmap picture(path);
    if (picture.isNull())
        return;
    QPalette pal = window->palette();
    pal.setBrush(QPalette::Window, QBrush(picture));
    window->setPalette(pal);
    // Needed so the widget paints its Window brush, and with it the picture.
    window->setAutoFillBackground(true);
}
