#include "platform/InputHold.h"
#include "platform/x11/InputMethodAnswers.h"
#include "support/DBusPeer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <memory>
#include <vector>

namespace {
// Every key of a burst is read in the same millisecond.
constexpr quint32 Time = 1000;
// How long a call or its reply may take to cross D-Bus (through Qt's D-Bus
// thread and back): on a busy machine, the whole suite running beside busy
// loops, one has taken more than five seconds.
constexpr int RoundTripMs = 15000;

quint32 code(QChar key)
{
    return 10 + (key.toLower().unicode() - 'a');
}

// As Qt hands a key on: a letter is its press, the capital its release.
void handOn(QWindow* window, QChar key)
{
    const QChar letter = key.toLower();
    QWindowSystemInterface::handleExtendedKeyEvent(window, Time, key.isLower() ? QEvent::KeyPress : QEvent::KeyRelease,
                                                   Qt::Key_A + (letter.unicode() - 'a'), Qt::NoModifier, code(key),
                                                   letter.unicode(), 0, QString(letter));
    QWindowSystemInterface::flushWindowSystemEvents();
}

// An input method on a D-Bus connection of the test's own: it takes each
// key and hands it back when the test says.
class InputMethod : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tessara.test.InputMethod")
public:
    // The program's side, once the input method has it.
    QDBusConnection programSide() { return m_peer.programSide(); }
    // Hands the key back, once it has it.
    void answer(size_t key)
    {
        if (!QTest::qWaitFor([&] { return m_keys.size() > key; }, RoundTripMs))
            qFatal("The input method never got key %zu", key);
        m_peer.side().send(m_keys.at(key).createReply(false));
    }

public slots:
    bool ProcessKeyEvent(uint, const QDBusMessage& message)
    {
        message.setDelayedReply(true);
        m_keys.push_back(message);
        return false;
    }

private:
    DBusPeer m_peer{this, "/"};
    std::vector<QDBusMessage> m_keys;
};

// Stands in for Qt's input context: one call a key, a watcher that is its
// child, the key handed on from the watcher's signal as the input method
// gives it back.
class InputContext : public QObject {
public:
    InputContext(QWindow* window, const QDBusConnection& inputMethod) : m_window(window), m_inputMethod(inputMethod) {}

    // The input method answers later.
    QPointer<QDBusPendingCallWatcher> call(QChar key)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(QString(), "/", "org.tessara.test.InputMethod",
                                                              "ProcessKeyEvent");
        message << uint(code(key));
        return watch(m_inputMethod.asyncCall(message), key);
    }
    // Its answer was in before Qt watched for it (the program was held up).
    QPointer<QDBusPendingCallWatcher> callAnswered(QChar key)
    {
        const QDBusMessage reply = QDBusMessage::createMethodCall(QString(), "/", "org.tessara.test.InputMethod",
                                                                  "ProcessKeyEvent")
                                       .createReply(QVariantList{false});
        return watch(QDBusPendingCall::fromCompletedCall(reply), key);
    }

private:
    QPointer<QDBusPendingCallWatcher> watch(const QDBusPendingCall& pending, QChar key)
    {
        auto* call = new QDBusPendingCallWatcher(pending, this);
        QObject::connect(call, &QDBusPendingCallWatcher::finished, this, [this, call, key] {
            handOn(m_window, key);
            call->deleteLater();
        });
        return call;
    }

    QWindow* m_window;
    QDBusConnection m_inputMethod;
};

// The keys reaching a text box; on a key, a wait of its own (a box's loop).
class KeyLog : public QObject {
public:
    QString keys;
    std::function<void()> onKey;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            keys += event->type() == QEvent::KeyPress ? text : text.toUpper();
            if (onKey)
                onKey();
        }
        return false;
    }
};

// A text box that has the keyboard, the input method and Qt's side of it.
struct Typing {
    QLineEdit box;
    KeyLog log;
    InputMethod inputMethod;
    std::unique_ptr<InputContext> context;
    std::unique_ptr<InputMethodAnswers> answered;

    bool start()
    {
        box.show();
        box.activateWindow();
        if (!QTest::qWaitForWindowActive(&box))
            return false;
        box.installEventFilter(&log);
        context = std::make_unique<InputContext>(box.windowHandle(), inputMethod.programSide());
        answered = std::make_unique<InputMethodAnswers>(context.get());
        return true;
    }
    // Qt reads the key: '-' hands it on at once, 'w' calls the input
    // method, 'r' makes a call whose answer is in.
    QPointer<QDBusPendingCallWatcher> read(QChar key, QChar call)
    {
        answered->keyRead(Time, code(key), key.isLower(), &box);
        QPointer<QDBusPendingCallWatcher> made;
        if (call == 'w')
            made = context->call(key);
        else if (call == 'r')
            made = context->callAnswered(key);
        else
            handOn(box.windowHandle(), key);
        // As the input order asks whenever input comes.
        answered->pending();
        return made;
    }
};
}

// The keys of a burst go on in the order read, however Qt gets the input
// method's answers.
class TestInputMethodAnswers : public QObject {
    Q_OBJECT
private slots:
    void keysGoOnInTheOrderRead_data()
    {
        // `calls`, by key: '-' Qt hands it on as it reads it (its answer was
        // in at once), 'w' the input method answers it when the test says,
        // 'r' its answer was in before Qt watched for it. `answers`, by key:
        // the input method answers a 'w' and Qt acts on that before the next
        // answer comes; an 'r' reaches Qt now, ahead of its turn. Then the
        // other answers come in turn.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<QString>("answers");
        QTest::newRow("answered in turn") << "aAbBcC" << "wwwwww" << "012345";
        QTest::newRow("answered out of turn") << "aAbBcC" << "wwwwww" << "513024";
        QTest::newRow("the first answer in before Qt watched for it, reaching Qt last")
            << "abc" << "rrr" << "12";
        QTest::newRow("the same, keys let go too") << "aAbBcC" << "rrrrrr" << "2345";
        QTest::newRow("a key whose answer was in at once, behind one due") << "abB" << "w--" << "";
        QTest::newRow("a letter typed twice, answered in turn") << "aAaA" << "wwww" << "0123";
        QTest::newRow("a letter typed twice, the second answered first") << "aAbaA" << "wwwww" << "34012";
    }
    void keysGoOnInTheOrderRead()
    {
        QFETCH(QString, keys);
        QFETCH(QString, calls);
        QFETCH(QString, answers);
        Typing typing;
        QVERIFY(typing.start());

        std::vector<QPointer<QDBusPendingCallWatcher>> call;
        for (int i = 0; i < keys.size(); ++i)
            call.push_back(typing.read(keys[i], calls[i]));
        for (const QChar key : answers) {
            const int i = key.digitValue();
            if (calls[i] == 'r') {
                call[i]->waitForFinished();
            } else {
                typing.inputMethod.answer(i);
                QTRY_VERIFY_WITH_TIMEOUT(!call[i], RoundTripMs);
            }
        }
        for (int i = 0; i < keys.size(); ++i) {
            if (calls[i] == 'w' && call[i] && !answers.contains(QChar('0' + i)))
                typing.inputMethod.answer(i);
        }
        QTRY_COMPARE_WITH_TIMEOUT(typing.log.keys, keys, RoundTripMs);
        QTRY_VERIFY_WITH_TIMEOUT(!typing.answered->pending(), RoundTripMs);
    }

    // A key kept for an answer when the program's hold on input ends goes
    // on once the held step (a write that waited) is done, not within it
    // (a kept Enter would end an edit in the middle of the write), and
    // ahead of a key Qt hands on after it.
    void keysKeptWhenTheHoldEndsGoOnAfterTheStep()
    {
        Typing typing;
        QVERIFY(typing.start());
        bool inStep = false;
        QString reachedWithinTheStep;
        typing.log.onKey = [&] {
            if (inStep)
                reachedWithinTheStep += typing.log.keys.right(1);
        };
        const QPointer<QDBusPendingCallWatcher> call = typing.read('a', 'w');
        typing.read('b', '-');
        {
            InputHold hold;
            typing.inputMethod.answer(0);
            QTRY_VERIFY_WITH_TIMEOUT(!call, RoundTripMs);
            QCOMPARE(typing.log.keys, QString("a"));
            inStep = true;
        }
        // As the input order does once the hold has ended.
        typing.answered->inputGoesOn();
        inStep = false;
        QCOMPARE(reachedWithinTheStep, QString());
        typing.read('c', '-');
        QTRY_COMPARE_WITH_TIMEOUT(typing.log.keys, QString("abc"), RoundTripMs);
        QVERIFY(!typing.answered->pending());
    }

    // A key that opens a box: its box's loop runs while Qt acts on the
    // answer, and the keys typed on for the box must not wait for the loop
    // to end.
    void answeredWithinTheLoopOfTheBoxItOpens()
    {
        Typing typing;
        QVERIFY(typing.start());
        bool answeredWithin = false;
        typing.log.onKey = [&] {
            typing.log.onKey = nullptr;
            answeredWithin = QTest::qWaitFor([&] { return !typing.answered->pending(); }, 2000);
        };
        const QPointer<QDBusPendingCallWatcher> call = typing.read('a', 'w');
        QVERIFY(typing.answered->pending());
        typing.inputMethod.answer(0);
        QTRY_VERIFY_WITH_TIMEOUT(!call, RoundTripMs);
        QVERIFY(answeredWithin);
    }

    // The keys Qt handed on ahead of their turn and kept behind a key that
    // opens a box go on from within that box's loop, in order; the box
    // takes its keys meanwhile.
    void keysKeptBehindAKeyThatOpensABoxGoOnInItsLoop_data()
    {
        // As in keysGoOnInTheOrderRead; `opens`: the key that opens the box.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QChar>("opens");
        QTest::newRow("answered out of turn") << "abc" << "www" << "210" << QChar('b');
        QTest::newRow("and one handed on at once behind them") << "abcd" << "www-" << "210" << QChar('b');
        QTest::newRow("the key that opens the box handed on by Qt") << "abc" << "www" << "210" << QChar('a');
    }
    void keysKeptBehindAKeyThatOpensABoxGoOnInItsLoop()
    {
        QFETCH(QString, keys);
        QFETCH(QString, calls);
        QFETCH(QString, answers);
        QFETCH(QChar, opens);
        Typing typing;
        QVERIFY(typing.start());
        // The box's loop runs until the last key has reached the box, two
        // seconds at most.
        QEventLoop* box = nullptr;
        bool opened = false, allWithin = false, pendingWithin = true;
        typing.log.onKey = [&] {
            if (box && typing.log.keys == keys)
                box->quit();
            if (opened || !typing.log.keys.endsWith(opens))
                return;
            opened = true;
            QEventLoop loop;
            box = &loop;
            QTimer::singleShot(2000, &loop, &QEventLoop::quit);
            loop.exec();
            box = nullptr;
            allWithin = typing.log.keys == keys;
            pendingWithin = typing.answered->pending();
        };
        std::vector<QPointer<QDBusPendingCallWatcher>> call;
        for (int i = 0; i < keys.size(); ++i)
            call.push_back(typing.read(keys[i], calls[i]));
        for (const QChar key : answers) {
            const int i = key.digitValue();
            typing.inputMethod.answer(i);
            QTRY_VERIFY_WITH_TIMEOUT(!call[i], RoundTripMs);
        }
        QTRY_VERIFY_WITH_TIMEOUT(opened, RoundTripMs);
        QTRY_COMPARE_WITH_TIMEOUT(typing.log.keys, keys, RoundTripMs);
        QVERIFY2(allWithin, "the keys after the one that opened the box reached it within its loop");
        QVERIFY2(!pendingWithin, "no key was held within the box's loop");
    }
};

QTEST_MAIN(TestInputMethodAnswers)
#include "test_inputmethodanswers.moc"
