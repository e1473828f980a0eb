#pragma once

#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <initializer_list>

// Lays the widgets out one under another in the window.
inline void stackIn(QWidget& window, std::initializer_list<QWidget*> widgets)
{
    auto* l = new QVBoxLayout(&window);
    for (QWidget* w : widgets)
        l->addWidget(w);
}

// Shows and activates the window, then tabs out of `before` as a user
// arrives at the next control. True when `arrived` then has the focus.
inline bool showAndTabIn(QWidget& window, QWidget* before, QWidget* arrived)
{
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    return arrived->hasFocus();
}
