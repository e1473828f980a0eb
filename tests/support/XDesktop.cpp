#include "support/XDesktop.h"

#include "platform/x11/WindowManagerAnswer.h"
#include "platform/x11/XcbConnection.h"

#include <QCoreApplication>
#include <algorithm>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {
XDesktop* g_current = nullptr;

// Starts the program, which dies with the test program and writes nothing
// to its output; `keepFd` stays open in it.
pid_t spawn(const QByteArray& program, const QList<QByteArray>& args, int keepFd = -1)
{
    QList<QByteArray> all{program};
    all += args;
    std::vector<char*> argv;
    for (QByteArray& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid < 0 ? 0 : pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(1);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd)
            close(fd);
    execvp(program.constData(), argv.data());
    _exit(127);
}

void stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGCONT);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = 0;
}

// Whether a window manager runs on that display and has said what it
// supports (Qt reads that once, as it starts).
bool windowManagerRuns(const QByteArray& display)
{
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    bool ready = false;
    const QByteArray name = "_NET_SUPPORTED";
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, name.size(), name.constData()), nullptr)) {
        if (atom->atom != XCB_NONE) {
            auto cookie = xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_ATOM, 0, 1024);
            if (auto* supported = xcb_get_property_reply(c, cookie, nullptr)) {
                ready = xcb_get_property_value_length(supported) > 0;
                free(supported);
            }
        }
        free(atom);
    }
    xcb_disconnect(c);
    return ready;
}

// Whether the window manager answers a question on that display within
// the time: once it does, it has done starting and handles what comes. A
// question asked while it starts may go unanswered: it is asked again now
// and then.
bool windowManagerAnswers(const QByteArray& display, const QDeadlineTimer& until)
{
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    bool answered = false;
    if (!xcb_connection_has_error(c)) {
        WindowManagerAnswer answer(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root);
        const uint64_t first = answer.ask();
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        while (!answered && !xcb_connection_has_error(c) && !until.hasExpired()) {
            if (poll(&p, 1, int(std::min<qint64>(100, until.remainingTime()))) == 0)
                answer.ask();
            while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
                if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
                    answered = answered
                               || (answer.see(*reinterpret_cast<const xcb_property_notify_event_t*>(e))
                                   && answer.answered(first));
                free(e);
            }
        }
    }
    xcb_disconnect(c);
    return answered;
}
}

XDesktop::~XDesktop()
{
    m_typing.clear();
    m_windowManagerHold.release();
    stop(m_inputMethod);
    stop(m_bus);
    stop(m_windowManager);
    stop(m_server);
    if (g_current == this)
        g_current = nullptr;
}

XDesktop* XDesktop::current()
{
    return g_current;
}

QString XDesktop::start(Input input, WindowManager windowManager, Screens screens)
{
    if (screens == Screens::Two && windowManager != WindowManager::None)
        return QStringLiteral("a desktop of two screens starts no window manager");
    for (const char* tool : {"Xvfb", "openbox", "xdotool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));

    // The server picks a free display and writes its number to the pipe.
    int fds[2];
    if (pipe(fds) != 0)
        return QStringLiteral("no pipe");
    QList<QByteArray> args{"-displayfd", QByteArray::number(fds[1]), "-screen", "0", "1280x1024x24"};
    if (screens == Screens::Two)
        args << "-screen" << "1" << "1280x1024x24";
    args << "-ardelay" << QByteArray::number(RepeatDelayMs) << "-nolisten" << "tcp" << "-noreset";
    m_server = spawn("Xvfb", args, fds[1]);
    close(fds[1]);
    QByteArray number;
    pollfd p{fds[0], POLLIN, 0};
    const QDeadlineTimer serverUp(20000);
    while (m_server && !number.endsWith('\n') && !serverUp.hasExpired()
           && poll(&p, 1, int(serverUp.remainingTime())) > 0) {
        char ch;
        if (read(fds[0], &ch, 1) != 1)
            break;
        number += ch;
    }
    close(fds[0]);
    if (!number.endsWith('\n'))
        return QStringLiteral("Xvfb did not start");
    const QByteArray display = ':' + number.trimmed() + (screens == Screens::Two ? ".1" : "");
    setenv("DISPLAY", display.constData(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);

    if (!m_config.isValid())
        return QStringLiteral("no folder for the desktop's configuration");
    if (const QString error = m_windowManagerConfig.write(m_config.filePath(QStringLiteral("openbox-rc.xml")));
        !error.isEmpty())
        return error;
    if (windowManager == WindowManager::Openbox && !startWindowManager())
        return QStringLiteral("openbox did not start");
    // The pointer rests in a corner, off every window: no key reaches a
    // window for lying under it.
    if (QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("1279"),
                                                     QStringLiteral("1023")}) != 0)
        return QStringLiteral("xdotool cannot move the pointer");
    if (input == Input::Hangul) {
        const QString error = startHangul();
        if (!error.isEmpty())
            return error;
    }
    g_current = this;
    return {};
}

QString XDesktop::startHangul()
{
    for (const char* tool : {"dbus-launch", "ibus-daemon", "ibus"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
    if (!QFile::exists(QStringLiteral("/usr/share/ibus/component/hangul.xml")))
        return QStringLiteral("ibus-hangul is not installed");

    // ibus keeps its address in the user's configuration folder, one file a
    // display: a folder of this desktop's own, whatever the home folder.
    setenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()).constData(), 1);
    // The bus and ibus name the machine by its id.
    if (!QFile::exists(QStringLiteral("/etc/machine-id")) && !QFile::exists(QStringLiteral("/var/lib/dbus/machine-id"))
        && QProcess::execute(QStringLiteral("dbus-uuidgen"), {QStringLiteral("--ensure")}) != 0)
        return QStringLiteral("this machine has no id (dbus-uuidgen --ensure)");

    // A session bus of its own, which ends with the X server.
    QProcess launch;
    launch.start(QStringLiteral("dbus-launch"), {QStringLiteral("--exit-with-x11")});
    if (!launch.waitForFinished(20000) || launch.exitCode() != 0)
        return QStringLiteral("dbus-launch failed");
    for (const QByteArray& line : launch.readAllStandardOutput().split('\n')) {
        const int eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray name = line.left(eq);
        const QByteArray value = line.mid(eq + 1);
        if (name == "DBUS_SESSION_BUS_ADDRESS")
            setenv(name.constData(), value.constData(), 1);
        else if (name == "DBUS_SESSION_BUS_PID")
            m_bus = pid_t(value.toInt());
    }
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") || m_bus <= 0)
        return QStringLiteral("dbus-launch gave no session bus");

    // ibus in the foreground, so that it dies with the test program; its
    // address is kept per display.
    m_inputMethod = spawn("ibus-daemon", {"--replace", "--xim", "--panel=disable"});
    const QDeadlineTimer up(20000);
    while (QProcess::execute(QStringLiteral("ibus"), {QStringLiteral("engine"), QStringLiteral("hangul")}) != 0) {
        if (up.hasExpired())
            return QStringLiteral("ibus did not start the Hangul engine");
        QThread::msleep(100);
    }
    setenv("QT_IM_MODULE", "ibus", 1);
    setenv("XMODIFIERS", "@im=ibus", 1);
    return {};
}

bool XDesktop::startWindowManager()
{
    if (m_windowManager > 0)
        return true;
    const QByteArray display = qgetenv("DISPLAY");
    m_windowManager
        = spawn("openbox", {"--sm-disable", "--config-file", QFile::encodeName(m_windowManagerConfig.path())});
    const QDeadlineTimer wmUp(20000);
    while (m_windowManager && !windowManagerRuns(display) && !wmUp.hasExpired())
        QThread::msleep(20);
    // It says so before it has done starting: a window shown meanwhile may
    // be left alone.
    if (windowManagerRuns(display) && windowManagerAnswers(display, wmUp))
        return true;
    qWarning("openbox did not start within %d s", 20);
    return false;
}

bool XDesktop::stopWindowManager()
{
    releaseWindowManager();
    stop(m_windowManager);
    // Gone once the server has let go of what it held.
    const QByteArray display = qgetenv("DISPLAY");
    const QDeadlineTimer gone(20000);
    while (windowManagerRuns(display) && !gone.hasExpired())
        QThread::msleep(20);
    if (!windowManagerRuns(display))
        return true;
    qWarning("The window manager still runs 20 s after it was ended");
    return false;
}

void XDesktop::releaseWindowManager()
{
    m_windowManagerHold.release();
}

bool XDesktop::setWindowManagerTakesClicks(bool takes)
{
    releaseWindowManager();
    return m_windowManagerConfig.setTakesClicks(takes, m_windowManager);
}

void XDesktop::holdInputMethod()
{
    if (m_inputMethod > 0 && kill(m_inputMethod, SIGSTOP) == 0)
        m_inputMethodHeld = true;
}

void XDesktop::releaseInputMethod()
{
    if (m_inputMethodHeld)
        kill(m_inputMethod, SIGCONT);
    m_inputMethodHeld = false;
}

bool XDesktop::activate(QWidget* window)
{
    if (QTest::qWaitForWindowActive(window, 1000))
        return true;
    // As a clerk's click would: the window manager activates it.
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                                 QString::number(window->window()->winId())});
    if (QTest::qWaitForWindowActive(window, WindowUpMs))
        return true;
    qWarning("The window manager did not make %s \"%s\" active within %d s", window->metaObject()->className(),
             qPrintable(window->window()->windowTitle()), WindowUpMs / 1000);
    return false;
}

namespace {
const QString ClickMark = QStringLiteral("click@");
const QString HoldMark = QStringLiteral("hold@");

// One xdotool command line for the keys and clicks, each `delayMs` after
// the one before; after a click the pointer goes back to its corner.
QStringList xdotoolCommands(const QStringList& keys, int delayMs)
{
    const QString pause = QString::number(delayMs / 1000.0, 'f', 3);
    QStringList args;
    bool inKeys = false;
    bool clicked = false;
    for (const QString& key : keys) {
        if (key.startsWith(ClickMark)) {
            const QStringList at = key.mid(ClickMark.size()).split(QLatin1Char(','));
            args << QStringLiteral("sleep") << pause << QStringLiteral("mousemove") << at.value(0) << at.value(1)
                 << QStringLiteral("click") << QStringLiteral("1") << QStringLiteral("sleep") << pause;
            inKeys = false;
            clicked = true;
            continue;
        }
        if (key.startsWith(HoldMark)) {
            const QStringList held = key.mid(HoldMark.size()).split(QLatin1Char(','));
            args << QStringLiteral("keydown") << held.value(0) << QStringLiteral("sleep")
                 << QString::number(held.value(1).toInt() / 1000.0, 'f', 3) << QStringLiteral("keyup") << held.value(0);
            inKeys = false;
            continue;
        }
        if (!inKeys)
            args << QStringLiteral("key") << QStringLiteral("--delay") << QString::number(delayMs);
        args << key;
        inKeys = true;
    }
    if (clicked)
        args << QStringLiteral("mousemove") << QStringLiteral("1279") << QStringLiteral("1023");
    return args;
}
}

bool XDesktop::type(const QStringList& keys, int delayMs, bool holdingWindowManager)
{
    return startTyping(keys, delayMs, holdingWindowManager) && waitForTyping();
}

bool XDesktop::typeWhileBusy(const QStringList& keys, const std::function<void()>& meanwhile)
{
    if (!startTyping(keys, 0))
        return false;
    // The program handles nothing meanwhile: the X server queues every key.
    m_typing.back()->waitForFinished(10000);
    if (meanwhile)
        meanwhile();
    return waitForTyping();
}

bool XDesktop::startTyping(const QStringList& keys, int delayMs, bool holdingWindowManager)
{
    // The typing before may still hold a key down: a press of it now would
    // be no key.
    if (typing() && !waitForTyping())
        return false;
    if (holdingWindowManager && m_windowManager > 0 && !m_windowManagerHold.hold(m_windowManager))
        return false;
    auto& xdotool = m_typing.emplace_back(std::make_unique<QProcess>());
    // Let go from whichever loop runs when the typing ends: a box the keys
    // opened has its own.
    QObject::connect(xdotool.get(), &QProcess::finished, [this] { releaseWindowManager(); });
    xdotool->start(QStringLiteral("xdotool"), xdotoolCommands(keys, delayMs));
    m_typingMs += qint64(keys.size()) * delayMs;
    if (xdotool->waitForStarted(5000))
        return true;
    qWarning("xdotool did not start: %s", qPrintable(xdotool->errorString()));
    return false;
}

bool XDesktop::typing() const
{
    return std::any_of(m_typing.begin(), m_typing.end(),
                       [](const auto& p) { return p->state() != QProcess::NotRunning; });
}

bool XDesktop::processEventsWhile(const std::function<bool()>& busy, int boundMs)
{
    const QDeadlineTimer bound(boundMs);
    // Wakes the loop now and then, so that the bound is looked at.
    QTimer tick;
    tick.start(10);
    while (busy()) {
        if (bound.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool XDesktop::waitForTyping()
{
    const qint64 boundMs = 10000 + m_typingMs * 4;
    processEventsWhile([this] { return typing(); }, int(boundMs));
    // A typing started from a loop inside this one is waited for there.
    bool typed = true;
    for (const auto& p : m_typing) {
        const QString keys = p->arguments().join(QLatin1Char(' '));
        if (p->state() != QProcess::NotRunning) {
            // Its keys would go on into the next case.
            p->kill();
            p->waitForFinished(5000);
            qWarning("xdotool %s still typing after %lld ms", qPrintable(keys), boundMs);
            typed = false;
        } else if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            qWarning("xdotool %s failed (%d): %s", qPrintable(keys), p->exitCode(),
                     p->readAllStandardError().trimmed().constData());
            typed = false;
        }
    }
    m_typing.clear();
    m_typingMs = 0;
    // A window manager held up that had to be let go early was not held
    // up as the case asked.
    releaseWindowManager();
    return !m_windowManagerHold.endedEarly() && typed;
}

QString clickAt(QPoint onScreen)
{
    return ClickMark + QStringLiteral("%1,%2").arg(onScreen.x()).arg(onScreen.y());
}

QString clickAt(const QWidget* widget)
{
    return clickAt(widget->mapToGlobal(widget->rect().center()));
}

QString holdKey(const QString& key, int ms)
{
    return HoldMark + QStringLiteral("%1,%2").arg(key).arg(ms);
}

CloseRequests::CloseRequests()
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

CloseRequests::~CloseRequests()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool CloseRequests::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    xcb_connection_t* c = XcbConnection();
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if (!c || eventType != "xcb_generic_event_t" || (event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* m = static_cast<const xcb_client_message_event_t*>(message);
    static const xcb_atom_t protocols = XcbAtom(c, "WM_PROTOCOLS");
    static const xcb_atom_t deleteWindow = XcbAtom(c, "WM_DELETE_WINDOW");
    if (m->format == 32 && m->type == protocols && m->data.data32[0] == deleteWindow)
        ++m_count;
    return false;
}

void CloseRequests::sendWithoutTime(const QWidget* window)
{
    xcb_connection_t* c = XcbConnection();
    if (!c)
        return;
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = static_cast<xcb_window_t>(window->window()->winId());
    m.type = XcbAtom(c, "WM_PROTOCOLS");
    m.data.data32[0] = XcbAtom(c, "WM_DELETE_WINDOW");
    m.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, false, m.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    xcb_flush(c);
}

QStringList keyNames(const QString& text)
{
    QStringList names;
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case ' ': names << QStringLiteral("space"); break;
        case '\t': names << QStringLiteral("Tab"); break;
        case '\n': names << QStringLiteral("Return"); break;
        case '-': names << QStringLiteral("minus"); break;
        case '.': names << QStringLiteral("period"); break;
        default: names << QString(ch); break;
        }
    }
    return names;
}
