#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

// A modal box or dialog the keys left open is closed after a while, so that
// a failing case ends instead of waiting in the box's own loop.
class CloseLeftOpen {
public:
    explicit CloseLeftOpen(int afterMs = 3000)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                box->reject();
        });
        m_timer.start(afterMs);
    }

private:
    QTimer m_timer;
};
