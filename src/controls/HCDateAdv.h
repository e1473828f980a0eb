#pragma once

#include "controls/HCDate.h"

class DayStepper;

// The date box with a day stepper between the box and its calendar button,
// all three framed.
class HCDateAdv : public HCDate {
    Q_OBJECT
public:
    explicit HCDateAdv(QWidget* parent = nullptr);

    DayStepper* udMvDay() const { return m_stepper; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DayStepper* m_stepper;
};
