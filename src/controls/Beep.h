#pragma once

#include <functional>

// The system beep that a refused key gives. Tests put a counter in its place.
void Beep();
// Replaces the beep; an empty function restores the desktop's own.
void setBeepHook(std::function<void()> hook);
