/*
 * Builds a period box from two identical date parts (box, day stepper, calendar button), each
 * wired to the same signals of this widget, with a "▼" button between them that opens FrmEasyDate
 * modally. Layout and the painted frames are worked out in twips from the current size and turned
 * into pixels by twipsRect; resizeEvent and frameRect use the same half-width formula, so frames
 * and parts line up. Box texts go into the chooser as they stand, and only a confirmed chooser
 * writes its texts back. ThisMonth and ThisYear take today from the application clock.
 */
#include "controls/HCTerm.h"

#include "core/AppContext.h"
#include "controls/DateBox.h"
#include "controls/DateParts.h"
#include "controls/DateText.h"
#include "controls/FrmEasyDate.h"
#include "platform/Clock.h"
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <optional>

namespace {
// Widths in twips of the "▼" button, each day stepper and each calendar button.
const int kAdvnWidth = 240;
const int kStepperWidth = 240;
const int kButtonWidth = 285;
}

HCTerm::HCTerm(QWidget* parent) : QWidget(parent), m_advn(new QPushButton(QStringLiteral("▼"), this))
{
    for (int i = 0; i < 2; ++i) {
        m_box[i] = new DateBox(this);
        m_box[i]->setFrame(false);
        m_box[i]->setToday();
        m_stepper[i] = new DayStepper(this);
        m_button[i] = new CalendarButton(this);
        DateBox* box = m_box[i];
        connect(box, &DateBox::keyDown, this, &HCTerm::KeyDown);
        connect(box, &DateBox::keyPress, this, &HCTerm::KeyPress);
        connect(box, &DateBox::keyUp, this, &HCTerm::KeyUp);
        connect(box, &DateBox::changed, this, &HCTerm::Change);
        // Each lambda captures its own box, so each stepper moves only the date beside it.
        connect(m_stepper[i], &DayStepper::UpClick, this, [box] { box->stepDay(1); });
        connect(m_stepper[i], &DayStepper::DownClick, this, [box] { box->stepDay(-1); });
        CalendarButton* button = m_button[i];
        connect(button, &QToolButton::clicked, this, [this, box, button] {
            if (box->pickFromCalendar(button))
                emit DateClick();
        });
    }
    m_advn->setObjectName(QStringLiteral("cmdAdvn"));
    // No focus, so a click on "▼" leaves the keyboard focus in the date boxes.
    m_advn->setFocusPolicy(Qt::NoFocus);
    QPalette p = m_advn->palette();
    p.setColor(QPalette::Button, QColor(192, 255, 192));
    m_advn->setPalette(p);
    m_advn->setAutoFillBackground(true);
    connect(m_advn, &QPushButton::clicked, this, &HCTerm::openChooser);
    setFocusPolicy(m_box[0]->focusPolicy());
    setFocusProxy(m_box[0]);
    resize(sizeHint());
}

QSize HCTerm::sizeHint() const
{
    return QSize(twipsToPixelsX(3960), twipsToPixelsY(390));
}

QRect HCTerm::frameRect(int index) const
{
    const int w = pixelsToTwipsX(width());
    const int h = pixelsToTwipsY(height());
    // Same split as in resizeEvent. Example: at the default 3960 twips, b = (3960 - 240 - 60) / 2
    // = 1830; the from-frame spans 0 to 1830, "▼" spans 1860 to 2100 with 30 twips on either side,
    // and the to-frame starts at 2130 and ends at 3960.
    const int b = (w - kAdvnWidth - 60) / 2;
    return twipsRect(index == 0 ? 0 : kAdvnWidth + b + 60, 0, b, h);
}

void HCTerm::resizeEvent(QResizeEvent*)
{
    const int w = pixelsToTwipsX(width());
    const int h = pixelsToTwipsY(height());
    // Integer division; an odd twip is left over at the right edge.
    const int b = (w - kAdvnWidth - 60) / 2;
    m_advn->setGeometry(twipsRect(b + 30, 0, kAdvnWidth, h));
    for (int i = 0; i < 2; ++i) {
        const int left = i == 0 ? 0 : kAdvnWidth + b + 60;
        const int boxLeft = left + 30;
        // At the default width: 1830 - 240 - 285 - 120 = 1185 twips per box, clamped at 0 when
        // narrower.
        const int boxWidth = qMax(0, b - kStepperWidth - kButtonWidth - 120);
        const int stepperLeft = boxLeft + boxWidth + 30;
        const int buttonLeft = stepperLeft + kStepperWidth + 30;
        m_box[i]->setGeometry(twipsRect(boxLeft, 30, boxWidth, h - 60));
        m_stepper[i]->setGeometry(twipsRect(stepperLeft, 30, kStepperWidth, h - 60));
        m_button[i]->setGeometry(twipsRect(buttonLeft, 30, kButtonWidth, h - 60));
    }
}

void HCTerm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QColor(128, 128, 128));
    for (int i = 0; i < 2; ++i)
        p.drawRect(frameRect(i).adjusted(0, 0, -1, -1));
}

QString HCTerm::text1() const { return m_box[0]->value(); }
void HCTerm::setText1(const QString& New_Text) { m_box[0]->setValue(New_Text); }
QString HCTerm::text2() const { return m_box[1]->value(); }
void HCTerm::setText2(const QString& New_Text) { m_box[1]->setValue(New_Text); }

void HCTerm::ToDay()
{
    m_box[0]->setToday();
    // The to-date copies the from-date's text, so both show the same day even if the date turns
    // between the two calls.
    m_box[1]->setBoxText(m_box[0]->boxText());
}

void HCTerm::ThisMonth()
{
    const QDate t = app().clock().today();
    // From the first of the current month to today.
    m_box[0]->setBoxText(DateText::of(QDate(t.year(), t.month(), 1)));
    m_box[1]->setBoxText(DateText::of(t));
}

void HCTerm::ThisYear()
{
    const QDate t = app().clock().today();
    m_box[0]->setBoxText(DateText::of(QDate(t.year(), 1, 1)));
    m_box[1]->setBoxText(DateText::of(t));
}

// Getters read only the from-box; the setters below write both boxes, so both agree unless one was
// changed through meDate.
bool HCTerm::focusEffect() const { return m_box[0]->focusEffect(); }
QColor HCTerm::focusEffectParam() const { return m_box[0]->focusEffectParam(); }
bool HCTerm::autoTab() const { return m_box[0]->autoTab(); }
bool HCTerm::allowEmpty() const { return m_box[0]->allowEmpty(); }

void HCTerm::setFocusEffect(bool value)
{
    for (DateBox* b : m_box)
        b->setFocusEffect(value);
}

void HCTerm::setFocusEffectParam(const QColor& color)
{
    for (DateBox* b : m_box)
        b->setFocusEffectParam(color);
}

void HCTerm::setAutoTab(bool value)
{
    for (DateBox* b : m_box)
        b->setAutoTab(value);
}

void HCTerm::setAllowEmpty(bool value)
{
    for (DateBox* b : m_box)
        b->setAllowEmpty(value);
}

void HCTerm::openChooser()
{
    FrmEasyDate chooser(window());
    chooser.setText1(m_box[0]->boxText());
    chooser.setText2(m_box[1]->boxText());

    // Placed in twips from the period box's screen corner.
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    const int x = pixelsToTwipsX(corner.x());
    const int y = pixelsToTwipsY(corner.y());
    const int wc = pixelsToTwipsX(chooser.frameGeometry().width());
    const int wp = pixelsToTwipsX(width());
    std::optional<int> left;
    // Example in twips: corner x 1000, chooser 6000 wide, period box 3960: case 1 gives 1000 -
    // 2040 = -1040, case 2 gives 1000 - 1020 = -20; the clamp below then pulls either back onto
    // the screen.
    switch (m_easyDateShowPos) {
    case 0: left = x; break;
    case 1: left = x - (wc - wp); break;
    case 2: left = x - (wc - wp) / 2; break;
    default: break;
    }
    if (left) {
        QPoint at(twipsToPixelsX(*left), twipsToPixelsY(y));
        // Kept on the screen where the period box is.
        if (const QScreen* screen = QGuiApplication::screenAt(corner)) {
            const QRect avail = screen->availableGeometry();
            const QSize size = chooser.frameGeometry().size();
            // qMax keeps the upper bound at least the lower one, so a chooser wider or taller than
            // the screen is put at the screen's left or top edge.
            at.setX(qBound(avail.left(), at.x(), qMax(avail.left(), avail.right() + 1 - size.width())));
            at.setY(qBound(avail.top(), at.y(), qMax(avail.top(), avail.bottom() + 1 - size.height())));
        }
        chooser.move(at);
    }
    // Modal; the chooser lives on the stack and is destroyed when this method returns.
    chooser.exec();
    if (chooser.OK()) {
        m_box[0]->setBoxText(chooser.text1());
        m_box[1]->setBoxText(chooser.text2());
    }
    // The focus returns to the from-box whether the chooser was confirmed or closed.
    m_box[0]->takeFocusBack();
}
