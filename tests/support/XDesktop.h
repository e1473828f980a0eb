#pragma once

#include "platform/InputOrder.h"
#include "support/OpenboxConfig.h"
#include "support/WindowManagerHold.h"

#include <QAbstractNativeEventFilter>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
#include <vector>
#include <sys/types.h>

// A real desktop for one test program: an X server (Xvfb) of its own and a
// window manager (openbox) on it, and keys typed through the X server
// (xdotool, over XTest) as a keyboard types them. Here the window system,
// not the test, decides which window gets each key.
//
// Start it before the application exists (TESSARA_DESKTOP_TEST_MAIN does):
// it points DISPLAY at its server and the application at the X11 platform.
// A missing Xvfb, openbox or xdotool fails the start.
class XDesktop {
public:
    XDesktop() = default;
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    // What the desktop runs besides the server and the window manager.
    enum class Input {
        Keyboard,
        // A D-Bus session of its own, ibus with its Hangul engine, and the
        // application reading keys through it, as on a Korean clerk's desktop
        // (ibus-hangul starts in Latin mode; Shift+Space turns Hangul on).
        Hangul,
    };

    // How long a test waits for a window it types into to come up and be
    // active: a busy program takes the keys that open it late, by design.
    static constexpr int WindowUpMs = 15000;
    // How long a key is held before the keyboard repeats it. Longer than a
    // keyboard's: a typist held up on a busy machine between a key's press
    // and its release must not make repeats that no test typed.
    static constexpr int RepeatDelayMs = 2000;

    // The window manager the desktop runs.
    enum class WindowManager {
        Openbox,
        // None at all: no window is given the keyboard, raised or framed as
        // it comes up; the keys go where the program or the X server (to the
        // window under the pointer) sends them.
        None,
    };

    // The X screens the server has.
    enum class Screens {
        One,
        // Two, the program and the pointer on the second; no window manager
        // starts (a test stands one in on the screen it needs).
        Two,
    };

    // Empty when the desktop runs, else why not.
    QString start(Input input = Input::Keyboard, WindowManager windowManager = WindowManager::Openbox,
                  Screens screens = Screens::One);
    // The desktop started last, while it runs.
    static XDesktop* current();

    // The window active, from the window manager (once it is on screen).
    static bool activate(QWidget* window);
    // Runs the program's event loop, asleep while nothing comes, as long as
    // `busy` says so and `boundMs` lasts; false when the bound ended it.
    // A test that waits so takes no processor time from the program.
    static bool processEventsWhile(const std::function<bool()>& busy, int boundMs);

    // Keys typed through the X server `delayMs` apart, while the program's
    // event loop runs (and the loops of the boxes they open); true once all
    // were typed. A key is named as xdotool names it: a key or chord ("F2",
    // "alt+s", "Return"); keyNames() gives those of a text, clickAt() a
    // click of the left button in their midst. With
    // `holdingWindowManager` the window manager is held up from before the
    // first key until the last was typed, as on a busy desktop (it handles
    // nothing: windows it has not put on screen stay off it), then let go.
    // It also waits for the typing started meanwhile (from a box's loop).
    //
    // A typing starts once the typing before it has ended, its keys let go:
    // the X server drops the press of a key that is still down. Whatever
    // fails says why in a warning, before the test's own failure.
    bool type(const QStringList& keys, int delayMs = 40, bool holdingWindowManager = false);
    // All at once while the program is busy and takes none of them, then
    // handled as the program goes on: one burst. `meanwhile` runs once all
    // were typed and before the program takes them.
    bool typeWhileBusy(const QStringList& keys, const std::function<void()>& meanwhile = {});
    // Starts typing and returns: the keys go on while the test does.
    bool startTyping(const QStringList& keys, int delayMs = 40, bool holdingWindowManager = false);
    // Whether keys started are still being typed.
    bool typing() const;
    // Waits for every typing started; true when all typed their keys.
    bool waitForTyping();
    // Lets the window manager go on, if a failed case left it held up.
    void releaseWindowManager();
    // Whether the window manager takes a click on a window for itself
    // before the window gets it (OpenboxConfig.h), as it does once the
    // desktop starts. Lets it go first if it was held up; false, with a
    // warning, when the change failed.
    bool setWindowManagerTakesClicks(bool takes);
    // The window manager ended while the program runs, as when it crashes
    // or its user stops it; and openbox started again (with the desktop's
    // configuration). False, with a warning, when the step failed.
    bool stopWindowManager();
    bool startWindowManager();
    // The input method stopped (not gone), as a hung one, and let go again
    // (also when a failed case left it held).
    void holdInputMethod();
    void releaseInputMethod();

private:
    std::vector<std::unique_ptr<QProcess>> m_typing;
    qint64 m_typingMs = 0;
    QString startHangul();

    pid_t m_server = 0;
    pid_t m_windowManager = 0;
    pid_t m_inputMethod = 0;
    pid_t m_bus = 0;
    QTemporaryDir m_config;
    OpenboxConfig m_windowManagerConfig;
    WindowManagerHold m_windowManagerHold;
    bool m_inputMethodHeld = false;
};

// The keys of a text, as xdotool names them (a tab is Tab, a newline Return).
QStringList keyNames(const QString& text);
// A click of the left button at that place of the screen, or in the middle
// of the widget as it is placed now, to go among the keys typed.
QString clickAt(QPoint onScreen);
QString clickAt(const QWidget* widget);
// A key held down for that long, the keyboard repeating it, to go among
// the keys typed.
QString holdKey(const QString& key, int ms);

// The requests to close a window that reach the program, from the window
// manager or anyone else, counted as they arrive, before the program acts
// on them (while one lives).
class CloseRequests : public QAbstractNativeEventFilter {
public:
    CloseRequests();
    ~CloseRequests() override;
    int count() const { return m_count; }
    // A request to close the window with no time, as a task bar or another
    // program sends it, through the X server.
    static void sendWithoutTime(const QWidget* window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    int m_count = 0;
};

// main() of a test program that runs on its own desktop.
#define TESSARA_DESKTOP_TEST_MAIN(TestObject) TESSARA_DESKTOP_TEST_MAIN_WITH(TestObject, Keyboard)
// The same on a desktop with an input method (XDesktop::Input).
#define TESSARA_DESKTOP_TEST_MAIN_WITH(TestObject, input) \
    TESSARA_DESKTOP_TEST_MAIN_ON(TestObject, XDesktop::Input::input, XDesktop::WindowManager::Openbox)
// The same on a desktop that runs no window manager.
#define TESSARA_DESKTOP_TEST_MAIN_WITHOUT_WINDOW_MANAGER(TestObject) \
    TESSARA_DESKTOP_TEST_MAIN_ON(TestObject, XDesktop::Input::Keyboard, XDesktop::WindowManager::None)
#define TESSARA_DESKTOP_TEST_MAIN_ON(TestObject, input, windowManager)                             \
    int main(int argc, char** argv)                                                              \
    {                                                                                            \
        XDesktop desktop;                                                                        \
        const QString error = desktop.start(input, windowManager);                               \
        if (!error.isEmpty()) {                                                                  \
            fprintf(stderr, "No desktop: %s\n", qPrintable(error));                            \
            return 1;                                                                            \
        }                                                                                        \
        InputOrder::prepare();                                                                   \
        QApplication app(argc, argv);                                                            \
        TestObject tc;                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                    \
    }
