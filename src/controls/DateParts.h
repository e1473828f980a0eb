#pragma once

#include <QToolButton>
#include <QWidget>

class QPixmap;

// The pieces the date controls are built of: the calendar-leaf picture, the
// calendar button and the day stepper. Neither button takes the focus.

// The 15 x 17 picture of a calendar leaf (calendar buttons, calendar window).
QPixmap calendarLeafPixmap();

// The calendar button beside a date box.
class CalendarButton : public QToolButton {
    Q_OBJECT
public:
    explicit CalendarButton(QWidget* parent = nullptr);
};

// Up and down arrows that move the date beside them by one day. Clicking
// them moves no focus and runs no check.
class DayStepper : public QWidget {
    Q_OBJECT
public:
    explicit DayStepper(QWidget* parent = nullptr);
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }
    QSize sizeHint() const override;

signals:
    void UpClick();
    void DownClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
};
