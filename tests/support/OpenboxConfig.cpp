#include "support/OpenboxConfig.h"

#include "platform/x11/WindowManagerAnswer.h"
#include "platform/x11/XcbConnection.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <csignal>
#include <functional>
#include <poll.h>
#include <xcb/xcb.h>

namespace {
// How long openbox may take to read its configuration on a busy machine.
constexpr int ReadAgainMs = 20000;

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

// The configuration without the bindings of a press on a window (its
// context "Client"); empty if it is no configuration.
QByteArray withoutClickBinding(const QByteArray& config)
{
    QByteArray out;
    QXmlStreamReader in(config);
    // Names and namespaces copied as they are written.
    in.setNamespaceProcessing(false);
    QXmlStreamWriter writer(&out);
    while (!in.atEnd()) {
        in.readNext();
        if (in.isStartElement() && in.name() == QLatin1String("context")
            && in.attributes().value(QLatin1String("name")).split(QLatin1Char(' ')).contains(QLatin1String("Client"))) {
            in.skipCurrentElement();
            continue;
        }
        writer.writeCurrentToken(in);
    }
    return in.hasError() ? QByteArray() : out;
}

// Reads the events of `c` until `seen` takes one or the time is up.
bool waitForEvent(xcb_connection_t* c, const QDeadlineTimer& until,
                  const std::function<bool(const xcb_generic_event_t&)>& seen)
{
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const bool found = seen(*e);
            free(e);
            if (found)
                return true;
        }
        if (xcb_connection_has_error(c) || until.hasExpired() || poll(&p, 1, int(until.remainingTime())) <= 0)
            return false;
    }
}

const xcb_property_notify_event_t* propertyChange(const xcb_generic_event_t& e)
{
    return (e.response_type & 0x7f) == XCB_PROPERTY_NOTIFY ? reinterpret_cast<const xcb_property_notify_event_t*>(&e)
                                                          : nullptr;
}

// Has openbox read its configuration again: it says so on the root window
// (_OB_CONFIG_FILE) as it has read it, then binds what it says, then reads
// events again; its answer to a question asked after that comes once it
// has bound them.
bool readAgain(xcb_connection_t* c, pid_t openbox)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t configFile = XcbAtom(c, "_OB_CONFIG_FILE");
    WindowManagerAnswer answer(c, root);
    // Watching before openbox is told.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (openbox <= 0 || kill(openbox, SIGUSR2) != 0)
        return false;
    const QDeadlineTimer until(ReadAgainMs);
    if (!waitForEvent(c, until, [&](const xcb_generic_event_t& e) {
            const auto* p = propertyChange(e);
            return p && p->window == root && p->atom == configFile;
        }))
        return false;
    const uint64_t question = answer.ask();
    return waitForEvent(c, until, [&](const xcb_generic_event_t& e) {
        const auto* p = propertyChange(e);
        return p && answer.see(*p) && answer.answered(question);
    });
}
}

QString OpenboxConfig::write(const QString& path)
{
    const QString own = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("openbox/rc.xml"));
    QFile f(own);
    if (own.isEmpty() || !f.open(QIODevice::ReadOnly))
        return QStringLiteral("openbox has no configuration (openbox/rc.xml)");
    m_own = f.readAll();
    if (withoutClickBinding(m_own).isEmpty())
        return QStringLiteral("%1 is no configuration").arg(own);
    if (!writeFile(path, m_own))
        return QStringLiteral("cannot write %1").arg(path);
    m_path = path;
    m_takesClicks = true;
    return {};
}

bool OpenboxConfig::setTakesClicks(bool takes, pid_t openbox)
{
    if (takes == m_takesClicks)
        return true;
    if (!writeFile(m_path, takes ? m_own : withoutClickBinding(m_own))) {
        qWarning("Cannot write openbox's configuration to %s", qPrintable(m_path));
        return false;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool read = !xcb_connection_has_error(c) && readAgain(c, openbox);
    xcb_disconnect(c);
    if (!read) {
        qWarning("openbox did not read its configuration again within %d s", ReadAgainMs / 1000);
        return false;
    }
    m_takesClicks = takes;
    return true;
}
