#pragma once

#include <cstdint>
#include <xcb/xproto.h>

// The X server's clock counts milliseconds since it started in 32 bits and
// wraps every 49.7 days: a time just after the wrap is small and still
// later than one just before it. Of two times that lie less than 24.8 days
// apart, the earlier is the one the other is ahead of; every comparison of
// the server's times goes through here.
inline bool ServerTimeBefore(xcb_timestamp_t a, xcb_timestamp_t b)
{
    return int32_t(a - b) < 0;
}
