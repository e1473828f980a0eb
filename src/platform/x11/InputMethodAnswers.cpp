#include "platform/x11/InputMethodAnswers.h"

#include <QChildEvent>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QWindow>
#include <algorithm>
#include <private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qwindowsysteminterface.h>

namespace {
// Qt's calls to the input method wait for D-Bus's default time-out.
std::chrono::milliseconds g_timeout = std::chrono::seconds(25);
// Enough for the keys of a burst that the input method has not answered.
constexpr size_t KeptReads = 256;
}

InputMethodAnswers::InputMethodAnswers()
{
    m_clock.start();
    QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    if (QPlatformInputContext* context = platform ? platform->inputContext() : nullptr) {
        m_context = context;
        context->installEventFilter(this);
        qApp->installEventFilter(this);
    }
}

void InputMethodAnswers::setTimeout(std::chrono::milliseconds timeout)
{
    g_timeout = timeout;
}

void InputMethodAnswers::keyRead(quint32 time, quint32 code, bool press, QObject* box)
{
    m_read.push_back(Read{time, code, press, ++m_order, box});
    if (m_read.size() > KeptReads)
        m_read.pop_front();
}

bool InputMethodAnswers::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (watched == m_context && !m_read.empty() && !m_read.back().called) {
            // Made while Qt hands the key over, not yet whole: looked at
            // once it is, before its reply can arrive (that comes after,
            // through the same queue).
            QObject* call = static_cast<QChildEvent*>(event)->child();
            Read& key = m_read.back();
            key.called = true;
            m_calls.push_back(Call{call, false, key.order, key.onlyInto, m_clock.elapsed()});
            m_taken = true;
            QMetaObject::invokeMethod(this, [this, guard = QPointer<QObject>(call)] { watch(guard); },
                                      Qt::QueuedConnection);
        }
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return watched->isWindowType() && event->spontaneous()
               && keepBack(static_cast<QWindow*>(watched), *static_cast<QKeyEvent*>(event));
    default:
        return false;
    }
}

bool InputMethodAnswers::keepBack(QWindow* window, const QKeyEvent& key)
{
    const bool press = key.type() == QEvent::KeyPress;
    if (m_handingOn && m_handingOn->time == quint32(key.timestamp()) && m_handingOn->code == key.nativeScanCode()
        && m_handingOn->press == press)
        return false;
    const auto read = std::find_if(m_read.rbegin(), m_read.rend(), [&](const Read& r) {
        return !r.handedOn && r.time == quint32(key.timestamp()) && r.code == key.nativeScanCode()
               && r.press == press;
    });
    if (read == m_read.rend())
        return false;
    read->handedOn = true;
    // Kept when Qt hands it on without a call while answers to keys read
    // before it are due, or keys before it are kept.
    if (read->called || (!answerDueBefore(read->order) && m_kept.empty()))
        return false;
    m_kept.push_back(Kept{window, read->time, press, key.key(), int(key.modifiers()), key.nativeScanCode(),
                          key.nativeVirtualKey(), key.nativeModifiers(), key.text(), key.isAutoRepeat(),
                          read->order, read->onlyInto});
    return true;
}

void InputMethodAnswers::handOnKeptKeys()
{
    // One at a time, in order; a key that opens a box does so within.
    if (m_handingOn)
        return;
    while (!m_kept.empty() && (m_silent || !answerDueBefore(m_kept.front().order))) {
        const Kept key = m_kept.front();
        m_kept.pop_front();
        if (!key.window)
            continue;
        m_handingOn = &key;
        QWindowSystemInterface::handleExtendedKeyEvent(
            key.window, key.time, key.press ? QEvent::KeyPress : QEvent::KeyRelease, key.key,
            Qt::KeyboardModifiers(key.modifiers), key.code, key.sym, key.state, key.text, key.autoRepeat);
        QWindowSystemInterface::flushWindowSystemEvents();
        m_handingOn = nullptr;
    }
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
    handOnKeptKeys();
    if (m_calls.size() < before)
        emit answered();
}

bool InputMethodAnswers::answerDueBefore(uint64_t order) const
{
    return std::any_of(m_calls.begin(), m_calls.end(), [order](const Call& c) { return c.order < order; });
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
        && m_clock.elapsed() - std::max(waiting->madeAt, m_lastAnswer) >= qint64(g_timeout.count())) {
        m_silent = true;
        handOnKeptKeys();
    }
    return !m_silent;
}

bool InputMethodAnswers::takesKeysOf(QObject* focus) const
{
    if (!m_taken || !focus)
        return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool();
}

bool InputMethodAnswers::pending()
{
    return answering() && (!m_calls.empty() || !m_kept.empty());
}

bool InputMethodAnswers::pendingBeyond(QObject* box)
{
    const auto beyond = [box](const auto& k) { return !k.onlyInto || k.onlyInto != box; };
    return answering()
           && (std::any_of(m_calls.begin(), m_calls.end(), beyond) || std::any_of(m_kept.begin(), m_kept.end(), beyond));
}
