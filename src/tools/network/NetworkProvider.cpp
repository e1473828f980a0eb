/*
 * Holds the process-wide network provider: the one set with setNetworkProvider, or else a
 * GvfsNetworkProvider built on first use.
 */
#include "tools/network/NetworkProvider.h"

#include "tools/network/GvfsNetworkProvider.h"

namespace {
NetworkProvider* g_provider = nullptr;
}

NetworkProvider& currentNetworkProvider()
{
    if (g_provider)
        return *g_provider;
    static GvfsNetworkProvider gvfs;
    return gvfs;
}

void setNetworkProvider(NetworkProvider* provider)
{
    g_provider = provider;
}
