#pragma once

#include "controls/StoredLookProperties.h"
#include "platform/KeyArgs.h"

#include <QColor>
#include <QWidget>

class CalendarButton;
class DateBox;
class DayStepper;
class QPushButton;

// The period box: a from-date and a to-date, each a date box with a day
// stepper and a calendar button, and between them "▼", which opens the quick
// period chooser. Text1 and Text2 read "" for an empty box. The two dates are
// never compared.
class HCTerm : public QWidget, public StoredLookProperties {
    Q_OBJECT
public:
    explicit HCTerm(QWidget* parent = nullptr);

    QString text1() const;
    void setText1(const QString& New_Text);
    QString text2() const;
    void setText2(const QString& New_Text);
    // Where the chooser opens: 0 over the period box, 1 right edges aligned,
    // 2 centred on it; any other value: where the desktop puts it.
    int easyDateShowPos() const { return m_easyDateShowPos; }
    void setEasyDateShowPos(int value) { m_easyDateShowPos = value; }

    void ToDay();
    void ThisMonth();
    void ThisYear();

    bool focusEffect() const;
    void setFocusEffect(bool value);
    QColor focusEffectParam() const;
    void setFocusEffectParam(const QColor& color);
    bool autoTab() const;
    void setAutoTab(bool value);
    bool allowEmpty() const;
    void setAllowEmpty(bool value);

    DateBox* meDate(int index) const { return m_box[index]; }
    DayStepper* udMvDay(int index) const { return m_stepper[index]; }
    CalendarButton* cmdCaln(int index) const { return m_button[index]; }
    QPushButton* cmdAdvn() const { return m_advn; }
    QSize sizeHint() const override;

signals:
    void KeyDown(KeyArgs& args);
    void KeyPress(KeyPressArgs& args);
    void KeyUp(KeyArgs& args);
    void Change();
    void DateClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void openChooser();
    QRect frameRect(int index) const;

    DateBox* m_box[2];
    DayStepper* m_stepper[2];
    CalendarButton* m_button[2];
    QPushButton* m_advn;
    int m_easyDateShowPos = 0;
};
