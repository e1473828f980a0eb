#pragma once

#include "controls/FocusValidation.h"
#include "platform/KeyArgs.h"

#include <QColor>
#include <QLineEdit>

// The masked date box every date control is built on: ten characters
// "####-##-##" with the prompt "_", digits typed over; today's date when it
// gets the focus without a valid date (unless empty is allowed); the check
// when the focus is about to leave; Enter and Down move on, Up back. The
// window sees each key first and may change or cancel it. Reached by any
// way but a click (Tab, Enter, a command, a pop-up closing, a window
// opening), the box selects its date, so that eight digits typed at once
// replace it; a click puts the caret where it clicked.
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    // The box's ten characters, prompts and hyphens included.
    QString boxText() const { return displayText(); }
    bool isEmptyBox() const;
    // The empty text for an empty box, else the ten characters.
    QString value() const;
    // A valid date goes in as "YYYY-MM-DD"; anything else empties the box.
    void setValue(const QString& text);
    // A date text "YYYY-MM-DD" or the empty text, straight into the box.
    void setBoxText(const QString& text);
    void setToday();

    bool allowEmpty() const { return m_allowEmpty; }
    void setAllowEmpty(bool value) { m_allowEmpty = value; }
    bool autoTab() const { return m_autoTab; }
    void setAutoTab(bool value) { m_autoTab = value; }
    bool focusEffect() const { return m_focusEffect; }
    void setFocusEffect(bool value) { m_focusEffect = value; }
    QColor focusEffectParam() const { return m_focusEffectParam; }
    void setFocusEffectParam(const QColor& c) { m_focusEffectParam = c; }
    QColor backColor() const;
    void setBackColor(const QColor& color);

    // The rule of a focus arrival: focus colour, and today's date into a box
    // without a valid date unless empty is allowed.
    void arrive();
    // A stepper click: a valid date moves by the step, an empty box gets
    // today's date, any other text stays.
    void stepDay(int step);
    // Opens the calendar under the box (below the button beside it) and
    // writes what it returns; then the focus comes back into the box. True
    // when the returned date differs from the box's text before.
    bool pickFromCalendar(const QWidget* button);
    // The focus comes back into the box after a pop-up it opened: the
    // arrival rule runs and the date is selected, so that the digits typed
    // next replace it, whether or not the box kept the focus meanwhile.
    void takeFocusBack();

signals:
    void keyDown(KeyArgs& args);
    void keyPress(KeyPressArgs& args);
    void keyUp(KeyArgs& args);
    void changed();
    // The clerk's edit of the box ended: the focus left it, or a command or
    // the window's close ended it (the box's check passed when it runs).
    void editEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool checkOnLeave();

    bool m_allowEmpty = false;
    bool m_autoTab = true;
    bool m_focusEffect = false;
    QColor m_focusEffectParam = QColor(255, 224, 192);
    FocusValidation::FocusMoves m_focusMoves;
};
