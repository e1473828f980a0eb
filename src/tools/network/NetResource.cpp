/*
 * Builds the network tree lazily. Children() asks the provider for disk resources and then
 * printers below this record, wraps each record in a NetResource sharing the same provider, and
 * keeps them. NetResources owns the children in adding order, addressed from 1 or by remote name,
 * with names kept unique.
 */
#include "tools/network/NetResource.h"

#include <algorithm>

namespace {
// The type ResourceType reports for a printer.
constexpr qint32 kPrinterType = 255;
}

NetResource::NetResource(NetworkProvider& provider)
    : m_provider(provider), m_children(std::make_unique<NetResources>())
{
}

NetResource::~NetResource() = default;

NetResources& NetResource::Children()
{
    if (m_childrenRead)
        return *m_children;
    // Each attempt starts from an empty collection.
    m_children = std::make_unique<NetResources>();
    const auto disks = m_provider.enumerate(m_record, NetworkProvider::Kind::Disk);
    if (!disks)
        return *m_children;   // tried again on the next call
    for (const NetResourceRecord& r : *disks) {
        auto child = std::make_unique<NetResource>(m_provider);
        child->SetResource(r);
        // AddResource drops children without a name or with a duplicate name.
        m_children->AddResource(std::move(child));
    }
    // A failed printer enumeration still leaves the children marked read.
    readPrinters();
    m_childrenRead = true;
    return *m_children;
}

void NetResource::readPrinters()
{
    const auto printers = m_provider.enumerate(m_record, NetworkProvider::Kind::Printer);
    if (!printers)
        return;
    for (NetResourceRecord r : *printers) {
        // Only shared printers are kept.
        if (r.displayType != NetShare)
            continue;
        auto child = std::make_unique<NetResource>(m_provider);
        child->SetResource(r);
        child->SetIsPrinter(true);
        m_children->AddResource(std::move(child));
    }
}

qint32 NetResource::ResourceType() const
{
    return m_printer ? kPrinterType : m_record.displayType;
}

QString NetResource::ResourceTypeName() const
{
    if (m_printer)
        return QStringLiteral("Printer");
    static const char* const names[] = {"Generic", "Domain",    "Server",     "Share",
                                        "File",    "Group",     "Network",    "Root",
                                        "AdminShare", "Directory", "Tree",   "NDSContainer"};
    const qint32 t = m_record.displayType;
    // E.g. display type 3 gives "Share".
    if (t < 0 || t >= qint32(std::size(names)))
        return QString();
    return QString::fromLatin1(names[t]);
}

QString NetResource::ShortName() const
{
    const QString& name = m_record.remoteName;
    // Without a backslash lastIndexOf gives -1 and the whole name is returned; "\\srv\data" gives
    // "data".
    return name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
}

NetResource* NetResources::Item(int index) const
{
    // Positions start at 1, so 0 gives null.
    if (index < 1 || index > Count())
        return nullptr;
    return m_items[size_t(index - 1)].get();
}

NetResource* NetResources::Item(const QString& key) const
{
    for (const auto& r : m_items) {
        if (r->RemoteName() == key)
            return r.get();
    }
    return nullptr;
}

void NetResources::Remove(int index)
{
    if (index >= 1 && index <= Count())
        m_items.erase(m_items.begin() + (index - 1));
}

void NetResources::Remove(const QString& key)
{
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [&](const auto& r) { return r->RemoteName() == key; });
    if (it != m_items.end())
        m_items.erase(it);
}

NetResource* NetResources::AddResource(std::unique_ptr<NetResource> resource)
{
    if (!resource || resource->RemoteName().isEmpty() || Item(resource->RemoteName()))
        return nullptr;
    m_items.push_back(std::move(resource));
    return m_items.back().get();
}
