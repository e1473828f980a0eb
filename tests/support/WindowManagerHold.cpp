#include "support/WindowManagerHold.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/syscall.h>
#include <utility>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace {
// How long the hold tries to catch the window manager waiting in its main
// loop.
constexpr int HoldMs = 5000;
// How long the test's grab of the server may wait for one of the window
// manager's to end.
constexpr int GrabMs = 5000;
// How long the watch waits for an answer before it lets the window manager
// go: a deadlock never ends, a machine with twenty busy loops beside it
// answers well within this.
constexpr int WatchAnswerMs = 2000;
constexpr int WatchEveryMs = 100;

// The process state letter of /proc/<pid>/stat ('S' sleeping, 'R' running).
char processState(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray stat = f.readAll();
    const int close = stat.lastIndexOf(')');
    return close >= 0 && close + 2 < stat.size() ? stat.at(close + 2) : '?';
}

// Once the process has stopped; false if it has not within a second.
bool stopped(pid_t pid)
{
    const QDeadlineTimer until(1000);
    for (;;) {
        const char state = processState(pid);
        if (state == 'T' || state == 't')
            return true;
        if (until.hasExpired())
            return false;
        QThread::usleep(200);
    }
}

// Whether the process, asleep or stopped, waits in the poll of its main
// loop: over more than the one connection that a wait for an answer of the
// X server polls. Then it waits for no answer to anything it asked of the
// server, a grab among them (openbox waits for each at once).
bool waitsInItsMainLoop(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The call's number and arguments: poll(fds, nfds, timeout).
    const QList<QByteArray> call = f.readAll().trimmed().split(' ');
    bool numbered = false, counted = false;
    const long number = call.value(0).toLong(&numbered);
    const qulonglong polled = call.value(2).toULongLong(&counted, 0);
    if (!numbered || !counted)
        return false;
#ifdef SYS_poll
    if (number == SYS_poll)
        return polled > 1;
#endif
    return number == SYS_ppoll && polled > 1;
}

// Whether the server answers a round trip on `c` within `ms`: while
// another client holds it grabbed, it answers none. `giveUp` ends the wait
// early.
bool answers(xcb_connection_t* c, int ms, const std::atomic<bool>* giveUp = nullptr)
{
    const unsigned int sequence = xcb_get_input_focus(c).sequence;
    xcb_flush(c);
    const QDeadlineTimer until(ms);
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(c, sequence, &reply, &error)) {
            free(reply);
            free(error);
            return true;
        }
        // Events sent to every client (a keymap changed) are of no use here.
        while (xcb_generic_event_t* e = xcb_poll_for_queued_event(c))
            free(e);
        if (xcb_connection_has_error(c) || until.hasExpired() || (giveUp && *giveUp))
            break;
        poll(&p, 1, int(std::min<qint64>(50, until.remainingTime())));
    }
    xcb_discard_reply(c, sequence);
    return false;
}
}

WindowManagerHold::~WindowManagerHold()
{
    release();
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool WindowManagerHold::hold(pid_t windowManager)
{
    release();
    if (windowManager <= 0)
        return true;
    if (!m_connection) {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection)) {
            qWarning("No connection to the X server to hold the window manager up");
            xcb_disconnect(m_connection);
            m_connection = nullptr;
            return false;
        }
    }
    // Idle: asleep at three looks in a row.
    const QDeadlineTimer settled(2000);
    for (int asleep = 0; asleep < 3 && !settled.hasExpired();) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
        asleep = processState(windowManager) == 'S' ? asleep + 1 : 0;
    }
    // Caught waiting in its main loop, as soon as it does.
    const QDeadlineTimer until(HoldMs);
    while (!until.hasExpired()) {
        if (waitsInItsMainLoop(windowManager) && holdOnce(windowManager)) {
            m_held = windowManager;
            m_releasing = false;
            m_letGoByWatch = false;
            m_watch = std::thread([this] { watch(); });
            return true;
        }
        QThread::msleep(1);
    }
    qWarning("The window manager was not caught waiting in its main loop (/proc/%d/syscall) within %d s",
             int(windowManager), HoldMs / 1000);
    return false;
}

bool WindowManagerHold::holdOnce(pid_t windowManager)
{
    // Stopped while the server is the test's: no grab of the window
    // manager's is under way, and none it asks for meanwhile comes into
    // force. One it has asked for would once the test lets the server go
    // (so would a grab of the keyboard or the pointer): stopped while it
    // waits for an answer, it goes on and is caught again.
    xcb_connection_t* c = m_connection;
    xcb_grab_server(c);
    bool held = answers(c, GrabMs);
    if (held) {
        kill(windowManager, SIGSTOP);
        held = stopped(windowManager) && waitsInItsMainLoop(windowManager);
        if (!held)
            kill(windowManager, SIGCONT);
    }
    xcb_ungrab_server(c);
    xcb_flush(c);
    return held;
}

void WindowManagerHold::watch()
{
    while (!m_releasing) {
        if (!answers(m_connection, WatchAnswerMs, &m_releasing)) {
            if (m_releasing)
                return;
            kill(m_held, SIGCONT);
            m_letGoByWatch = true;
            return;
        }
        for (int slept = 0; slept < WatchEveryMs && !m_releasing; slept += 10)
            QThread::msleep(10);
    }
}

bool WindowManagerHold::endedEarly()
{
    return std::exchange(m_endedEarly, false);
}

void WindowManagerHold::release()
{
    if (m_held <= 0)
        return;
    kill(m_held, SIGCONT);
    m_releasing = true;
    m_watch.join();
    m_held = 0;
    m_endedEarly = m_endedEarly || m_letGoByWatch;
    if (m_letGoByWatch)
        qWarning("The X server answered nothing for %d s while the window manager was held up, as when the "
                 "window manager has it grabbed: let go early",
                 WatchAnswerMs / 1000);
}
