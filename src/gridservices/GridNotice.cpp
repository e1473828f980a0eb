#include "gridservices/GridNotice.h"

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
}
