#pragma once

#include <atomic>
#include <sys/types.h>
#include <thread>

struct xcb_connection_t;

// A window manager held up, as a busy or hung one is: stopped once it has
// handled what it was given, and let go again.
//
// Never left stopped inside a grab of the X server: stopped there, it would
// hold every other client, the program and the typing among them, and the
// program would wait on the server for ever, never getting to let it go.
// Nor with a grab asked for, which comes into force once the server is
// free: it is stopped only while it waits in its main loop, for nothing
// from the server. While it is held, a watch lets it go should the server
// stop answering all the same, and the typing fails with a warning instead
// of hanging.
class WindowManagerHold {
public:
    WindowManagerHold() = default;
    ~WindowManagerHold();
    WindowManagerHold(const WindowManagerHold&) = delete;
    WindowManagerHold& operator=(const WindowManagerHold&) = delete;

    // Stops the window manager of that process on the display the desktop
    // points at; false, with a warning, when it could not be stopped outside
    // a grab of the server.
    bool hold(pid_t windowManager);
    // Lets it go, if held; with a warning when the watch had let it go.
    void release();
    // Whether the watch let it go before it was released, since this was
    // last asked.
    bool endedEarly();
    bool held() const { return m_held > 0; }

private:
    bool holdOnce(pid_t windowManager);
    void watch();

    xcb_connection_t* m_connection = nullptr;
    pid_t m_held = 0;
    std::thread m_watch;
    std::atomic<bool> m_releasing{false};
    std::atomic<bool> m_letGoByWatch{false};
    bool m_endedEarly = false;
};
