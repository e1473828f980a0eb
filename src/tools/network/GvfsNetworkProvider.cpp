/*
 * Lists the SMB network through GVfs by running "gio list" and turns its output into network
 * resource records. enumerate() answers the root record itself with one network record named for
 * the Windows provider. Below it, listingUri() maps a network, workgroup or server record to the
 * smb address that lists its children, list() runs gio on it, and recordsFromListing() turns each
 * output line into a workgroup, server or share record. A failed or timed-out run gives nullopt
 * rather than an empty list, so callers can tell an error from an empty container.
 */
#include "tools/network/GvfsNetworkProvider.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>

namespace {
// Fills a record as a Windows provider would: scope 2, disk type only for shares, and this
// provider's name.
NetResourceRecord record(qint32 displayType, qint32 usage, const QString& remoteName)
{
    NetResourceRecord r;
    r.scope = 2;   // global network
    r.type = displayType == NetShare ? NetTypeDisk : NetTypeAny;
    r.displayType = displayType;
    r.usage = usage;
    r.remoteName = remoteName;
    r.provider = WindowsNetworkProviderName();
    return r;
}

// Where a mountable of the smb browser leads ("smb://filesrv/").
const QString kTargetAttribute = QStringLiteral("standard::target-uri");

// The leading double backslash of a server or share name.
QString backslashes()
{
    return QStringLiteral("\\\\");
}
}

GvfsNetworkProvider::GvfsNetworkProvider(QString gioProgram, int timeoutMs)
    : m_gio(std::move(gioProgram)), m_timeoutMs(timeoutMs)
{
}

bool GvfsNetworkProvider::available() const
{
    // gio must be found on the PATH or be an executable path.
    if (QStandardPaths::findExecutable(m_gio).isEmpty() && !QFileInfo(m_gio).isExecutable())
        return false;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A session bus address, or a bus socket in the runtime directory, means GVfs can be reached.
    if (!env.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty())
        return true;
    const QString runtime = env.value(QStringLiteral("XDG_RUNTIME_DIR"));
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

QString GvfsNetworkProvider::listingUri(const NetResourceRecord& parent)
{
    switch (parent.displayType) {
    case NetNetwork:
        return QStringLiteral("smb:///");
    case NetDomain:
    case NetServer: {
        QString name = parent.remoteName;
        if (name.startsWith(backslashes()))
            name = name.mid(2);
        // A share "\\srv\data" leaves "srv\data" here and is no container, so it gives an empty
        // address.
        if (name.isEmpty() || name.contains(QLatin1Char('\\')))
            return QString();
        QUrl url;
        url.setScheme(QStringLiteral("smb"));
        url.setHost(name);
        url.setPath(QStringLiteral("/"));
        return url.isValid() ? QString::fromLatin1(url.toEncoded()) : QString();
    }
    default:
        return QString();
    }
}

QList<NetResourceRecord> GvfsNetworkProvider::recordsFromListing(const NetResourceRecord& parent,
                                                                 const QStringList& lines)
{
    QList<NetResourceRecord> out;
    for (const QString& line : lines) {
        // "own address<TAB>size<TAB>(type)[<TAB>attribute=value ...]"
        const QStringList fields = line.split(QLatin1Char('\t'));
        const QUrl own(fields.first().trimmed());
        if (!own.isValid() || own.scheme() != QLatin1String("smb"))
            continue;
        QUrl target;
        // Attributes start at the fourth field; the search stops at the first field that yields a
        // target.
        for (int i = 3; i < fields.size() && target.isEmpty(); ++i)
            for (const QString& attribute : fields[i].split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (attribute.startsWith(kTargetAttribute + QLatin1Char('=')))
                    target = QUrl(attribute.mid(kTargetAttribute.size() + 1));

        QString host;
        QString share;
        if (target.isValid() && target.scheme() == QLatin1String("smb")
            && !target.host().isEmpty()) {
            host = target.host();
            share = target.path().split(QLatin1Char('/'), Qt::SkipEmptyParts).value(0);
        } else {
            // Without the attribute the entry's own name says it: the smb
            // browser names a mountable "._NAME" below its container.
            QString name = own.path().split(QLatin1Char('/'), Qt::SkipEmptyParts).value(0);
            // "._FILESRV" gives "FILESRV".
            if (name.startsWith(QLatin1String("._")))
                name = name.mid(2);
            if (name.isEmpty())
                continue;
            // Below a server the name is a share and the host is the server's own name without
            // backslashes.
            if (parent.displayType == NetServer) {
                host = parent.remoteName.mid(parent.remoteName.startsWith(backslashes()) ? 2 : 0);
                share = name;
            } else {
                host = name;
            }
        }
        if (host.isEmpty())
            continue;
        if (!share.isEmpty()) {
            // A shared folder; administrative shares ("C$") are left out.
            if (parent.displayType != NetServer || share.endsWith(QLatin1Char('$')))
                continue;
            out.append(record(NetShare, NetConnectable, backslashes() + host + QLatin1Char('\\') + share));
        } else if (parent.displayType == NetNetwork) {
            out.append(record(NetDomain, NetContainer, host));
        } else if (parent.displayType == NetDomain) {
            out.append(record(NetServer, NetContainer, backslashes() + host));
        }
    }
    return out;
}

std::optional<QList<NetResourceRecord>> GvfsNetworkProvider::enumerate(
    const NetResourceRecord& parent, Kind kind)
{
    // The root record has an empty name and display type 0.
    if (parent.remoteName.isEmpty() && parent.displayType == 0) {
        // The whole network: its one provider.
        if (kind != Kind::Disk)
            return QList<NetResourceRecord>{};
        NetResourceRecord provider = record(NetNetwork, NetContainer, WindowsNetworkProviderName());
        return QList<NetResourceRecord>{provider};
    }
    const QString uri = listingUri(parent);
    // A record that is no container fails instead of giving an empty list.
    if (uri.isEmpty())
        return std::nullopt;
    // Printers are never listed, but asking for them succeeds.
    if (kind == Kind::Printer)
        return QList<NetResourceRecord>{};
    const auto lines = list(uri);
    if (!lines)
        return std::nullopt;
    return recordsFromListing(parent, *lines);
}

std::optional<QStringList> GvfsNetworkProvider::list(const QString& uri) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Runs gio in the C locale, whatever the user's language.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.start(m_gio, {QStringLiteral("list"), QStringLiteral("-u"), QStringLiteral("-a"),
                    kTargetAttribute, uri});
    // Waits 5 s for gio to start; on a timeout it is killed and reaped for up to 2 s, and the
    // listing counts as failed.
    if (!p.waitForStarted(5000))
        return std::nullopt;
    // Closes gio's input so it cannot wait on it.
    p.closeWriteChannel();
    if (!p.waitForFinished(m_timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        return std::nullopt;
    }
    // A crash or a non-zero exit is a failure, not an empty listing.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
