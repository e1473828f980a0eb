#pragma once

#include "tools/network/NetworkProvider.h"

#include <QString>
#include <memory>
#include <vector>

class NetResources;

// One resource of the network, read lazily: its children are enumerated the
// first time they are asked for and kept. An object made directly is the
// root and stands for the whole network.
class NetResource {
public:
    explicit NetResource(NetworkProvider& provider = currentNetworkProvider());
    ~NetResource();
    NetResource(const NetResource&) = delete;
    NetResource& operator=(const NetResource&) = delete;

    // The resources directly below; read on the first call that can open
    // the enumeration, then kept.
    NetResources& Children();
    QString Comment() const { return m_record.comment; }
    QString LocalName() const { return m_record.localName; }
    QString Provider() const { return m_record.provider; }
    QString RemoteName() const { return m_record.remoteName; }
    // 255 for a printer, otherwise the display type.
    qint32 ResourceType() const;
    // "Generic", "Domain", "Server", "Share", ... "Printer"; empty for an
    // unknown display type.
    QString ResourceTypeName() const;
    // The remote name after its last backslash (the whole name without one).
    QString ShortName() const;

    bool childrenRead() const { return m_childrenRead; }
    const NetResourceRecord& record() const { return m_record; }

    void SetResource(const NetResourceRecord& record) { m_record = record; }
    void SetIsPrinter(bool printer) { m_printer = printer; }

private:
    void readPrinters();

    NetworkProvider& m_provider;
    NetResourceRecord m_record;
    bool m_printer = false;
    bool m_childrenRead = false;
    std::unique_ptr<NetResources> m_children;
};

// The resources directly below one resource, keyed by remote name, in the
// order they were added.
class NetResources {
public:
    // By position from 1, or by remote name; null when there is none.
    NetResource* Item(int index) const;
    NetResource* Item(const QString& key) const;
    int Count() const { return int(m_items.size()); }
    void Remove(int index);
    void Remove(const QString& key);

    // Adds the resource under its remote name. A resource without a name,
    // or with a name already taken, is not added (null).
    NetResource* AddResource(std::unique_ptr<NetResource> resource);

    // Visits every member in the order of adding.
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<NetResource>> m_items;
};
