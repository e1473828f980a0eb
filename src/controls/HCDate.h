#pragma once

#include "controls/StoredLookProperties.h"
#include "platform/KeyArgs.h"

#include <QColor>
#include <QWidget>

class DateBox;
class CalendarButton;

// The date box: "YYYY-MM-DD" typed into a masked box, with a calendar button
// at its right. Text reads "" for an empty box; writing anything but a valid
// date empties it. The box is checked when the focus is about to leave it.
class HCDate : public QWidget, public StoredLookProperties {
    Q_OBJECT
public:
    explicit HCDate(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& New_Text);
    void ToDay();

    bool focusEffect() const;
    void setFocusEffect(bool value);
    QColor focusEffectParam() const;
    void setFocusEffectParam(const QColor& color);
    QColor backColor() const;
    void setBackColor(const QColor& color);
    bool autoTab() const;
    void setAutoTab(bool value);
    bool allowEmpty() const;
    void setAllowEmpty(bool value);

    DateBox* meDate() const { return m_box; }
    CalendarButton* cmdCaln() const { return m_button; }
    QSize sizeHint() const override;

signals:
    void KeyDown(KeyArgs& args);
    void KeyPress(KeyPressArgs& args);
    void KeyUp(KeyArgs& args);
    void Change();
    // The calendar returned a date that differs from what the box held.
    void DateClick();
    // The clerk's edit of the date ended: the focus left the box, a command
    // or the window's close ended it, or the calendar closed.
    void EditEnded();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DateBox* m_box;
    CalendarButton* m_button;
};
