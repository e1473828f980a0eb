#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <functional>
#include <memory>

// Acts on the modal dialog of type D that the test's next call opens (from a
// zero-delay timer, so that the test can go on to make that call). `seen`
// tells afterwards whether such a dialog was open; `context` must outlive it.
template <class D> void actOnModal(QObject* context, bool& seen, std::function<void(D*)> act)
{
    seen = false;
    QTimer::singleShot(0, context, [&seen, act] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        seen = d != nullptr;
        if (d)
            act(d);
    });
}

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
