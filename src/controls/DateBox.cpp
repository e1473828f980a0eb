/*
 * Builds the masked date box on QLineEdit. DateText decides what counts as empty and what counts
 * as a real date. FocusValidation runs checkOnLeave when the focus is about to leave. OpenEdit's
 * ender lets a command end the edit with or without that check. m_focusMoves separates real
 * arrivals and departures from other focus events, and only those run the arrival rule and
 * editEnded. Each key reaches the window first through keyDown and keyPress, whose arguments it
 * may change or zero, then the box's own rules, and last QLineEdit.
 */
#include "controls/DateBox.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "controls/DateText.h"
#include "controls/FrmCalendar.h"
#include "core/forms/OpenEdit.h"
#include "platform/Clock.h"

#include <QKeyEvent>

DateBox::DateBox(QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("meDate"));
    // The mask fixes ten positions with the hyphens in place, and "_" shows in each unfilled
    // digit.
    setInputMask(QStringLiteral("0000-00-00;_"));
    // Empty text under the mask shows only prompts and hyphens, so the box starts empty.
    setText(QString());
    setBackColor(Qt::white);
    connect(this, &QLineEdit::textChanged, this, &DateBox::changed);
    FocusValidation::setCheck(this, [this] { return checkOnLeave(); });
    // When the command asks for the check, a bad date refuses the ending. Otherwise editEnded is
    // emitted and the ending is accepted.
    OpenEdit::setEnder(this, [this](bool checked) {
        if (checked && !checkOnLeave())
            return false;
        emit editEnded();
        return true;
    });
}

bool DateBox::isEmptyBox() const
{
    // displayText includes the prompts, so a cleared box is compared in its all-prompt form.
    return boxText() == DateText::kEmpty;
}

QString DateBox::value() const
{
    return isEmptyBox() ? QString() : boxText();
}

void DateBox::setValue(const QString& text)
{
    // Any form that parseAny accepts is rewritten as YYYY-MM-DD. An invalid date empties the box
    // instead of keeping the old text.
    const QDate d = DateText::parseAny(text);
    setBoxText(d.isValid() ? DateText::of(d) : QString());
}

void DateBox::setBoxText(const QString& text)
{
    // The all-prompt form is turned into the empty text, so the mask shows its prompts and does
    // not take them as typed characters.
    if (text == DateText::kEmpty)
        setText(QString());
    else
        setText(text);
}

void DateBox::setToday()
{
    setBoxText(DateText::of(app().clock().today()));
}

QColor DateBox::backColor() const
{
    return palette().color(QPalette::Base);
}

void DateBox::setBackColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

bool DateBox::checkOnLeave()
{
    // An empty box passes only when empty is allowed. Any partly typed text must be a real date.
    if (isEmptyBox() && m_allowEmpty)
        return true;
    if (DateText::isDate(boxText()))
        return true;
    MsgInfo(QStringLiteral("날짜의 입력형식이 잘못 되었거나,          \r\n존재하지 않는 날짜입니다."),
            QStringLiteral("날짜입력 확인"));
    // The clerk stays to mend the date: it is selected, as when Tab arrives,
    // so that the date typed right after the answer replaces it.
    selectAll();
    return false;
}

void DateBox::arrive()
{
    if (m_focusEffect)
        setBackColor(m_focusEffectParam);
    // A valid date stays. Otherwise today's date goes in with the caret at the start, unless empty
    // is allowed.
    if (!DateText::isDate(boxText()) && !m_allowEmpty) {
        setToday();
        setCursorPosition(0);
    }
}

void DateBox::stepDay(int step)
{
    // Only a valid date moves, and only when addDays gives a result. An empty box gets today's
    // date, and partly typed text is left alone.
    const QDate d = DateText::parseBox(boxText());
    if (d.isValid()) {
        if (const auto moved = DateText::addDays(d, step))
            setBoxText(DateText::of(*moved));
    } else if (isEmptyBox()) {
        setToday();
    }
}

bool DateBox::pickFromCalendar(const QWidget* button)
{
    const QString before = boxText();
    // The calendar's top-left corner is the box's own corner, lowered by the button's height.
    const QPoint at = mapToGlobal(QPoint(0, 0)) + QPoint(0, button->height());
    const QString picked = FrmCalendar::pick(before, at, window());
    // Compared before writing, so the result tells whether the pick changed the text.
    const bool differs = before != picked;
    setBoxText(picked);
    takeFocusBack();
    return differs;
}

void DateBox::takeFocusBack()
{
    arrive();
    selectAll();
    // Should the window become active only later, the focus comes back as
    // the window's own and the selection made here stays.
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
}

void DateBox::keyPressEvent(QKeyEvent* e)
{
    KeyArgs down{winKeyCode(e), winShiftState(e)};
    // A keyDown handler may change keyCode. The changed code drives the rules below, and 0 means
    // the window took the key.
    const int original = down.keyCode;
    if (original != 0) {
        emit keyDown(down);
        if (down.keyCode == 0)
            return;   // the window took the key
    }
    // With autoTab, Down moves forward and Up moves back, and the line edit never sees them.
    if (m_autoTab && (down.keyCode == WinKey::Down || down.keyCode == WinKey::Up)) {
        FocusValidation::moveFocus(this, down.keyCode == WinKey::Down);
        return;
    }
    const int ch = winKeyAscii(e);
    if (ch != 0) {
        KeyPressArgs press{ch};
        emit keyPress(press);
        if (press.keyAscii == 0)
            return;
        // Enter moves on only with autoTab. Otherwise it reaches the line edit.
        if (press.keyAscii == 13 && m_autoTab) {
            FocusValidation::moveFocus(this, true);
            return;
        }
        // One character is selected at the caret or at the start of the selection, so the digit
        // replaces it. A longer selection shrinks to its first character.
        if (press.keyAscii >= '0' && press.keyAscii <= '9') {
            // Type over the character at the caret.
            const int at = hasSelectedText() ? selectionStart() : cursorPosition();
            setSelection(at, 1);
        }
        // A changed character is inserted in place of the key when it is printable and the box is
        // editable. A control character put in its place is dropped.
        if (press.keyAscii != ch) {
            if (press.keyAscii >= 32 && !isReadOnly())
                insert(QString::fromUcs4(reinterpret_cast<const char32_t*>(&press.keyAscii), 1));
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void DateBox::keyReleaseEvent(QKeyEvent* e)
{
    KeyArgs up{winKeyCode(e), winShiftState(e)};
    // A held key raises keyUp only once, on the real release.
    if (up.keyCode != 0 && !e->isAutoRepeat())
        emit keyUp(up);
    QLineEdit::keyReleaseEvent(e);
}

void DateBox::focusInEvent(QFocusEvent* e)
{
    // Only an arrival that m_focusMoves counts as real runs the arrival rule and the selection
    // below.
    const bool arrival = m_focusMoves.arrived(e);
    if (arrival)
        arrive();
    QLineEdit::focusInEvent(e);
    // After the line edit's own handling, which puts the caret at the first
    // blank for Tab and shortcuts.
    if (arrival && e->reason() != Qt::MouseFocusReason)
        selectAll();
}

void DateBox::focusOutEvent(QFocusEvent* e)
{
    // Only a real departure resets the colour and emits editEnded, after QLineEdit's own focus-out
    // handling.
    const bool left = m_focusMoves.left(e);
    if (left && m_focusEffect)
        setBackColor(Qt::white);
    QLineEdit::focusOutEvent(e);
    if (left)
        emit editEnded();
}
