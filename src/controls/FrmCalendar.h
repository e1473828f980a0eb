#pragma once

#include <QDialog>

class QCalendarWidget;

// The calendar pop-up of the date controls: one month; a click on a day or
// Enter takes the day, Esc or the close box leaves the date as it was.
class FrmCalendar : public QDialog {
    Q_OBJECT
public:
    explicit FrmCalendar(QWidget* parent = nullptr);

    // After closing: the day picked as "YYYY-MM-DD", or else the date handed
    // in when it was one, or else "".
    QString text() const { return m_text; }
    // A valid date is kept and shown selected; anything else is ignored and
    // the calendar shows today.
    void setText(const QString& text);

    QCalendarWidget* MonthView1() const { return m_calendar; }

    // What every opener does: create the pop-up, hand it the box's text,
    // place its top-left corner at `topLeft` (screen), show it modally and
    // return its text.
    static QString pick(const QString& boxText, const QPoint& topLeft, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void take(const QDate& date);

    QCalendarWidget* m_calendar;
    QString m_text;
};
