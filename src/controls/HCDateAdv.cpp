/*
 * Extends the date box with a day stepper whose up and down clicks move the box's date one day
 * either way. The box loses its own frame, and this widget paints one grey frame around box,
 * stepper and button instead.
 */
#include "controls/HCDateAdv.h"

#include "controls/DateBox.h"
#include "controls/DateParts.h"
#include "platform/Twips.h"

#include <QPainter>

HCDateAdv::HCDateAdv(QWidget* parent) : HCDate(parent), m_stepper(new DayStepper(this))
{
    meDate()->setFrame(false);
    connect(m_stepper, &DayStepper::UpClick, this, [this] { meDate()->stepDay(1); });
    connect(m_stepper, &DayStepper::DownClick, this, [this] { meDate()->stepDay(-1); });
    resize(sizeHint());
}

QSize HCDateAdv::sizeHint() const
{
    return QSize(twipsToPixelsX(1815), twipsToPixelsY(390));
}

void HCDateAdv::resizeEvent(QResizeEvent*)
{
    const int inset = twipsToPixelsX(30);
    const int stepper = twipsToPixelsX(240);
    const int button = twipsToPixelsX(285);
    const int boxTop = twipsToPixelsY(30);
    const int boxHeight = qMax(0, height() - twipsToPixelsY(60));
    // Three 30-twip insets sit left of the box, stepper and button, and one more at the right, 120
    // in all; at the default 1815 wide the box gets 1815 - 240 - 285 - 120 = 1170 twips.
    const int boxWidth = qMax(0, width() - stepper - button - twipsToPixelsX(120));
    meDate()->setGeometry(inset, boxTop, boxWidth, boxHeight);
    m_stepper->setGeometry(inset + boxWidth + inset, boxTop, stepper, boxHeight);
    // QRect::right() is the stepper's last pixel column, so +1 is the first column after it.
    cmdCaln()->setGeometry(m_stepper->geometry().right() + 1 + inset, boxTop, button, boxHeight);
}

void HCDateAdv::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QColor(128, 128, 128));
    // Shrunk by one so the one-pixel pen's right and bottom lines fall inside the widget rather
    // than one pixel past it.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
