#pragma once

#include <QCalendarWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QKeySequence>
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

// Enter and Down leave the control for the box after it, Up for the box
// before it; each key from a fresh arrival. The form offers show(), box(),
// before and after.
template <class Form> void verifyEnterDownUpLeave(Form& f)
{
    const struct {
        Qt::Key key;
        QWidget* lands;
    } moves[] = {{Qt::Key_Return, f.after}, {Qt::Key_Down, f.after}, {Qt::Key_Up, f.before}};
    for (const auto& m : moves) {
        QVERIFY(f.show());
        QTest::keyClick(f.box(), m.key);
        QVERIFY2(m.lands->hasFocus(), qPrintable(QKeySequence(m.key).toString()));
    }
}

// Clicks a day of the shown month (15 to 28: a day that the calendar shows
// once, below its first week).
inline bool clickCalendarDay(QCalendarWidget* calendar, int day)
{
    auto* view = calendar->findChild<QTableView*>();
    if (!view)
        return false;
    const QAbstractItemModel* model = view->model();
    for (int r = 2; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex i = model->index(r, c);
            if (model->data(i).toInt() == day) {
                const QPoint at = view->visualRect(i).center();
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                return true;
            }
        }
    }
    return false;
}
