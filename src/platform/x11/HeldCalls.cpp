#include "platform/x11/HeldCalls.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <private/qobject_p.h>
#include <private/qthread_p.h>
#include <vector>

namespace {
struct Held {
    QPointer<QObject> receiver;
    QEvent* event = nullptr;
    int priority = 0;
};

// In the order they were posted.
std::vector<Held> g_held;
bool g_holding = false;

QThreadData* threadData()
{
    // Through the thread's object, whose private part Qt exports.
    return QObjectPrivate::get(QThread::currentThread())->threadData.loadRelaxed();
}

// Takes the queued calls that Qt has not handed out yet out of its list. A
// run of Qt's posted events skips an entry without an event, as it does
// those it has handed out, and drops it when the run is over.
void takeQueuedCalls()
{
    QPostEventList& posted = threadData()->postEventList;
    const QMutexLocker lock(&posted.mutex);
    for (qsizetype i = posted.startOffset; i < posted.size(); ++i) {
        QPostEvent& entry = posted[i];
        if (!entry.event || entry.event->type() != QEvent::MetaCall)
            continue;
        // Counted as posted no more: a receiver destroyed meanwhile looks
        // for none of its events in the list.
        --QObjectPrivate::get(entry.receiver)->postedEvents;
        g_held.push_back(Held{entry.receiver, entry.event, entry.priority});
        entry.event = nullptr;
    }
}

// Handed out first as Qt hands out its posted events, ahead of every call
// posted after it (they have a lower priority): takes them out then, the
// calls posted from another thread since the last look among them.
class FirstOut : public QObject {
public:
    static void post()
    {
        static QPointer<FirstOut> one;
        if (!one)
            one = new FirstOut(QCoreApplication::instance());
        if (one->m_posted)
            return;
        one->m_posted = true;
        QCoreApplication::postEvent(one, new QEvent(type()), Qt::HighEventPriority);
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != type())
            return QObject::event(e);
        m_posted = false;
        if (g_holding)
            takeQueuedCalls();
        return true;
    }

private:
    using QObject::QObject;
    static QEvent::Type type()
    {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    bool m_posted = false;
};
}

void HeldCalls::holdBack()
{
    g_holding = true;
    takeQueuedCalls();
    FirstOut::post();
}

void HeldCalls::letGo()
{
    g_holding = false;
    if (g_held.empty())
        return;
    std::vector<Held> held;
    held.swap(g_held);
    std::vector<QEvent*> gone;
    QThreadData* data = threadData();
    {
        QPostEventList& posted = data->postEventList;
        auto& list = static_cast<QList<QPostEvent>&>(posted);
        const QMutexLocker lock(&posted.mutex);
        // Ahead of what was posted since, each behind those of a higher
        // priority (Qt keeps the list in that order); ahead of the end of a
        // run of posted events under way, which hands them out then.
        qsizetype at = posted.startOffset;
        for (const Held& h : held) {
            if (!h.receiver) {
                gone.push_back(h.event);
                continue;
            }
            const QPostEvent entry(h.receiver, h.event, h.priority);
            at = std::lower_bound(list.begin() + at, list.end(), entry) - list.begin();
            list.insert(at, entry);
            if (at <= posted.insertionOffset)
                ++posted.insertionOffset;
            ++at;
            ++QObjectPrivate::get(h.receiver)->postedEvents;
        }
        data->canWait = false;
    }
    // Outside the list's lock: an event deleted looks for itself in it.
    for (QEvent* e : gone)
        delete e;
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
        loop->wakeUp();
}
