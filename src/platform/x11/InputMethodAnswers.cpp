#include "platform/x11/InputMethodAnswers.h"

#include "platform/InputHold.h"

#include <QChildEvent>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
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

QObject* platformInputContext()
{
    QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    return platform ? platform->inputContext() : nullptr;
}
}

InputMethodAnswers::InputMethodAnswers() : InputMethodAnswers(platformInputContext()) {}

InputMethodAnswers::InputMethodAnswers(QObject* context) : m_context(context)
{
    m_clock.start();
    if (m_context) {
        m_context->installEventFilter(this);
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
        if (watched == m_context)
            called(static_cast<QChildEvent*>(event)->child());
        return false;
    case QEvent::MetaCall: {
        // A call's reply reaches Qt through a queued signal of its own;
        // Qt's slot runs within this event.
        const auto call = std::find_if(m_calls.begin(), m_calls.end(),
                                       [watched](const Call& c) { return c.call == watched; });
        if (call != m_calls.end() && !call->replied)
            actOn(*call);
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return watched->isWindowType() && event->spontaneous()
               && keepBack(static_cast<QWindow*>(watched), *static_cast<QKeyEvent*>(event));
    default:
        return false;
    }
}

void InputMethodAnswers::called(QObject* call)
{
    // Made while Qt hands the key over, the one read last.
    if (m_read.empty() || m_read.back().called)
        return;
    Read& key = m_read.back();
    key.called = true;
    m_calls.push_back(Call{call, false, key.order, key.onlyInto, m_clock.elapsed()});
    // Not yet whole: looked at once it is, before its reply can arrive
    // (that comes after, through the same queue).
    QMetaObject::invokeMethod(this, [this, guard = QPointer<QObject>(call)] {
        if (!qobject_cast<QDBusPendingCallWatcher*>(guard.data()))
            done(guard);
    }, Qt::QueuedConnection);
}

void InputMethodAnswers::actOn(Call& call)
{
    call.replied = true;
    auto* watcher = qobject_cast<QDBusPendingCallWatcher*>(call.call.data());
    // An error is the time-out: nobody answers.
    m_silent = watcher && watcher->isError();
    if (!m_silent)
        m_lastAnswer = m_clock.elapsed();
    m_acting = call.order;
    // Answered once Qt's slot has returned (ours runs after it), or from
    // within the loop of a box that the key handed on opened, whichever
    // comes first: the key has gone on by then.
    if (watcher) {
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, order = call.order] {
            if (m_acting == order)
                m_acting = 0;
            done(watcher);
        }, Qt::SingleShotConnection);
    }
    QMetaObject::invokeMethod(this, [this, guard = QPointer<QObject>(call.call)] { done(guard); },
                              Qt::QueuedConnection);
}

InputMethodAnswers::Read* InputMethodAnswers::readOf(uint64_t order)
{
    if (m_read.empty() || order < m_read.front().order || order > m_read.back().order)
        return nullptr;
    return &m_read[order - m_read.front().order];
}

InputMethodAnswers::Read* InputMethodAnswers::ownRead(const QKeyEvent& key)
{
    const bool press = key.type() == QEvent::KeyPress;
    const auto same = [&](const Read& r) {
        return !r.handedOn && r.time == quint32(key.timestamp()) && r.code == key.nativeScanCode() && r.press == press;
    };
    // The key whose reply Qt acts on: the keys of a burst share their time,
    // and a letter typed twice its code too.
    if (m_acting) {
        Read* read = readOf(m_acting);
        m_acting = 0;
        if (read && same(*read))
            return read;
    }
    // One Qt hands on as it reads it, without a call: in the order read.
    const auto read = std::find_if(m_read.begin(), m_read.end(), [&](const Read& r) { return !r.called && same(r); });
    return read == m_read.end() ? nullptr : &*read;
}

bool InputMethodAnswers::keepBack(QWindow* window, const QKeyEvent& key)
{
    const bool press = key.type() == QEvent::KeyPress;
    if (m_handingOn && m_handingOn->time == quint32(key.timestamp()) && m_handingOn->code == key.nativeScanCode()
        && m_handingOn->press == press)
        return false;
    Read* read = ownRead(key);
    if (!read)
        return false;
    read->handedOn = true;
    // Kept while answers to keys read before it are due, or keys read
    // before it are kept.
    const bool keptBefore = !m_kept.empty() && m_kept.front().order < read->order;
    if (!answerDueBefore(read->order) && !keptBefore)
        return false;
    const auto place = std::find_if(m_kept.begin(), m_kept.end(),
                                    [read](const Kept& k) { return k.order > read->order; });
    m_kept.insert(place, Kept{window, read->time, press, key.key(), int(key.modifiers()), key.nativeScanCode(),
                              key.nativeVirtualKey(), key.nativeModifiers(), key.text(), key.isAutoRepeat(),
                              read->order, read->onlyInto});
    return true;
}

bool InputMethodAnswers::handOnKeptKeys()
{
    // One at a time, in order. A key that opens a box runs the box's loop
    // while it is handed on: the keys kept behind it go on from within that
    // loop (a turn of it comes back here), so that the box takes its keys.
    if (InputHold::active())
        return false;
    bool handed = false;
    while (!m_kept.empty() && (m_silent || !answerDueBefore(m_kept.front().order))) {
        const Kept key = m_kept.front();
        m_kept.pop_front();
        if (!key.window)
            continue;
        const Kept* outer = m_handingOn;
        m_handingOn = &key;
        lookAgainWithin();
        QWindowSystemInterface::handleExtendedKeyEvent(
            key.window, key.time, key.press ? QEvent::KeyPress : QEvent::KeyRelease, key.key,
            Qt::KeyboardModifiers(key.modifiers), key.code, key.sym, key.state, key.text, key.autoRepeat);
        QWindowSystemInterface::flushWindowSystemEvents();
        m_handingOn = outer;
        handed = true;
    }
    return handed;
}

void InputMethodAnswers::inputGoesOn()
{
    // Not within the step that held the input (a kept Enter would end an
    // edit in the middle of a write): once it is done, behind the work
    // queued meanwhile and ahead of the input that waited.
    if (!m_kept.empty())
        lookAgainWithin();
}

int InputMethodAnswers::dropKeptKeys()
{
    const auto presses = std::count_if(m_kept.begin(), m_kept.end(), [](const Kept& k) { return k.press; });
    m_kept.clear();
    return int(presses);
}

void InputMethodAnswers::lookAgainWithin()
{
    // Runs within the loop of the box the key opens, or after the key was
    // handled when it opens none.
    if (m_lookPosted)
        return;
    m_lookPosted = true;
    QMetaObject::invokeMethod(this, [this] {
        m_lookPosted = false;
        if (!m_kept.empty() && handOnKeptKeys())
            emit answered();
    }, Qt::QueuedConnection);
}

void InputMethodAnswers::done(QObject* call)
{
    const auto before = m_calls.size();
    m_calls.erase(std::remove_if(m_calls.begin(), m_calls.end(),
                                 [call](const Call& c) { return c.call == call || !c.call; }),
                  m_calls.end());
    const bool handed = handOnKeptKeys();
    if (m_calls.size() < before || handed)
        emit answered();
}

bool InputMethodAnswers::answerDueBefore(uint64_t order) const
{
    return std::any_of(m_calls.begin(), m_calls.end(), [order](const Call& c) { return c.order < order; });
}

bool InputMethodAnswers::answering()
{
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
