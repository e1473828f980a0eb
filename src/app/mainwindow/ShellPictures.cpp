/*
 * Draws the pictures in code. ShellPicture picks one draw function by key, and each function
 * paints on the 32 × 32 grid. The picture is then rendered, antialiased, into a transparent square
 * pixmap scaled to the requested size. The keys "자료백업" and "하드" share the disk picture, and an
 * unknown key returns a null pixmap before any painting. TessaraIcon instead loads the icon from
 * the compiled-in resource, which it registers on its first call.
 */
#include "app/mainwindow/ShellPictures.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>

namespace {
// Every picture is drawn on a 32 × 32 grid and scaled.
void drawDriver(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(52, 101, 164));
    p.drawEllipse(QRectF(11, 3, 10, 10));
    QPainterPath body;
    body.moveTo(5, 29);
    body.cubicTo(5, 17, 27, 17, 27, 29);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(250, 250, 250));
    // A white bar 3 wide from x 14.5, so it is centred on x 16, the middle of the grid.
    p.drawRect(QRectF(14.5, 17, 3, 6));
}

void drawBus(QPainter& p)
{
    p.setPen(QPen(QColor(30, 90, 40), 1.2));
    p.setBrush(QColor(78, 154, 6));
    p.drawRoundedRect(QRectF(3, 6, 26, 19), 4, 4);
    p.setBrush(QColor(220, 238, 250));
    p.drawRect(QRectF(6, 9, 6, 6));
    p.drawRect(QRectF(13, 9, 6, 6));
    p.drawRect(QRectF(20, 9, 6, 6));
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QRectF(6, 22, 6, 6));
    p.drawEllipse(QRectF(20, 22, 6, 6));
}

void drawStop(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(100, 100, 100));
    // The post is drawn before the oval sign, so the sign covers the post's top end (y 12 to 16).
    p.drawRect(QRectF(14.5, 12, 3, 18));
    p.setBrush(QColor(245, 121, 0));
    p.drawEllipse(QRectF(6, 2, 20, 14));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(11, 9), QPointF(21, 9));
    // The pen is cleared again so that the base rectangle has no white outline.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(100, 100, 100));
    p.drawRect(QRectF(9, 28, 14, 2));
}

void drawRoute(QPainter& p)
{
    QPainterPath path;
    path.moveTo(5, 26);
    path.cubicTo(12, 26, 8, 14, 16, 14);
    path.cubicTo(24, 14, 20, 5, 27, 5);
    p.setPen(QPen(QColor(117, 80, 123), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(117, 80, 123));
    // The dots are drawn after the path so they sit on top of it, at its start, its join and its
    // end.
    for (const QPointF c : {QPointF(5, 26), QPointF(16, 14), QPointF(27, 5)})
        p.drawEllipse(c, 3.5, 3.5);
}

void drawVoucher(QPainter& p)
{
    p.setPen(QPen(QColor(60, 110, 120), 1.2));
    p.setBrush(QColor(245, 250, 250));
    p.drawRect(QRectF(7, 3, 19, 26));
    p.setPen(QPen(QColor(6, 152, 154), 2));
    for (int y : {9, 14, 19, 24})
        p.drawLine(QPointF(11, y), QPointF(22, y));
}

void drawExpense(QPainter& p)
{
    p.setPen(QPen(QColor(143, 89, 2), 1.2));
    p.setBrush(QColor(237, 212, 0));
    p.drawEllipse(QRectF(4, 12, 16, 16));
    p.drawEllipse(QRectF(12, 4, 16, 16));
    QFont f;
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(143, 89, 2));
    // The sign is drawn in the rectangle of the second, upper-right coin. That coin is drawn after
    // the first, so it overlaps the first coin and carries the text.
    p.drawText(QRectF(12, 4, 16, 16), Qt::AlignCenter, QStringLiteral("₩"));
}

void drawDisk(QPainter& p)
{
    p.setPen(QPen(QColor(32, 74, 135), 1.2));
    p.setBrush(QColor(114, 159, 207));
    p.drawRect(QRectF(6, 9, 20, 17));
    p.drawEllipse(QRectF(6, 22, 20, 7));
    p.setBrush(QColor(160, 195, 230));
    p.drawEllipse(QRectF(6, 5, 20, 7));
    p.setPen(QPen(QColor(32, 74, 135), 1));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree: starting at 180° and sweeping 180°
    // counter-clockwise gives the lower half of each ellipse, the bands round the cylinder.
    p.drawArc(QRectF(6, 12, 20, 7), 180 * 16, 180 * 16);
    p.drawArc(QRectF(6, 17, 20, 7), 180 * 16, 180 * 16);
}

void drawServer(QPainter& p)
{
    p.setPen(QPen(QColor(46, 52, 54), 1.2));
    p.setBrush(QColor(136, 138, 133));
    p.drawRoundedRect(QRectF(8, 3, 16, 26), 2, 2);
    p.setBrush(QColor(186, 189, 182));
    for (int y : {6, 12, 18})
        p.drawRect(QRectF(11, y, 10, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(115, 210, 22));
    p.drawEllipse(QRectF(19, 24, 3, 3));
}

void drawExit(QPainter& p)
{
    p.setPen(QPen(QColor(204, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The arc starts at 120° and sweeps 300°, ending at 420°, which is 60°. This leaves a 60° gap
    // centred on the top, where the vertical stroke at x 16 passes through.
    p.drawArc(QRectF(6, 6, 20, 20), 120 * 16, 300 * 16);
    p.drawLine(QPointF(16, 3), QPointF(16, 15));
}

void drawCancel(QPainter& p)
{
    p.setPen(QPen(QColor(85, 87, 83), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 9), QPointF(23, 23));
    p.drawLine(QPointF(23, 9), QPointF(9, 23));
}
}

QPixmap ShellPicture(const QString& key, int size)
{
    // Stays null unless a key matches, which is how unknown keys are detected below.
    void (*draw)(QPainter&) = nullptr;
    if (key == QStringLiteral("운전자")) draw = drawDriver;
    else if (key == QStringLiteral("차량관리")) draw = drawBus;
    else if (key == QStringLiteral("정류장")) draw = drawStop;
    else if (key == QStringLiteral("코스노선")) draw = drawRoute;
    else if (key == QStringLiteral("운행전표")) draw = drawVoucher;
    else if (key == QStringLiteral("여비지출")) draw = drawExpense;
    else if (key == QStringLiteral("자료백업") || key == QStringLiteral("하드")) draw = drawDisk;
    else if (key == QStringLiteral("서버")) draw = drawServer;
    else if (key == QStringLiteral("종료")) draw = drawExit;
    else if (key == QStringLiteral("취소")) draw = drawCancel;
    if (!draw)
        return QPixmap();
    QPixmap pixmap(size, size);
    // A QPixmap made only from a size has undefined contents, so it is cleared to transparent
    // first; otherwise the corners around the shapes would show stray pixels.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 32-unit grid onto the pixmap: size 32 gives factor 1.0, and size 64 gives 2.0, so
    // grid x 16 lands on pixel 32.
    p.scale(size / 32.0, size / 32.0);
    draw(p);
    return pixmap;
}

// Resources of a static library are registered by hand.
static void registerShellResources()
{
    // The static flag limits Q_INIT_RESOURCE to the first call of TessaraIcon.
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(mainwindow);
        done = true;
    }
}

QIcon TessaraIcon()
{
    registerShellResources();
    // If the resource holds no file at this path, the QIcon is null.
    return QIcon(QStringLiteral(":/tessara/icon.png"));
}
