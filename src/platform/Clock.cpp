/*
 * The live clock: the system's local date and time at each call.
 */
#include "platform/Clock.h"

QDateTime Clock::now() const
{
    return QDateTime::currentDateTime();
}
