#pragma once

#include <QApplication>
#include <QCalendarWidget>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// Acts on the next modal window once it is open (from a zero-delay timer, so
// that the test can go on to the call that opens it). `seen` tells afterwards
// whether one opened.
class WhenModal {
public:
    explicit WhenModal(std::function<void(QWidget*)> act) : m_state(std::make_shared<State>())
    {
        m_state->act = std::move(act);
        poll(m_state, 50);
    }
    bool seen() const { return m_state->seen; }

private:
    struct State {
        std::function<void(QWidget*)> act;
        bool seen = false;
    };
    static void poll(std::shared_ptr<State> s, int triesLeft)
    {
        QTimer::singleShot(0, [s, triesLeft] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                s->seen = true;
                s->act(w);
            } else if (triesLeft > 0) {
                poll(s, triesLeft - 1);
            }
        });
    }
    std::shared_ptr<State> m_state;
};

// Lets the zero-delay timers of a WhenModal run out.
inline void settle()
{
    for (int i = 0; i < 60; ++i)
        QCoreApplication::processEvents();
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
