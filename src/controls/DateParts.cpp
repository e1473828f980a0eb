/*
 * Draws the calendar-leaf icon with QPainter and builds the two button pieces the date controls
 * use. CalendarButton is a tool button showing that icon. DayStepper stacks an up and a down tool
 * button, splits its height between them, and passes their clicks on as its UpClick and DownClick
 * signals. None of the buttons takes the focus, and the stepper is marked to cause no validation,
 * so using them leaves the date box focused and unchecked.
 */
#include "controls/DateParts.h"

#include "controls/FocusValidation.h"

#include <QPainter>
#include <QPixmap>

QPixmap calendarLeafPixmap()
{
    // The image starts transparent, so only the drawn frame, band, rings and dots show.
    QPixmap pm(15, 17);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(96, 96, 96));
    p.setBrush(Qt::white);
    p.drawRect(0, 2, 14, 14);
    p.fillRect(1, 3, 13, 4, QColor(200, 40, 40));   // the red band of the leaf
    p.setPen(QColor(64, 64, 64));
    p.drawLine(4, 0, 4, 4);                          // rings
    p.drawLine(10, 0, 10, 4);
    p.setPen(QColor(150, 150, 150));
    // y takes 9 and 12 and x takes 2, 5, 8 and 11, which gives two rows of four two-dot days.
    for (int y = 9; y <= 14; y += 3)                 // day rows
        for (int x = 2; x <= 12; x += 3)
            p.drawPoint(x, y), p.drawPoint(x + 1, y);
    return pm;
}

CalendarButton::CalendarButton(QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("cmdCaln"));
    // Clicking the button leaves the focus in the date box beside it.
    setFocusPolicy(Qt::NoFocus);
    setIcon(QIcon(calendarLeafPixmap()));
    setIconSize(QSize(15, 17));
    setFont(QFont(QStringLiteral("굴림"), 9));
}

DayStepper::DayStepper(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    setObjectName(QStringLiteral("udMvDay"));
    // With auto-repeat, a held arrow keeps sending clicks, so the date keeps stepping.
    for (QToolButton* b : {m_up, m_down}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    // A click on the stepper runs no leave check on the box that has the focus.
    FocusValidation::setCausesValidation(this, false);
    connect(m_up, &QToolButton::clicked, this, &DayStepper::UpClick);
    connect(m_down, &QToolButton::clicked, this, &DayStepper::DownClick);
}

QSize DayStepper::sizeHint() const
{
    return QSize(16, 22);
}

void DayStepper::resizeEvent(QResizeEvent*)
{
    // With an odd height the lower arrow gets the extra pixel, e.g. 21 gives 10 and 11.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}
