/*
 * Tests the lazily read tree of network resources and the helpers that turn it into gio listings.
 * Each case hands a provider to a root NetResource: either a FakeNetwork built in advance, which
 * counts every enumeration by parent name, or a GvfsNetworkProvider that runs a gio program.
 * Children() asks the provider only when first called, once for disks and once for printers, and
 * keeps the result only when the enumeration succeeded. The gvfs cases check the static mapping
 * from records to smb URIs, and from gio's listing lines back to child records, one level down.
 */
#include "FakeNetwork.h"

#include "tools/network/GvfsNetworkProvider.h"
#include "tools/network/NetResource.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The top level's remote name, which the walk and the gvfs mapping treat as the whole network of
// that provider.
const QString kWin = WindowsNetworkProviderName();
}

class TestNetResources : public QObject {
    Q_OBJECT
private slots:
    void walksDownLevelByLevel();
    void serverListsFoldersThenPrinters();
    void childrenAreReadOnce();
    void unopenableEnumerationIsTriedAgain();
    void collectionKeys();
    void typeNames_data();
    void typeNames();
    void shortNames_data();
    void shortNames();

    void gvfsListingUris_data();
    void gvfsListingUris();
    void gvfsRecords_data();
    void gvfsRecords();
    void gvfsRunsGioWithArguments();
};

void TestNetResources::walksDownLevelByLevel()
{
    FakeNetwork net;
    // Builds the chain "" → kWin → WORKGROUP → \\SERVER → \\SERVER\Tessara, each level listed
    // under its parent's remote name.
    net.addWorkgroup(kWin, QStringLiteral("WORKGROUP"), {{"SERVER", {"Tessara"}}});
    NetResource root(net);
    QCOMPARE(root.RemoteName(), QString());
    QVERIFY(net.calls.isEmpty());   // nothing is read until asked for

    // Items are counted from 1 (Item(0) is null in collectionKeys). The root's enumeration counts
    // twice under the one key "", so calls has a single entry.
    NetResource* provider = root.Children().Item(1);
    QCOMPARE(provider->RemoteName(), kWin);
    QCOMPARE(provider->ResourceTypeName(), QStringLiteral("Network"));
    QCOMPARE(net.calls.size(), 1);
    NetResource* server = provider->Children().Item(1)->Children().Item(QStringLiteral("\\\\SERVER"));
    QVERIFY(server);
    QCOMPARE(server->ShortName(), QStringLiteral("SERVER"));
    NetResource* share = server->Children().Item(QStringLiteral("\\\\SERVER\\Tessara"));
    QCOMPARE(share->ResourceTypeName(), QStringLiteral("Share"));
    // Nothing is listed under the share, so FakeNetwork returns no container. A failed enumeration
    // is not remembered, which leaves childrenRead() false.
    QCOMPARE(share->Children().Count(), 0);   // no container
    QVERIFY(!share->childrenRead());
}

void TestNetResources::serverListsFoldersThenPrinters()
{
    FakeNetwork net;
    // Disk children keep the provider's order (Zeta before Alpha, unsorted), and printers come
    // after them; the test expects Laser as type Printer with the number 255.
    net.add(QString(), NetServer, QStringLiteral("\\\\S"));
    net.add(QStringLiteral("\\\\S"), NetShare, QStringLiteral("\\\\S\\Zeta"));
    net.add(QStringLiteral("\\\\S"), NetShare, QStringLiteral("\\\\S\\Alpha"));
    net.add(QStringLiteral("\\\\S"), NetShare, QStringLiteral("\\\\S\\Laser"), true);
    // A generic entry in the printer list is expected not to appear among the children at all.
    net.add(QStringLiteral("\\\\S"), NetGeneric, QStringLiteral("\\\\S\\NotShared"), true);
    NetResource root(net);
    NetResources& shares = root.Children().Item(1)->Children();

    QStringList seen;
    for (const auto& r : shares)
        seen.append(r->ShortName() + QLatin1Char(' ') + r->ResourceTypeName() + QLatin1Char(' ')
                    + QString::number(r->ResourceType()));
    QCOMPARE(seen, (QStringList{"Zeta Share 3", "Alpha Share 3", "Laser Printer 255"}));
}

void TestNetResources::childrenAreReadOnce()
{
    FakeNetwork net;
    net.addWorkgroup(kWin, QStringLiteral("WG"), {});
    NetResource root(net);
    NetResources* first = &root.Children();
    NetResources* second = &root.Children();
    QCOMPARE(first, second);
    // Two calls for "" after two Children() calls: the second call returns the same collection
    // without enumerating again.
    QCOMPARE(net.calls.value(QString()), 2);   // one disk and one printer enumeration
    QVERIFY(root.childrenRead());
}

void TestNetResources::unopenableEnumerationIsTriedAgain()
{
    FakeNetwork net;
    net.addWorkgroup(kWin, QStringLiteral("WG"), {});
    // Refusing the root's own name makes enumerate() return nothing, as an enumeration that cannot
    // be opened.
    net.refused = QStringList{QString()};
    NetResource root(net);
    QCOMPARE(root.Children().Count(), 0);
    QVERIFY(!root.childrenRead());

    net.refused.clear();
    QCOMPARE(root.Children().Count(), 1);
    QVERIFY(root.childrenRead());
}

void TestNetResources::collectionKeys()
{
    FakeNetwork net;
    // Five names: \\A twice and one empty, so the collection is expected to keep only \\A, \\B and
    // \\C.
    for (const char* name : {"\\\\A", "\\\\B", "\\\\A", "", "\\\\C"})
        net.add(QString(), NetServer, QString::fromLatin1(name));
    NetResource root(net);
    NetResources& c = root.Children();
    // A second resource of one name and a nameless one are left out.
    QCOMPARE(c.Count(), 3);
    // The duplicate \\A is dropped, not appended, so \\B sits second.
    QCOMPARE(c.Item(2)->RemoteName(), QStringLiteral("\\\\B"));
    QVERIFY(!c.Item(0));
    QVERIFY(!c.Item(4));
    QVERIFY(!c.Item(QStringLiteral("\\\\D")));
    QVERIFY(!c.Item(QStringLiteral("\\\\b")));   // keys are exact

    // Removal by key shifts the rest down: \\B becomes Item(1) and \\C Item(2), which Remove(2)
    // then takes.
    c.Remove(QStringLiteral("\\\\A"));
    QCOMPARE(c.Item(1)->RemoteName(), QStringLiteral("\\\\B"));
    c.Remove(2);
    QCOMPARE(c.Count(), 1);
    c.Remove(5);   // nothing there: nothing happens
    QCOMPARE(c.Count(), 1);
}

void TestNetResources::typeNames_data()
{
    QTest::addColumn<int>("displayType");
    QTest::addColumn<QString>("name");
    // The name table is indexed by display type 0 to 11; the rows for 12 and -1 expect an empty
    // name.
    const char* names[] = {"Generic", "Domain",    "Server", "Share", "File",       "Group",
                           "Network", "Root",      "AdminShare", "Directory", "Tree", "NDSContainer"};
    for (int i = 0; i < 12; ++i)
        QTest::addRow("%d", i) << i << QString::fromLatin1(names[i]);
    QTest::newRow("12") << 12 << QString();
    QTest::newRow("-1") << -1 << QString();
}

void TestNetResources::typeNames()
{
    QFETCH(int, displayType);
    QFETCH(QString, name);
    FakeNetwork net;
    NetResource r(net);
    r.SetResource({0, 0, displayType, 0, {}, QStringLiteral("x"), {}, {}});
    QCOMPARE(r.ResourceTypeName(), name);
    // ResourceType() gives back the raw display type even where no name exists, such as 12 or -1.
    QCOMPARE(r.ResourceType(), displayType);
}

void TestNetResources::shortNames_data()
{
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("shortName");
    // ShortName drops the leading backslashes of a server, and everything up to the last backslash
    // of a share.
    QTest::newRow("server") << "\\\\SERVER" << "SERVER";
    QTest::newRow("share") << "\\\\SERVER\\Tessara" << "Tessara";
    // A name with no backslashes, like the provider's, comes back unchanged.
    QTest::newRow("provider") << kWin << kWin;
    QTest::newRow("root") << "" << "";
}

void TestNetResources::shortNames()
{
    QFETCH(QString, remote);
    QFETCH(QString, shortName);
    FakeNetwork net;
    NetResource r(net);
    // The record is set positionally, with NetShare as the display type and the row's remote name.
    r.SetResource({0, 0, NetShare, 0, {}, remote, {}, {}});
    QCOMPARE(r.ShortName(), shortName);
}

void TestNetResources::gvfsListingUris_data()
{
    QTest::addColumn<int>("displayType");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("uri");
    QTest::newRow("provider") << int(NetNetwork) << kWin << "smb:///";
    QTest::newRow("workgroup") << int(NetDomain) << "WORKGROUP" << "smb://workgroup/";
    QTest::newRow("server") << int(NetServer) << "\\\\FileSrv" << "smb://filesrv/";
    // A share, or a server name that carries a path, has no listing URI (empty), so gio is not
    // asked to list it.
    QTest::newRow("share") << int(NetShare) << "\\\\FileSrv\\Tessara" << "";
    QTest::newRow("server with a path") << int(NetServer) << "\\\\A\\B" << "";
}

void TestNetResources::gvfsListingUris()
{
    QFETCH(int, displayType);
    QFETCH(QString, remote);
    QFETCH(QString, uri);
    NetResourceRecord r;
    r.displayType = displayType;
    r.remoteName = remote;
    QCOMPARE(GvfsNetworkProvider::listingUri(r), uri);
}

// Listings as "gio list -u -a standard::target-uri" prints them: the
// entry's own address, size, type and, where GVfs gives it, the target.
void TestNetResources::gvfsRecords_data()
{
    QTest::addColumn<int>("parentType");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QStringList>("listing");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("childType");

    // A target URI, where given, supplies the child's name ("workgroup" in lowercase); without
    // one, the entry's own name is kept ("OFFICE").
    QTest::newRow("workgroups") << int(NetNetwork) << kWin
        << QStringList{"smb:///WORKGROUP\t0\t(mountable)\tstandard::target-uri=smb://workgroup/",
                       "smb:///OFFICE\t0\t(mountable)"}
        << QStringList{"workgroup", "OFFICE"} << int(NetDomain);
    // The ._ prefix is stripped from server entries and backslashes added; a line that is not an
    // address is skipped.
    QTest::newRow("servers") << int(NetDomain) << "WORKGROUP"
        << QStringList{"smb://workgroup/._FILESRV\t0\t(mountable)\tstandard::target-uri=smb://filesrv/",
                       "smb://workgroup/._PC2\t0\t(mountable)", "not an address"}
        << QStringList{"\\\\filesrv", "\\\\PC2"} << int(NetServer);
    // The entries whose names end in an encoded $ (C$, IPC$) are left out, with or without a
    // target. A percent-encoded name comes out decoded.
    QTest::newRow("shares") << int(NetServer) << "\\\\filesrv"
        << QStringList{"smb://filesrv/._Tessara\t0\t(mountable)\tstandard::target-uri=smb://filesrv/Tessara",
                       "smb://filesrv/._C%24\t0\t(mountable)\tstandard::target-uri=smb://filesrv/C%24",
                       "smb://filesrv/._%ED%95%9C%EA%B8%80\t0\t(mountable)",
                       "smb://filesrv/._IPC%24\t0\t(mountable)"}
        << QStringList{"\\\\filesrv\\Tessara", "\\\\filesrv\\한글"} << int(NetShare);
}

void TestNetResources::gvfsRecords()
{
    QFETCH(int, parentType);
    QFETCH(QString, parentName);
    QFETCH(QStringList, listing);
    QFETCH(QStringList, names);
    QFETCH(int, childType);
    NetResourceRecord parent;
    parent.displayType = parentType;
    parent.remoteName = parentName;
    QStringList got;
    for (const NetResourceRecord& r : GvfsNetworkProvider::recordsFromListing(parent, listing)) {
        QCOMPARE(r.displayType, childType);
        got << r.remoteName;
    }
    QCOMPARE(got, names);
}

void TestNetResources::gvfsRunsGioWithArguments()
{
    // A stand-in for gio that records its arguments and lists one server.
    QTemporaryDir dir;
    const QString gio = dir.filePath(QStringLiteral("gio"));
    const QString log = dir.filePath(QStringLiteral("args"));
    QFile script(gio);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" + log.toUtf8()
                 + "'; done\n[ \"$5\" = 'smb://wg/' ] || exit 1\n"
                 "printf 'smb://wg/._SRV\\t0\\t(mountable)\\tstandard::target-uri=smb://srv/\\n'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The provider is given the path of the program to run in place of gio.
    GvfsNetworkProvider gvfs(gio);
    NetResource root(gvfs);
    NetResourceRecord group;
    group.displayType = NetDomain;
    group.remoteName = QStringLiteral("WG");
    NetResource wg(gvfs);
    wg.SetResource(group);
    QCOMPARE(wg.Children().Count(), 1);
    // The name comes from the target's host, srv, not from the entry's ._SRV.
    QCOMPARE(wg.Children().Item(1)->RemoteName(), QStringLiteral("\\\\srv"));

    QFile args(log);
    QVERIFY(args.open(QIODevice::ReadOnly));
    // Checks the exact argument order that the script's $5 test depends on.
    QCOMPARE(QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{"list", "-u", "-a", "standard::target-uri", "smb://wg/"}));

    // The whole network: the one provider, without running gio.
    QCOMPARE(root.Children().Count(), 1);
    QCOMPARE(root.Children().Item(1)->RemoteName(), kWin);

    // A listing that fails gives nothing, and is tried again.
    NetResourceRecord other = group;
    other.remoteName = QStringLiteral("OTHER");
    NetResource failing(gvfs);
    failing.SetResource(other);
    QCOMPARE(failing.Children().Count(), 0);
    QVERIFY(!failing.childrenRead());
}

// A plain Qt test main; these cases need no desktop of their own.
QTEST_MAIN(TestNetResources)
#include "test_netresources.moc"
