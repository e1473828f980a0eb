/*
 * Routes the grid services' transient notices to a replaceable handler and falls back to
 * ShowTransientNotice while none is set; setting an empty handler brings that fallback back.
 */
#include "gridservices/GridNotice.h"

#include "core/notice/TransientNotice.h"

namespace {
TransientNoticeHandler& handler()
{
    static TransientNoticeHandler h;
    return h;
}
}

void setTransientNoticeHandler(TransientNoticeHandler h)
{
    handler() = std::move(h);
}

void GridTransientNotice(const QString& text, int milliseconds)
{
    if (handler())
        handler()(text, milliseconds);
    else
        ShowTransientNotice(text, milliseconds);
}
