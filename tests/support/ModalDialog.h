#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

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
