#pragma once

#include <QDialog>

class CalendarButton;
class DateBox;
class DayStepper;
class QLabel;
class QPushButton;

// The quick period chooser that the period box opens: two date boxes, 27
// quick ranges that set the period from today and confirm at once, 12 shifts
// that move the period and keep the window open, day steppers, calendar
// buttons, "확인(&O)" and "닫기(&C)".
class FrmEasyDate : public QDialog {
    Q_OBJECT
public:
    enum { QuickRanges = 27, Shifts = 12 };

    explicit FrmEasyDate(QWidget* parent = nullptr);

    // True once confirmed.
    bool OK() const { return m_ok; }
    // The handed-in date (an existing date "YYYY-MM-DD" only; anything else
    // is ignored) until confirmation, then the box's text.
    QString text1() const { return m_text[0]; }
    void setText1(const QString& text) { setText(0, text); }
    QString text2() const { return m_text[1]; }
    void setText2(const QString& text) { setText(1, text); }

    DateBox* meDate(int index) const { return m_box[index]; }
    DayStepper* udMvDay(int index) const { return m_stepper[index]; }
    CalendarButton* cmdCaln(int index) const { return m_caln[index]; }
    QPushButton* cmdTermCng(int index) const { return m_term[index]; }
    QPushButton* cmdMvDate(int index) const { return m_move[index]; }
    QPushButton* cmdOK() const { return m_okButton; }
    QPushButton* cmdClose() const { return m_closeButton; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setText(int index, const QString& text);
    void quickRange(int index);
    void shift(int index);
    void confirm();
    void markCurrentQuarterAndHalf();
    void setTabOrder();

    DateBox* m_box[2];
    DayStepper* m_stepper[2];
    CalendarButton* m_caln[2];
    QPushButton* m_term[QuickRanges];
    QPushButton* m_move[Shifts];
    QPushButton* m_okButton;
    QPushButton* m_closeButton;
    QString m_text[2];
    bool m_ok = false;
};
