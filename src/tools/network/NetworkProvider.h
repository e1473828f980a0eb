#pragma once

#include <QList>
#include <QString>
#include <optional>

// One resource of the network as a provider reports it: a provider, a
// domain or workgroup, a server, a shared folder or a shared printer.
struct NetResourceRecord {
    qint32 scope = 0;
    qint32 type = 0;           // 1 disk, 2 printer, 0 any
    qint32 displayType = 0;    // NetDisplayType
    qint32 usage = 0;          // NetUsage flags
    QString localName;         // the local drive, when connected
    QString remoteName;        // "\\server" or "\\server\share"; a provider's or domain's name
    QString comment;
    QString provider;
};

enum NetDisplayType : qint32 {
    NetGeneric = 0, NetDomain = 1, NetServer = 2, NetShare = 3, NetFile = 4, NetGroup = 5,
    NetNetwork = 6, NetRoot = 7, NetAdminShare = 8, NetDirectory = 9, NetTree = 10,
    NetNdsContainer = 11
};
enum NetUsage : qint32 { NetConnectable = 1, NetContainer = 2 };
enum NetResourceType : qint32 { NetTypeAny = 0, NetTypeDisk = 1, NetTypePrint = 2 };

// The name of the Windows (SMB) network's provider, the one provider whose
// servers the network setup searches.
inline QString WindowsNetworkProviderName()
{
    return QStringLiteral("Microsoft Windows 네트워크");
}

// Lists what lies directly below a resource of the network; the empty
// record stands for the whole network, whose children are the providers.
class NetworkProvider {
public:
    enum class Kind { Disk, Printer };

    virtual ~NetworkProvider() = default;
    // False when this computer cannot enumerate the network at all.
    virtual bool available() const = 0;
    // The resources of the kind below `parent`, in the provider's order;
    // nothing when the enumeration cannot be opened (also for a resource
    // that is no container).
    virtual std::optional<QList<NetResourceRecord>> enumerate(const NetResourceRecord& parent,
                                                              Kind kind) = 0;
};

// The provider the program uses: GVfs unless a test has put another in
// place.
NetworkProvider& currentNetworkProvider();
void setNetworkProvider(NetworkProvider* provider);
