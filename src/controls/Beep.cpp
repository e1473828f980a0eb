#include "controls/Beep.h"

#include "platform/UserNotice.h"

// One beep for the whole program, so that the grid's refused keys and the
// text box's are heard (and counted by tests) alike.
void Beep()
{
    refusedKeyBeep();
}

void setBeepHook(std::function<void()> h)
{
    setRefusedKeyBeepHook(std::move(h));
}
