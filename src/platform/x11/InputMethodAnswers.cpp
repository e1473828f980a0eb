#include "platform/x11/InputMethodAnswers.h"

#include <QChildEvent>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <algorithm>
#include <private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>

InputMethodAnswers::InputMethodAnswers()
{
    QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    if (QPlatformInputContext* context = platform ? platform->inputContext() : nullptr)
        context->installEventFilter(this);
}

bool InputMethodAnswers::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        // Made while Qt hands the key over, not yet whole: looked at once
        // it is, before its reply can arrive (that comes after, through the
        // same queue).
        QObject* call = static_cast<QChildEvent*>(event)->child();
        m_calls.push_back(Call{call});
        QMetaObject::invokeMethod(this, [this, guard = QPointer<QObject>(call)] { watch(guard); },
                                  Qt::QueuedConnection);
    }
    return false;
}

void InputMethodAnswers::watch(QObject* call)
{
    if (auto* watcher = qobject_cast<QDBusPendingCallWatcher*>(call))
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] { done(watcher); });
    else
        done(call);
}

void InputMethodAnswers::done(QObject* call)
{
    const auto before = m_calls.size();
    m_calls.erase(std::remove_if(m_calls.begin(), m_calls.end(),
                                 [call](const Call& c) { return c.call == call || !c.call; }),
                  m_calls.end());
    if (m_calls.empty() && before)
        emit answered();
}

bool InputMethodAnswers::pending()
{
    for (Call& c : m_calls) {
        auto* watcher = qobject_cast<QDBusPendingCallWatcher*>(c.call.data());
        if (c.replied || !watcher || !watcher->isFinished())
            continue;
        // Acted on, the reply handed a key back that opened a box, and the
        // key's handling (the box's own loop) goes on: answered after what
        // is queued now, the reply among it.
        c.replied = true;
        QMetaObject::invokeMethod(this, [this, guard = QPointer<QObject>(watcher)] { done(guard); },
                                  Qt::QueuedConnection);
    }
    done(nullptr);
    return !m_calls.empty();
}
