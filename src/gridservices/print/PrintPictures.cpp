/*
 * Draws the preview toolbar pictures and the page setup's orientation pictures with QPainter on
 * transparent pixmaps.
 */
#include "gridservices/print/PrintPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// Each picture starts fully transparent, so only the drawn shapes show.
QPixmap blank(int w = 16, int h = 16)
{
    QPixmap p(w, h);
    p.fill(Qt::transparent);
    return p;
}

// A filled triangle inside the 16-pixel square, pointing right or left.
void arrow(QPainter& p, bool right, const QColor& c)
{
    QPainterPath path;
    if (right) {
        path.moveTo(4, 2);
        path.lineTo(12, 8);
        path.lineTo(4, 14);
    } else {
        path.moveTo(12, 2);
        path.lineTo(4, 8);
        path.lineTo(12, 14);
    }
    path.closeSubpath();
    p.fillPath(path, c);
}
}

QPixmap toolbarPicture(int index)
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0, 0, 128);
    const QColor off(150, 150, 150);
    // Indices without a case, such as 2 and 5, give a blank picture.
    switch (index) {
    case 1:   // magnifier
        p.setPen(QPen(ink, 2));
        p.drawEllipse(QRectF(2, 2, 8, 8));
        p.drawLine(QPointF(9, 9), QPointF(14, 14));
        break;
    case 3:
    case 4:
        arrow(p, false, index == 3 ? ink : off);
        break;
    case 7:
    case 8:
        arrow(p, true, index == 7 ? ink : off);
        break;
    case 6:   // printer
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        // Half-pixel coordinates put the one-pixel outlines on pixel centres so they stay sharp.
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        break;
    case 9:   // page with a ruler
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        p.setPen(QPen(ink, 1));
        for (int y = 4; y <= 12; y += 3)
            p.drawLine(QPointF(5, y + 0.5), QPointF(11, y + 0.5));
        break;
    case 10:   // close
        p.setPen(QPen(QColor(160, 0, 0), 2.2));
        p.drawLine(QPointF(3, 3), QPointF(13, 13));
        p.drawLine(QPointF(13, 3), QPointF(3, 13));
        break;
    default:
        break;
    }
    return pm;
}

QPixmap orientationPicture(bool landscape)
{
    QPixmap pm = blank(32, 32);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // A landscape page is wider than tall and a portrait page the reverse, both centred in the
    // 32-pixel square.
    const QRectF page = landscape ? QRectF(2.5, 7.5, 27, 19) : QRectF(7.5, 2.5, 19, 27);
    p.drawRect(page);
    p.setFont(QFont(QStringLiteral("NanumGothic"), 9, QFont::Bold));
    p.drawText(page, Qt::AlignCenter, QStringLiteral("A"));
    return pm;
}
