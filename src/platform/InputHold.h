#pragma once

// While one lives, what the user does waits for the program: keys, clicks,
// the pointer, a window's close and the keys the input method hands back
// stay where the window system keeps them, in the order they were made,
// while the windows go on repainting; so does the work queued for the
// program's thread (queued calls, zero-time single shots, the input
// method's answers). Once the last one goes the queued work goes on, ahead
// of what is queued later, then the input, in the order it was made, to
// where it was made, as input made while the program computes does
// (InputOrder); none of it within the step. For a step that must take
// nothing half-way through and yet keeps the screen alive: a write that
// waits for another computer's lock.
class InputHold {
public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    // Repaints the windows and serves the window system, the user's input
    // and the queued work left waiting (built with another Qt than the one
    // the input order's X11 part was written for, the queued work runs
    // here). Never within itself: what it serves may hold again.
    void serveWindows();
    // What the user did up to now is dropped, with one beep when a key was
    // pressed or a button clicked, and so are its releases: the step failed,
    // and the message that says so takes nothing made before it appeared.
    // What comes after goes on. Under X11 only, where the input order runs;
    // elsewhere held input goes on as Qt alone takes it.
    void dropInputSoFar();

    // Whether one lives.
    static bool active();
};
