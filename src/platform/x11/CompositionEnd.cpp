#include "platform/x11/CompositionEnd.h"

#include "platform/x11/XcbInputQueue.h"

#include <QDBusAbstractInterface>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>

namespace {
// The input context that ibus keeps for the program, whose signals (the
// text committed, the composition shown) Qt's side turns into input method
// events.
const QLatin1String InputContextInterface("org.freedesktop.IBus.InputContext");

QPlatformInputContext* platformInputContext()
{
    QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    return platform ? platform->inputContext() : nullptr;
}
}

CompositionEnd::CompositionEnd() : CompositionEnd(platformInputContext()) {}

CompositionEnd::CompositionEnd(QPlatformInputContext* context) : m_context(context)
{
    qApp->installEventFilter(this);
}

CompositionEnd::~CompositionEnd()
{
    qApp->removeEventFilter(this);
}

bool CompositionEnd::fromInputMethod(QObject* receiver)
{
    if (receiver == m_inputMethod)
        return true;
    auto* proxy = qobject_cast<QDBusAbstractInterface*>(receiver);
    if (!proxy || proxy->interface() != InputContextInterface)
        return false;
    // Qt's side has a new proxy (ibus started again), whether or not the
    // one before lives on: the input method that delivers is the one there
    // is. It answers no reset of the one before.
    if (m_inputMethod) {
        m_composing.clear();
        m_committed.clear();
    }
    m_inputMethod = proxy;
    return true;
}

bool CompositionEnd::eventFilter(QObject* watched, QEvent* event)
{
    // The input method's signal hands Qt its event as the very next one.
    const bool signalled = std::exchange(m_signalled, false);
    switch (event->type()) {
    case QEvent::MetaCall:
        m_signalled = fromInputMethod(watched);
        return false;
    case QEvent::InputMethod:
        return see(*static_cast<QInputMethodEvent*>(event), signalled);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Once for the press, as the window has it, before any widget acts.
        if (watched->isWindowType() && !m_composing.isEmpty())
            endComposing();
        return false;
    default:
        return false;
    }
}

void CompositionEnd::endComposing()
{
    // Qt's commit: the syllable into the box it is composed in, which has
    // the keyboard still, and the input method reset.
    if (m_context)
        m_context->commit();
    // Asked at once, before a key typed after the click reaches the input
    // method.
    askAfterReset();
}

void CompositionEnd::askAfterReset()
{
    if (!std::exchange(m_askDue, false))
        return;
    if (!m_inputMethod) {
        m_committed.clear();
        return;
    }
    // The input method answers calls in turn: what it says in answer to the
    // reset (ibus: the emptied composition, and the syllable once more from
    // ibus-hangul) comes before its answer to this question, which changes
    // nothing (the engine in use; an error answers too), and that before
    // what it says about a key typed after. What the engine says on its own
    // later (one more emptied composition) does no harm.
    auto* asked = new QDBusPendingCallWatcher(m_inputMethod->asyncCall(QStringLiteral("GetEngine")), this);
    m_askedAfterReset = asked;
    connect(asked, &QDBusPendingCallWatcher::finished, this, [this, asked] {
        if (m_askedAfterReset == asked && !m_committed.isEmpty()) {
            qCDebug(lcInputOrder) << "the input method's answer to the reset after" << m_committed << "has ended";
            m_committed.clear();
        }
        asked->deleteLater();
    });
}

bool CompositionEnd::see(QInputMethodEvent& event, bool fromInputMethod)
{
    const QString commit = event.commitString();
    const QString preedit = event.preeditString();
    if (!fromInputMethod) {
        // Qt commits what it was shown being composed, and resets the input
        // method next.
        if (commit.isEmpty() || commit != m_composing)
            return false;
        m_committed = commit;
        m_composing.clear();
        // Once the reset has been made, within this commit of Qt's.
        m_askDue = true;
        QMetaObject::invokeMethod(this, &CompositionEnd::askAfterReset, Qt::QueuedConnection);
        return false;
    }
    if (!m_committed.isEmpty()) {
        // The input method's answer to the reset: the syllable emptied and
        // committed again.
        if (preedit.isEmpty() && event.replacementLength() == 0 && (commit.isEmpty() || commit == m_committed)) {
            qCDebug(lcInputOrder) << "let go: the input method's answer to the reset after" << m_committed << commit;
            if (!commit.isEmpty())
                m_committed.clear();
            return true;
        }
        m_committed.clear();
    }
    m_composing = preedit;
    return false;
}
