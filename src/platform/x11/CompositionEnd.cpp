#include "platform/x11/CompositionEnd.h"

#include <QDBusAbstractInterface>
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
    if (m_inputMethod)
        return receiver == m_inputMethod;
    const auto* proxy = qobject_cast<QDBusAbstractInterface*>(receiver);
    if (!proxy || proxy->interface() != InputContextInterface)
        return false;
    m_inputMethod = receiver;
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
        return false;
    }
    if (!m_committed.isEmpty()) {
        // The input method's answer to the reset: the syllable emptied and
        // committed again.
        if (preedit.isEmpty() && event.replacementLength() == 0 && (commit.isEmpty() || commit == m_committed)) {
            if (!commit.isEmpty())
                m_committed.clear();
            return true;
        }
        m_committed.clear();
    }
    m_composing = preedit;
    return false;
}
