#pragma once

#include <QString>
#include <functional>

// How the layers below the application's message boxes tell the user that
// an input was refused: a refused key beeps, a refused entry is explained.
// The application puts its message box behind the explanation; until it
// does, a refused entry only beeps. Tests put recorders in place of either.
void refusedKeyBeep();
void setRefusedKeyBeepHook(std::function<void()> hook);   // empty: the desktop's beep

void explainRefusal(const QString& text);
void setRefusalHook(std::function<void(const QString&)> hook);   // empty: a beep
