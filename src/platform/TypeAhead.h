#pragma once

#include <memory>

class XcbTypeAhead;

// Keys typed ahead of a window that opens or closes reach it, whatever the
// window system's timing. Between the key that opens a modal box and the
// moment the window system gives the box the keyboard, the keys go to the
// window under it, which the box blocks, and Qt drops them; after a box
// closes they go to the box until the keyboard comes back. While one lives,
// the program itself decides where such keys go: the keyboard's keys are
// taken in order, each one after the program has handled the one before
// it, and a key that would land in a blocked or hidden window waits until
// the window that should have it (the modal box, or the window a box gave
// the keyboard back to) has the keyboard, then goes there. Keys that land
// where they should are Qt's as before (an input method sees them as
// typed). It acts under X11 only: elsewhere the window system hands the
// keyboard over at once. The program keeps one from its start, and so does
// every test.
class TypeAhead {
public:
    TypeAhead();
    ~TypeAhead();
    TypeAhead(const TypeAhead&) = delete;
    TypeAhead& operator=(const TypeAhead&) = delete;

private:
    std::unique_ptr<XcbTypeAhead> m_x11;
};
