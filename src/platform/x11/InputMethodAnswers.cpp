#include "platform/x11/InputMethodAnswers.h"

#include <QChildEvent>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <algorithm>
#include <private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>

namespace {
// Qt's calls to the input method wait for D-Bus's default time-out.
std::chrono::milliseconds g_timeout = std::chrono::seconds(25);
}

InputMethodAnswers::InputMethodAnswers()
{
    m_clock.start();
    QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    if (QPlatformInputContext* context = platform ? platform->inputContext() : nullptr)
        context->installEventFilter(this);
}

void InputMethodAnswers::setTimeout(std::chrono::milliseconds timeout)
{
    g_timeout = timeout;
}

void InputMethodAnswers::nextKeyTypesInto(QObject* box)
{
    m_nextInto = box;
}

bool InputMethodAnswers::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        // Made while Qt hands the key over, not yet whole: looked at once
        // it is, before its reply can arrive (that comes after, through the
        // same queue).
        QObject* call = static_cast<QChildEvent*>(event)->child();
        m_calls.push_back(Call{call, false, m_nextInto, m_clock.elapsed()});
        m_nextInto = nullptr;
        QMetaObject::invokeMethod(this, [this, guard = QPointer<QObject>(call)] { watch(guard); },
                                  Qt::QueuedConnection);
    }
    return false;
}

void InputMethodAnswers::watch(QObject* call)
{
    auto* watcher = qobject_cast<QDBusPendingCallWatcher*>(call);
    if (!watcher) {
        done(call);
        return;
    }
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        // An error is the time-out: nobody answers.
        m_silent = watcher->isError();
        if (!m_silent)
            m_lastAnswer = m_clock.elapsed();
        done(watcher);
    });
}

void InputMethodAnswers::done(QObject* call)
{
    const auto before = m_calls.size();
    m_calls.erase(std::remove_if(m_calls.begin(), m_calls.end(),
                                 [call](const Call& c) { return c.call == call || !c.call; }),
                  m_calls.end());
    if (m_calls.size() < before)
        emit answered();
}

bool InputMethodAnswers::answering()
{
    for (Call& c : m_calls) {
        auto* watcher = qobject_cast<QDBusPendingCallWatcher*>(c.call.data());
        if (c.replied || !watcher || !watcher->isFinished())
            continue;
        // Acted on, the reply handed a key back that opened a box, and the
        // key's handling (the box's own loop) goes on: answered after what
        // is queued now, the reply among it.
        c.replied = true;
        if (!watcher->isError()) {
            m_silent = false;
            m_lastAnswer = m_clock.elapsed();
        }
        QMetaObject::invokeMethod(this, [this, guard = QPointer<QObject>(watcher)] { done(guard); },
                                  Qt::QueuedConnection);
    }
    done(nullptr);
    // Waited for since the call was made or the input method last answered,
    // whichever came later.
    const auto waiting = std::find_if(m_calls.begin(), m_calls.end(), [](const Call& c) { return !c.replied; });
    if (waiting != m_calls.end()
        && m_clock.elapsed() - std::max(waiting->madeAt, m_lastAnswer) >= qint64(g_timeout.count()))
        m_silent = true;
    return !m_silent;
}

bool InputMethodAnswers::pending()
{
    return answering() && !m_calls.empty();
}

bool InputMethodAnswers::pendingBeyond(QObject* box)
{
    return answering() && std::any_of(m_calls.begin(), m_calls.end(), [box](const Call& c) {
               return !c.onlyInto || c.onlyInto != box;
           });
}
