#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class NetResource;
class NetworkProvider;

// The network tree that the server search builds: nodes in the order they
// were added, each with its key (the resource's remote name), its text (the
// short name), its kind (the lower-case type name) and whether its children
// have been read. It is never shown.
class NetworkTree {
public:
    struct Node {
        QString key;
        QString text;
        QString kind;
        bool read = false;       // state "Y"; "N" while the children are unread
        int parent = -1;         // index of the parent node; -1 for the root
        NetResource* resource = nullptr;
    };

    NetworkTree();
    ~NetworkTree();

    // Empties the tree and starts it anew over a fresh root resource (the
    // network is read again): the root node and one node per provider.
    void reset(NetworkProvider& provider);
    // Reads the node's children into the tree, once.
    void FillNetworkNode(int node);
    // Walks the tree and reads every domain and server below the Windows
    // network's provider (no other provider is read).
    void readWindowsNetwork();
    // "\\server\share" of every shared folder named exactly shareName, in
    // the tree's order.
    QStringList sharesNamed(const QString& shareName) const;

    const QList<Node>& nodes() const { return m_nodes; }
    int indexOf(const QString& key) const;

private:
    void addNode(int parent, NetResource* resource);

    std::unique_ptr<NetResource> m_root;
    QList<Node> m_nodes;
};
