#pragma once

// While one lives, what the user does waits for the program: keys, clicks,
// the pointer, a window's close and the keys the input method hands back
// stay where the window system keeps them, in the order they were made,
// while the windows go on repainting. Once the last one goes they go on in
// that order, to where they were made, as input made while the program
// computes does (InputOrder). For a step that must take no input half-way
// through and yet keeps the screen alive: a write that waits for another
// computer's lock.
class InputHold {
public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    // Repaints the windows and serves the window system, the user's input
    // left waiting. Never within itself: what it serves may hold again.
    void serveWindows();
    // What the user did up to now is dropped, with a beep for each key
    // pressed or button clicked, and so are its releases: the step failed,
    // and the message that says so takes nothing made before it appeared.
    // What comes after goes on. Under X11 only, where the input order runs;
    // elsewhere held input goes on as Qt alone takes it.
    void dropInputSoFar();

    // Whether one lives.
    static bool active();
};
