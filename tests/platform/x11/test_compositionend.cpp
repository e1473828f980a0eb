#include "platform/x11/CompositionEnd.h"
#include "support/DBusPeer.h"

#include <QDBusAbstractInterface>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <qpa/qplatforminputcontext.h>

#include <memory>

namespace {
const char* const Interface = "org.freedesktop.IBus.InputContext";
const char* const Path = "/InputContext";

// An input method on a D-Bus connection of the test's own, speaking as
// ibus's input context does: it shows what it composes and commits text
// when the test says, and on a reset either commits what it was composing
// (as ibus-hangul does) or clears it.
class InputMethod : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.IBus.InputContext")
public:
    explicit InputMethod(bool commitsOnReset) : m_commitsOnReset(commitsOnReset) {}

    QDBusConnection programSide() { return m_peer.programSide(); }
    void compose(const QString& text)
    {
        m_composing = text;
        send(QDBusMessage::createSignal(Path, Interface, "UpdatePreeditText")
             << QVariant::fromValue(QDBusVariant(text)) << uint(text.size()) << true);
    }
    void commit(const QString& text)
    {
        compose(QString());
        send(QDBusMessage::createSignal(Path, Interface, "CommitText") << QVariant::fromValue(QDBusVariant(text)));
    }
    // A syllable composed, then the next one started: "서울" commits 서
    // and shows 울 being composed.
    void type(const QString& syllables)
    {
        for (int i = 0; i < syllables.size(); ++i) {
            if (i > 0)
                commit(syllables.mid(i - 1, 1));
            compose(syllables.mid(i, 1));
        }
    }
    int signalsSent() const { return m_sent; }
    int resets() const { return m_resets; }

public slots:
    // Which engine: ibus answers with its description.
    QString GetEngine() { return QStringLiteral("standin"); }
    void Reset()
    {
        ++m_resets;
        if (m_composing.isEmpty())
            return;
        if (m_commitsOnReset)
            commit(QString(m_composing));
        else
            compose(QString());
    }

private:
    void send(const QDBusMessage& message)
    {
        m_peer.side().send(message);
        ++m_sent;
    }

    DBusPeer m_peer{this, Path};
    bool m_commitsOnReset;
    QString m_composing;
    int m_sent = 0;
    int m_resets = 0;
};

// The program's proxy of the input method's context, as Qt's ibus side
// keeps one.
class ContextProxy : public QDBusAbstractInterface {
    Q_OBJECT
public:
    // The signals' types are known before they are asked for, as Qt's
    // side registers them.
    explicit ContextProxy(const QDBusConnection& connection)
        : QDBusAbstractInterface(QString(), Path, Interface, connection, (qRegisterMetaType<QDBusVariant>(), nullptr))
    {
    }

signals:
    void CommitText(const QDBusVariant& text);
    void UpdatePreeditText(const QDBusVariant& text, uint cursor, bool visible);
};

// Stands in for Qt's ibus input context: the input method's text handed to
// whatever has the keyboard when it arrives; its own commit of what it was
// shown being composed, then a reset of the input method. When the input
// method restarts, it follows the new one through a new proxy, the old one
// kept alive.
class InputContext : public QPlatformInputContext {
public:
    explicit InputContext(const QDBusConnection& connection) { follow(connection); }
    void follow(const QDBusConnection& connection)
    {
        if (m_proxy)
            m_old.push_back(std::move(m_proxy));
        m_proxy = std::make_unique<ContextProxy>(connection);
        m_signalled = 0;
        QObject::connect(m_proxy.get(), &ContextProxy::CommitText, m_proxy.get(), [this](const QDBusVariant& text) {
            ++m_signalled;
            QInputMethodEvent event;
            event.setCommitString(text.variant().toString());
            deliver(event);
            m_preedit.clear();
        });
        QObject::connect(m_proxy.get(), &ContextProxy::UpdatePreeditText, m_proxy.get(),
                         [this](const QDBusVariant& text, uint, bool) {
            ++m_signalled;
            m_preedit = text.variant().toString();
            QInputMethodEvent event(m_preedit, {});
            deliver(event);
        });
    }
    void commit() override
    {
        if (!m_preedit.isEmpty()) {
            QInputMethodEvent event;
            event.setCommitString(m_preedit);
            deliver(event);
        }
        m_proxy->asyncCall("Reset");
        m_preedit.clear();
    }
    // The input method's signals handed on, since it was followed.
    int signalled() const { return m_signalled; }
    ContextProxy& proxy() { return *m_proxy; }

private:
    static void deliver(QInputMethodEvent& event)
    {
        if (QObject* focus = QGuiApplication::focusObject())
            QCoreApplication::sendEvent(focus, &event);
    }

    std::unique_ptr<ContextProxy> m_proxy;
    std::vector<std::unique_ptr<ContextProxy>> m_old;
    QString m_preedit;
    int m_signalled = 0;
};

// Two text boxes in a window, the first with the keyboard, and the input
// method with Qt's side of it.
struct Typing {
    explicit Typing(bool commitsOnReset) : commitsOnReset(commitsOnReset) {}

    bool start()
    {
        first = new QLineEdit(&window);
        second = new QLineEdit(&window);
        second->move(0, 40);
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        first->setFocus();
        context = std::make_unique<InputContext>(inputMethod->programSide());
        ends = std::make_unique<CompositionEnd>(context.get());
        return true;
    }
    // The input method started again, Qt's side on a new connection to it
    // while its proxy of the one before lives on.
    void restart()
    {
        stopped.push_back(std::move(inputMethod));
        inputMethod = std::make_unique<InputMethod>(commitsOnReset);
        context->follow(inputMethod->programSide());
    }
    // Until the input method has answered all it was asked (it answers in
    // turn) and Qt's side has handed on all it said.
    bool answered()
    {
        QDBusPendingCallWatcher inTurn(context->proxy().asyncCall("GetEngine"));
        return QTest::qWaitFor([&] { return inTurn.isFinished(); }, 5000)
               && QTest::qWaitFor([this] { return context->signalled() == inputMethod->signalsSent(); }, 5000);
    }
    QString texts() const { return first->text() + '|' + second->text(); }

    bool commitsOnReset;
    QWidget window;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    std::unique_ptr<InputMethod> inputMethod = std::make_unique<InputMethod>(commitsOnReset);
    std::vector<std::unique_ptr<InputMethod>> stopped;
    std::unique_ptr<InputContext> context;
    std::unique_ptr<CompositionEnd> ends;
};
}

// 서울 composed in the first box, 울 not yet committed, ended by a click
// into the second box or by Qt's own commit (the active window changes),
// then more typed into the second: each syllable in its box, once,
// whether the input method commits the syllable on a reset or clears it.
class TestCompositionEnd : public QObject {
    Q_OBJECT
private slots:
    void storedOnceWhereComposed_data()
    {
        QTest::addColumn<bool>("commitsOnReset");
        QTest::addColumn<bool>("restarted");
        QTest::addColumn<bool>("click");
        // What the input method commits next, composed first or not.
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("composed");
        for (const bool commits : {true, false}) {
            const char* engine = commits ? "commits on a reset" : "clears on a reset";
            QTest::addRow("%s, a click into the other box", engine) << commits << false << true << "주만" << true;
            QTest::addRow("%s, Qt's commit", engine) << commits << false << false << "주만" << true;
            // The same syllable typed next is no answer to the reset.
            QTest::addRow("%s, the same syllable next", engine) << commits << false << true << "울" << true;
            // Nor is it when the input method commits it at once, later
            // (a symbol picked): only its answer to the reset is.
            QTest::addRow("%s, the same syllable committed later", engine) << commits << false << true << "울" << false;
            QTest::addRow("%s, Qt's commit, the same syllable committed later", engine)
                << commits << false << false << "울" << false;
            // ibus started again while Qt's proxy of the one before lives.
            QTest::addRow("%s, the input method restarted, a click", engine) << commits << true << true << "주만" << true;
            QTest::addRow("%s, the input method restarted, Qt's commit", engine)
                << commits << true << false << "주만" << true;
        }
    }
    void storedOnceWhereComposed()
    {
        QFETCH(bool, commitsOnReset);
        QFETCH(bool, restarted);
        QFETCH(bool, click);
        QFETCH(QString, next);
        QFETCH(bool, composed);
        Typing typing(commitsOnReset);
        QVERIFY(typing.start());
        if (restarted) {
            typing.inputMethod->type("서");
            typing.inputMethod->commit("서");
            QVERIFY(typing.answered());
            typing.restart();
            typing.first->clear();
        }
        typing.inputMethod->type("서울");
        QVERIFY(typing.answered());
        QCOMPARE(typing.texts(), QString("서|"));
        if (click) {
            const QPoint at = typing.second->mapTo(&typing.window, typing.second->rect().center());
            QTest::mouseClick(typing.window.windowHandle(), Qt::LeftButton, {}, at);
        } else {
            typing.context->commit();
            typing.second->setFocus();
        }
        QTRY_COMPARE(typing.inputMethod->resets(), 1);
        QVERIFY(typing.answered());
        QCOMPARE(QGuiApplication::focusObject(), typing.second);
        if (composed)
            typing.inputMethod->type(next);
        typing.inputMethod->commit(next.right(1));
        QVERIFY(typing.answered());
        QCOMPARE(typing.texts(), "서울|" + next);
    }
};

QTEST_MAIN(TestCompositionEnd)
#include "test_compositionend.moc"
