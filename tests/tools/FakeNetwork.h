#pragma once

#include "tools/network/NetworkProvider.h"

#include <QHash>
#include <QPair>
#include <QStringList>

// A network given in advance: what lies below each resource, by the
// resource's remote name ("" for the whole network). A resource with
// nothing listed cannot be enumerated (no container). Every enumeration
// is counted.
class FakeNetwork : public NetworkProvider {
public:
    bool available() const override { return isAvailable; }
    std::optional<QList<NetResourceRecord>> enumerate(const NetResourceRecord& parent,
                                                      Kind kind) override
    {
        ++calls[parent.remoteName];
        if (refused.contains(parent.remoteName) || !disks.contains(parent.remoteName))
            return std::nullopt;
        return (kind == Kind::Disk ? disks : printers).value(parent.remoteName);
    }

    void add(const QString& parent, qint32 displayType, const QString& remoteName,
             bool printer = false)
    {
        NetResourceRecord r;
        r.displayType = displayType;
        r.remoteName = remoteName;
        QList<NetResourceRecord>& list = disks[parent];   // the parent becomes a container
        if (printer)
            printers[parent].append(r);
        else
            list.append(r);
    }

    // A provider's workgroup with its servers and their shared folders:
    // {"SERVER", {"Tessara", "Docs"}} gives \\SERVER\Tessara and \\SERVER\Docs.
    void addWorkgroup(const QString& provider, const QString& group,
                      const QList<QPair<QString, QStringList>>& servers)
    {
        if (!disks.contains(provider))
            add(QString(), NetNetwork, provider);
        add(provider, NetDomain, group);
        for (const auto& [server, shares] : servers) {
            const QString s = QStringLiteral("\\\\") + server;
            add(group, NetServer, s);
            for (const QString& share : shares)
                add(s, NetShare, s + QLatin1Char('\\') + share);
        }
    }

    bool isAvailable = true;
    QHash<QString, QList<NetResourceRecord>> disks;
    QHash<QString, QList<NetResourceRecord>> printers;
    QHash<QString, int> calls;
    QStringList refused;
};
