/*
 * Paints a panel from its fields: a fill in the back colour, then an outer bevel, a flat border
 * and an inner bevel, then the caption inside them. captionRect and sizeHint add up the same
 * insets that the painting uses. setCaption also updates the geometry; the other setters only
 * repaint.
 */
#include "platform/widgets/Panel3D.h"

#include "platform/WinColor.h"

#include <QPainter>

namespace {
// Draws `width` nested one-pixel rings, shrinking the rect by one pixel on each side per ring;
// Raised puts the lighter colour top-left, Inset puts it bottom-right. For example, width 2 draws
// rings at 0 and 1 pixel in.
void drawBevel(QPainter& p, QRect r, Panel3D::Bevel bevel, int width, const QColor& base)
{
    if (bevel == Panel3D::Bevel::None || width <= 0)
        return;
    const QColor light = base.lighter(160);
    const QColor dark = base.darker(170);
    const QColor topLeft = bevel == Panel3D::Bevel::Raised ? light : dark;
    const QColor bottomRight = bevel == Panel3D::Bevel::Raised ? dark : light;
    for (int i = 0; i < width; ++i) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
}

// A None bevel takes no room, whatever the width.
int bevelExtent(Panel3D::Bevel bevel, int width)
{
    return bevel == Panel3D::Bevel::None ? 0 : width;
}
}

Panel3D::Panel3D(QWidget* parent) : Panel3D(QString(), parent) {}

Panel3D::Panel3D(const QString& caption, QWidget* parent)
    : QWidget(parent), m_caption(caption), m_back(palette().color(QPalette::Button)),
      m_fore(palette().color(QPalette::ButtonText))
{
}

void Panel3D::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    updateGeometry();
    update();
}

void Panel3D::setBackColor(const QColor& color)
{
    m_back = color;
    update();
}

void Panel3D::setForeColor(const QColor& color)
{
    m_fore = color;
    update();
}

int Panel3D::backColorValue() const
{
    return winColorValue(m_back);
}

void Panel3D::setBevelOuter(Bevel bevel)
{
    m_outer = bevel;
    update();
}

void Panel3D::setBevelInner(Bevel bevel)
{
    m_inner = bevel;
    update();
}

void Panel3D::setBevelWidth(int pixels)
{
    // A negative width becomes 0, which drawBevel treats as no bevel.
    m_bevelWidth = qMax(0, pixels);
    update();
}

void Panel3D::setBorderWidth(int pixels)
{
    m_borderWidth = qMax(0, pixels);
    update();
}

void Panel3D::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QRect Panel3D::captionRect() const
{
    // For example, a Raised outer bevel of width 1, a border of 2 and no inner bevel give an inset
    // of 3, and the caption keeps 2 more pixels clear at the left and right.
    const int inset = bevelExtent(m_outer, m_bevelWidth) + m_borderWidth
                      + bevelExtent(m_inner, m_bevelWidth);
    return rect().adjusted(inset + 2, inset, -inset - 2, -inset);
}

QSize Panel3D::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextSingleLine, m_caption);
    const int inset = 2 * (bevelExtent(m_outer, m_bevelWidth) + m_borderWidth
                           + bevelExtent(m_inner, m_bevelWidth));
    return QSize(text.width() + inset + 8, text.height() + inset + 6);
}

void Panel3D::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_back);
    QRect r = rect();
    drawBevel(p, r, m_outer, m_bevelWidth, m_back);
    // The inner bevel starts inside the outer bevel and the flat border; the border stays in the
    // back colour from the fill.
    const int outer = bevelExtent(m_outer, m_bevelWidth) + m_borderWidth;
    r.adjust(outer, outer, -outer, -outer);
    drawBevel(p, r, m_inner, m_bevelWidth, m_back);
    if (!m_caption.isEmpty()) {
        p.setPen(isEnabled() ? m_fore : palette().color(QPalette::Disabled, QPalette::WindowText));
        p.setFont(font());
        p.drawText(captionRect(), int(m_alignment) | Qt::TextSingleLine, m_caption);
    }
}
