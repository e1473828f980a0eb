#include "platform/InputHold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <memory>

namespace {
// Notes each event of its own kind it takes.
class Receiver : public QObject {
public:
    explicit Receiver(QStringList& log) : m_log(log) {}
    static constexpr QEvent::Type Kind = QEvent::User;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != Kind)
            return QObject::event(e);
        m_log << QStringLiteral("event");
        return true;
    }

private:
    QStringList& m_log;
};

void queue(QObject* receiver, QStringList& log, const QString& name)
{
    QMetaObject::invokeMethod(receiver, [&log, name] { log << name; }, Qt::QueuedConnection);
}
}

// The calls queued for the program's thread wait while it holds (a write
// waits for a lock), though the windows are served meanwhile, and go on
// once it ends, in the order queued, ahead of those queued after it.
class TestHeldCalls : public QObject {
    Q_OBJECT
private slots:
    void queuedCallsWaitForTheHoldAndGoOnInOrder()
    {
        QStringList log;
        Receiver first(log);
        auto gone = std::make_unique<Receiver>(log);
        queue(&first, log, "before");
        queue(gone.get(), log, "to one destroyed meanwhile");
        {
            InputHold hold;
            hold.serveWindows();
            // Posted events of other kinds (a repaint's) go on meanwhile.
            QCoreApplication::postEvent(&first, new QEvent(Receiver::Kind));
            hold.serveWindows();
            gone.reset();
            // From another thread, as the input method's answers come.
            std::unique_ptr<QThread> other(QThread::create([&] { queue(&first, log, "from another thread"); }));
            other->start();
            QVERIFY(other->wait(5000));
            queue(&first, log, "during");
            hold.serveWindows();
            hold.serveWindows();
            QCOMPARE(log, QStringList{"event"});
        }
        queue(&first, log, "after");
        QTRY_COMPARE(log, (QStringList{"event", "before", "from another thread", "during", "after"}));
    }

    // A hold within a queued call (a write that a key handed on from one
    // makes): the calls queued before it go on once that call is done,
    // ahead of those queued after the hold.
    void withinAQueuedCallTheOthersGoOnAfterIt()
    {
        QStringList log;
        Receiver receiver(log);
        QMetaObject::invokeMethod(&receiver, [&] {
            {
                InputHold hold;
                // A repaint asked for: Qt's posted events are handed out.
                QCoreApplication::postEvent(&receiver, new QEvent(Receiver::Kind));
                hold.serveWindows();
                log << "held";
            }
            queue(&receiver, log, "after the hold");
            log << "done";
        }, Qt::QueuedConnection);
        queue(&receiver, log, "queued behind it");
        QTRY_COMPARE(log, (QStringList{"event", "held", "done", "queued behind it", "after the hold"}));
    }
};

QTEST_MAIN(TestHeldCalls)
#include "test_heldcalls.moc"
