/*
 * Builds a flat list of network nodes from NetResource children. reset seeds the root and the
 * providers, FillNetworkNode reads one node's children once, and readWindowsNetwork keeps
 * expanding nodes until only shares, folders, printers and other providers' network nodes stay
 * unread. Each node refers to its parent by index into the list, and sharesNamed reads server
 * names through that index.
 */
#include "tools/network/NetworkTree.h"

#include "tools/network/NetResource.h"

NetworkTree::NetworkTree() = default;
NetworkTree::~NetworkTree() = default;

void NetworkTree::reset(NetworkProvider& provider)
{
    m_nodes.clear();
    m_root = std::make_unique<NetResource>(provider);
    // The root is index 0 and is marked read, since its children are added right here.
    m_nodes.append({QStringLiteral("_ROOT"), QStringLiteral("Entire Network"),
                     QStringLiteral("root"), true, -1, m_root.get()});
    for (const auto& child : m_root->Children())
        addNode(0, child.get());
}

int NetworkTree::indexOf(const QString& key) const
{
    for (int i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes[i].key == key)
            return i;
    }
    return -1;
}

void NetworkTree::addNode(int parent, NetResource* resource)
{
    // A resource listed under two parents keeps its first node: one key,
    // one node.
    if (indexOf(resource->RemoteName()) >= 0)
        return;
    m_nodes.append({resource->RemoteName(), resource->ShortName(),
                    resource->ResourceTypeName().toLower(), false, parent, resource});
}

void NetworkTree::FillNetworkNode(int node)
{
    if (node < 0 || node >= m_nodes.size() || m_nodes[node].read)
        return;
    NetResource* resource = m_nodes[node].resource;
    // Marked before reading, so a node whose read yields no children is not read again.
    m_nodes[node].read = true;
    for (const auto& child : resource->Children())
        addNode(node, child.get());
}

void NetworkTree::readWindowsNetwork()
{
    // Nodes added during the walk are walked too.
    for (int i = 0; i < m_nodes.size(); ++i) {
        const Node& n = m_nodes[i];
        if (n.kind == QLatin1String("share") || n.kind == QLatin1String("folder")
            || n.kind == QLatin1String("printer"))
            continue;
        // Network-kind nodes are filled only for the Windows provider, so another provider's whole
        // subtree stays unread; domains, servers and other non-network kinds are filled wherever
        // they appear.
        if (n.text == WindowsNetworkProviderName() || n.kind != QLatin1String("network"))
            FillNetworkNode(i);
    }
}

QStringList NetworkTree::sharesNamed(const QString& shareName) const
{
    QStringList found;
    for (const Node& n : m_nodes) {
        // The parent node's text serves as the server name: share 'DATA' under node text 'SRV1'
        // gives \\SRV1\DATA.
        if (n.kind == QLatin1String("share") && n.text == shareName && n.parent >= 0)
            found.append(QStringLiteral("\\\\") + m_nodes[n.parent].text + QLatin1Char('\\')
                         + n.text);
    }
    return found;
}
