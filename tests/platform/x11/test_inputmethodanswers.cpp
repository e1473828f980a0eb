#include "platform/x11/InputMethodAnswers.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

// The keys of a burst go on in the order read however Qt gets the input
// method's replies. Here the input context is an object of the test's that
// makes a call for a key as Qt's does (a watcher, its child, on a reply
// already in: the case where the program was held up) and hands the key on
// from the watcher's signal; no input method runs.
class TestInputMethodAnswers : public QObject {
    Q_OBJECT
private slots:
    void keysGoOnInTheOrderRead_data()
    {
        // A burst in one millisecond: a letter is its press, the capital its
        // release. `called`: the keys (by place) the input method answers
        // later; the others Qt hands on as it reads them. `first`: the calls
        // whose replies reach Qt first, in that order; the rest follow in
        // the order made.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("called");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("handedOn");
        QTest::newRow("answered in order") << "abc" << "012" << "" << "abc";
        QTest::newRow("the first reply reaches Qt last") << "abc" << "012" << "12" << "abc";
        QTest::newRow("the first reply reaches Qt last, keys let go too")
            << "aAbBcC" << "012345" << "2345" << "aAbBcC";
        QTest::newRow("a key read while its reply is in, behind an answer due") << "ab" << "0" << "" << "ab";
        QTest::newRow("a letter typed twice") << "aba" << "012" << "" << "aba";
        QTest::newRow("a letter typed twice, the second answered first") << "aba" << "012" << "2" << "aba";
        QTest::newRow("a letter typed twice, let go and answered out of turn")
            << "aAaA" << "0123" << "31" << "aAaA";
    }
    void keysGoOnInTheOrderRead()
    {
        QFETCH(QString, keys);
        QFETCH(QString, called);
        QFETCH(QString, first);
        QFETCH(QString, handedOn);

        QLineEdit box;
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QString seen;
        KeyLog log(seen);
        box.installEventFilter(&log);

        QObject context;
        InputMethodAnswers answers(&context);
        std::vector<QDBusPendingCallWatcher*> calls(keys.size(), nullptr);
        for (int i = 0; i < keys.size(); ++i) {
            const QChar key = keys.at(i);
            answers.keyRead(Time, code(key), key.isLower(), &box);
            if (called.contains(QChar('0' + i)))
                calls[i] = makeCall(&context, box.windowHandle(), key);
            else
                handOn(box.windowHandle(), key);
        }
        for (const QChar place : first)
            calls[place.digitValue()]->waitForFinished();
        QTRY_COMPARE(seen, handedOn);
        QTRY_VERIFY(!answers.pending());
        QString typed;
        for (const QChar key : handedOn)
            if (key.isLower())
                typed += key;
        QCOMPARE(box.text(), typed);
    }

private:
    static constexpr quint32 Time = 1000;

    static quint32 code(QChar key) { return 10 + (key.toLower().unicode() - 'a'); }

    // As Qt hands on a key that the input method gave back.
    static void handOn(QWindow* window, QChar key)
    {
        const QChar letter = key.toLower();
        QWindowSystemInterface::handleExtendedKeyEvent(window, Time, key.isLower() ? QEvent::KeyPress : QEvent::KeyRelease,
                                                       Qt::Key_A + (letter.unicode() - 'a'), Qt::NoModifier,
                                                       code(key), letter.unicode(), 0, QString(letter));
        QWindowSystemInterface::flushWindowSystemEvents();
    }

    // As Qt's input context calls the input method for a key: the reply
    // hands the key back.
    static QDBusPendingCallWatcher* makeCall(QObject* context, QWindow* window, QChar key)
    {
        const QDBusMessage reply = QDBusMessage::createMethodCall("org.test", "/", "org.test", "ProcessKeyEvent")
                                       .createReply(QVariantList{false});
        auto* call = new QDBusPendingCallWatcher(QDBusPendingCall::fromCompletedCall(reply), context);
        connect(call, &QDBusPendingCallWatcher::finished, context, [call, window, key] {
            handOn(window, key);
            call->deleteLater();
        });
        return call;
    }

    class KeyLog : public QObject {
    public:
        explicit KeyLog(QString& log) : m_log(log) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
                const QString text = static_cast<QKeyEvent*>(event)->text();
                m_log += event->type() == QEvent::KeyPress ? text : text.toUpper();
            }
            return false;
        }

    private:
        QString& m_log;
    };
};

QTEST_MAIN(TestInputMethodAnswers)
#include "test_inputmethodanswers.moc"
