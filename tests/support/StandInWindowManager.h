#pragma once

#include <QSocketNotifier>
#include <memory>
#include <xcb/xcb.h>

// A window manager standing in for a real one on one screen of the
// display, ended step by step by a test: one that moves the X server's
// keyboard away before it ends (xfwm4 leaves it under the pointer), or one
// that only says that it runs. It says so as a real one does: a check
// window of its own, named on the root window and by itself
// (_NET_SUPPORTING_WM_CHECK), what it supports named on the root window
// (_NET_SUPPORTED), and the question of a window's frame answered
// (WindowManagerAnswer). It gives each window the keyboard as it comes on
// screen, or leaves that to the program, and frames, moves and raises
// nothing. It runs in the test's event loop, on an X connection of its own.
class StandInWindowManager {
public:
    // Whether it gives a window coming on screen the keyboard.
    enum class Keyboard { Given, Left };
    explicit StandInWindowManager(Keyboard keyboard = Keyboard::Given) : m_keyboard(keyboard) {}
    // Ended, should a failed case leave it running.
    ~StandInWindowManager();
    StandInWindowManager(const StandInWindowManager&) = delete;
    StandInWindowManager& operator=(const StandInWindowManager&) = delete;

    // Runs on the desktop's X server, on that screen (by default the
    // display's); false, with a warning, when it cannot.
    bool start(int screen = -1);
    // The X server's keyboard moved to `to`: XCB_INPUT_FOCUS_POINTER_ROOT,
    // XCB_NONE or a window; done once the server has done it.
    void moveKeyboard(xcb_window_t to);
    // Its check window destroyed, then its word on the root window taken
    // back and its connection closed; done once the server has done it.
    void end();

private:
    void handleEvents();
    // Waits for the server to have done everything asked, and handles the
    // events read meanwhile.
    void sync();

    const Keyboard m_keyboard;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_window_t m_check = XCB_NONE;
    xcb_atom_t m_frameQuestion = XCB_NONE;
    xcb_atom_t m_frame = XCB_NONE;
    std::unique_ptr<QSocketNotifier> m_events;
};
