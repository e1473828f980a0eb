#pragma once

#include <chrono>
#include <memory>

class XcbInputOrder;

// The program's input is taken in the order it was made, whatever the
// window system's timing. Between a key that opens a modal box and the
// moment the window system gives the box the keyboard, the keys go to the
// window under it, which the box blocks, and Qt drops them; a click made
// meanwhile would overtake them; after a box closes, keys go to the box
// until the keyboard comes back; an input method answers keys later. While
// one lives, the program itself keeps the order: keys, mouse buttons and
// the wheel go to Qt as they come when they can land, and when one has to
// wait (for the window that should have it, or for the input method's
// answer to a key before it that may do more than type into the box that
// has the focus), every one after it waits too and goes on in order. It
// acts under X11 only: elsewhere the window system hands the keyboard over
// at once. Its X11 part uses Qt's private interface and is built for the Qt
// it was written for only; built for another Qt it does nothing. The
// program keeps one from its start, and so does every test.
class InputOrder {
public:
    InputOrder();
    ~InputOrder();
    InputOrder(const InputOrder&) = delete;
    InputOrder& operator=(const InputOrder&) = delete;

    // Before the application exists: under X11 Qt reads the mouse through
    // the core protocol, whose events the program can send again (not
    // through XInput 2, whose events no client can send).
    static void prepare();

    // The longest input waits for the answer of an input method that
    // answers nothing (stopped, not gone): the time-out of Qt's calls to it,
    // 25 s. After it, input goes on without waiting for the input method
    // until it answers again. Tests shorten it.
    static void setInputMethodTimeout(std::chrono::milliseconds timeout);

private:
    // While an InputHold lives, input waits in the window system and the
    // order acts on nothing; once the last goes, input goes on (also what
    // the window system kept meanwhile, which it hands out only once woken).
    friend class InputHold;
    static void inputGoesOn();
    // The input made up to now is dropped (InputHold::dropInputSoFar).
    static void dropInputSoFar();

    std::unique_ptr<XcbInputOrder> m_x11;
};
