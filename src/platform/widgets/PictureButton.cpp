/*
 * Draws a push button whose bevel comes from the style, with the picture and caption laid out by
 * hand: the picture centred above the caption. The back colour is also put into the palette so the
 * style's bevel can use it. sizeHint measures the same stack that paintEvent lays out.
 */
#include "platform/widgets/PictureButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

PictureButton::PictureButton(QWidget* parent) : PictureButton(QString(), parent) {}

PictureButton::PictureButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent), m_back(palette().color(QPalette::Button)),
      m_fore(palette().color(QPalette::ButtonText))
{
}

void PictureButton::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    updateGeometry();
    update();
}

void PictureButton::setBackColor(const QColor& color)
{
    m_back = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Button, color);
    setPalette(pal);
    update();
}

void PictureButton::setForeColor(const QColor& color)
{
    m_fore = color;
    QPalette pal = palette();
    // A disabled button keeps the style's grey text, so that it looks disabled.
    pal.setColor(QPalette::Active, QPalette::ButtonText, color);
    pal.setColor(QPalette::Inactive, QPalette::ButtonText, color);
    setPalette(pal);
    update();
}

QSize PictureButton::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
    const QSize pic = m_picture.isNull() ? QSize() : m_picture.deviceIndependentSize().toSize();
    const int w = qMax(text.width(), pic.width()) + 16;
    // The 4-pixel gap counts only when both parts are there. For example, a 32x32 picture and
    // 16-high text give a height of 16+32+4+10 = 62, and the size never goes below 40x20.
    const int h = text.height() + pic.height() + (pic.isEmpty() || text.isEmpty() ? 0 : 4) + 10;
    return QSize(w, h).expandedTo(QSize(40, 20));
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // Text and icon are cleared so the style draws only the bevel; the contents are painted below
    // it.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);

    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    // When pressed or checked, the contents shift one pixel down and right.
    if (isDown() || isChecked())
        area.translate(1, 1);
    const QString caption = text();
    const QSize pic = m_picture.isNull() ? QSize() : m_picture.deviceIndependentSize().toSize();
    const int textHeight = caption.isEmpty() ? 0 : fontMetrics().height();
    const int gap = (pic.isEmpty() || caption.isEmpty()) ? 0 : 2;
    // Centres the whole stack vertically. For example, a 20-pixel picture with no caption in a
    // 30-high area starts 5 pixels below the top.
    int y = area.top() + (area.height() - pic.height() - gap - textHeight) / 2;
    if (!pic.isEmpty()) {
        const QPoint at(area.left() + (area.width() - pic.width()) / 2, y);
        p.drawPixmap(at, isEnabled() ? m_picture
                                     : QIcon(m_picture).pixmap(pic, QIcon::Disabled));
        y += pic.height() + gap;
    }
    if (!caption.isEmpty()) {
        p.setPen(isEnabled() ? m_fore : palette().color(QPalette::Disabled, QPalette::ButtonText));
        p.drawText(QRect(area.left(), y, area.width(), textHeight),
                   Qt::AlignCenter | Qt::TextShowMnemonic, caption);
    }
}
