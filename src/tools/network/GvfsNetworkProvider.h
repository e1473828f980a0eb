#pragma once

#include "tools/network/NetworkProvider.h"

#include <QStringList>

// The SMB servers and shares that GVfs can see, listed with "gio list"
// (always with an argument list). The one provider is the Windows network;
// below it come the workgroups (smb:///), their servers (smb://group/) and
// each server's shared folders (smb://server/). Shared printers are not
// listed.
class GvfsNetworkProvider : public NetworkProvider {
public:
    explicit GvfsNetworkProvider(QString gioProgram = QStringLiteral("gio"), int timeoutMs = 20000);

    // gio is installed and there is a desktop session to reach GVfs through.
    bool available() const override;
    std::optional<QList<NetResourceRecord>> enumerate(const NetResourceRecord& parent,
                                                      Kind kind) override;

    // The records that one listing of "gio list -u -a standard::target-uri"
    // gives below the parent. Each line starts with the entry's own address
    // (a child of the listed one, "smb://workgroup/._FILESRV"); where it
    // leads ("smb://filesrv/") is only in the attribute, and without it the
    // entry's name stands for the workgroup, server or shared folder.
    static QList<NetResourceRecord> recordsFromListing(const NetResourceRecord& parent,
                                                       const QStringList& lines);
    // The address that lists the parent's children; empty when the parent
    // is no container.
    static QString listingUri(const NetResourceRecord& parent);

private:
    std::optional<QStringList> list(const QString& uri) const;

    QString m_gio;
    int m_timeoutMs;
};
