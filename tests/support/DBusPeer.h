#pragma once

#include <QDBusConnection>
#include <QDBusServer>
#include <QString>
#include <QTest>

#include <memory>

// A D-Bus connection of the test's own between a stand-in of a desktop
// service (an input method) and the program's side: the stand-in's object
// is exported at `path` on its side as soon as the program connects.
class DBusPeer {
public:
    DBusPeer(QObject* object, const QString& path)
    {
        QObject::connect(&m_server, &QDBusServer::newConnection, object, [this, object, path](const QDBusConnection& c) {
            m_side = std::make_unique<QDBusConnection>(c);
            m_side->registerObject(path, object, QDBusConnection::ExportAllSlots);
        });
    }
    ~DBusPeer() { QDBusConnection::disconnectFromPeer(m_name); }
    DBusPeer(const DBusPeer&) = delete;
    DBusPeer& operator=(const DBusPeer&) = delete;

    // The program's side, once both sides are connected.
    QDBusConnection programSide()
    {
        QDBusConnection program = QDBusConnection::connectToPeer(m_server.address(), m_name);
        if (!QTest::qWaitFor([&] { return m_side && program.isConnected(); }, 15000))
            qFatal("The stand-in never got the program's connection");
        return program;
    }
    // The stand-in's side, once the program has connected.
    QDBusConnection& side() { return *m_side; }

private:
    // Each stand-in's own, so that a second one (the service restarted)
    // lives beside the first.
    const QString m_name = QStringLiteral("standin%1").arg(++s_count);
    static inline int s_count = 0;
    QDBusServer m_server;
    std::unique_ptr<QDBusConnection> m_side;
};
