/*
 * Builds the date box from a DateBox and a CalendarButton placed side by side, forwards the box's
 * key and change signals as its own, and passes text and look properties straight through to the
 * box. A click on the calendar button runs the box's calendar pick and emits DateClick only when
 * the pick reports success; EditEnded then follows from the same click.
 */
#include "controls/HCDate.h"

#include "controls/DateBox.h"
#include "controls/DateParts.h"
#include "core/forms/OpenEdit.h"
#include "platform/Twips.h"

HCDate::HCDate(QWidget* parent)
    : QWidget(parent), m_box(new DateBox(this)), m_button(new CalendarButton(this))
{
    setFocusPolicy(m_box->focusPolicy());
    // Focusing this widget focuses the box, so tab order and focus calls reach the typing part.
    setFocusProxy(m_box);
    connect(m_box, &DateBox::keyDown, this, &HCDate::KeyDown);
    connect(m_box, &DateBox::keyPress, this, &HCDate::KeyPress);
    connect(m_box, &DateBox::keyUp, this, &HCDate::KeyUp);
    connect(m_box, &DateBox::changed, this, &HCDate::Change);
    connect(m_button, &QToolButton::clicked, this, [this] {
        if (m_box->pickFromCalendar(m_button))
            emit DateClick();
    });
    // The calendar is part of the edit: its button ends nothing, its close
    // ends the edit.
    OpenEdit::setPartOfEdit(m_button);
    connect(m_box, &DateBox::editEnded, this, &HCDate::EditEnded);
    // Connected after the pick lambda, so DateClick and the new date come before EditEnded: Qt
    // runs the slots of one signal in the order they were connected.
    connect(m_button, &QToolButton::clicked, this, &HCDate::EditEnded);   // after the calendar
    resize(sizeHint());
}

QSize HCDate::sizeHint() const
{
    return QSize(twipsToPixelsX(1500), twipsToPixelsY(330));
}

void HCDate::resizeEvent(QResizeEvent*)
{
    // Example in twips at the default 1500 wide: 1500 - 285 - 30 = 1185 for the box; qMax keeps
    // the box width at 0 when the widget is narrower than button plus gap.
    const int button = twipsToPixelsX(285);
    const int gap = twipsToPixelsX(30);
    const int boxWidth = qMax(0, width() - button - gap);
    m_box->setGeometry(0, 0, boxWidth, height());
    m_button->setGeometry(boxWidth + gap, 0, button, height());
}

QString HCDate::text() const { return m_box->value(); }
void HCDate::setText(const QString& New_Text) { m_box->setValue(New_Text); }
void HCDate::ToDay() { m_box->setToday(); }
bool HCDate::focusEffect() const { return m_box->focusEffect(); }
void HCDate::setFocusEffect(bool value) { m_box->setFocusEffect(value); }
QColor HCDate::focusEffectParam() const { return m_box->focusEffectParam(); }
void HCDate::setFocusEffectParam(const QColor& color) { m_box->setFocusEffectParam(color); }
QColor HCDate::backColor() const { return m_box->backColor(); }
void HCDate::setBackColor(const QColor& color) { m_box->setBackColor(color); }
bool HCDate::autoTab() const { return m_box->autoTab(); }
void HCDate::setAutoTab(bool value) { m_box->setAutoTab(value); }
bool HCDate::allowEmpty() const { return m_box->allowEmpty(); }
void HCDate::setAllowEmpty(bool value) { m_box->setAllowEmpty(value); }
