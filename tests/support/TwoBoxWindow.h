#pragma once

#include "support/XDesktop.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

// A window of two text boxes, one under the other, for a test on its own
// desktop.
struct TwoBoxWindow {
    QWidget window;
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);

    TwoBoxWindow()
    {
        first->setGeometry(10, 10, 200, 30);
        second->setGeometry(10, 60, 200, 30);
        window.resize(240, 110);
    }

    // On screen and active, the keyboard in the first box; false when that
    // did not come within the time a window has to come up.
    bool showWithKeyboardInFirst()
    {
        window.show();
        if (!XDesktop::activate(&window))
            return false;
        first->setFocus();
        return QTest::qWaitFor([this] { return QApplication::focusWidget() == first; }, XDesktop::WindowUpMs);
    }
};
