#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// Mounts a server's shared folder as the current user and tells where on
// this computer it can be reached.
class Mounter {
public:
    struct Result {
        bool ok = false;
        QString localFolder;   // the share's folder (or the folder inside it) when ok
        QString error;
    };
    enum class Unmount { Done, NotMounted, Busy, Failed };

    virtual ~Mounter() = default;
    // remote: "\\server\share[\folder...]" or "smb://server/share[/folder...]".
    // An empty user means the current user; the password is passed as given,
    // also when it is empty.
    virtual Result mount(const QString& remote, const QString& user, const QString& password) = 0;
    virtual Unmount unmount(const QString& remote) = 0;
};

// The smb:// address of a share path given as \\server\share\folder,
// //server/share or smb://...; empty when the text names no share.
QString shareUri(const QString& remote);
// The address of the share itself (server and share name only).
QString shareRootUri(const QString& remote);

// GVfs: "gio mount" and "gio info", always with an argument list.
class GioMounter : public Mounter {
public:
    explicit GioMounter(QString gioProgram = QStringLiteral("gio"), int timeoutMs = 60000);
    Result mount(const QString& remote, const QString& user, const QString& password) override;
    Unmount unmount(const QString& remote) override;

private:
    struct Run {
        bool started = false;
        bool finished = false;
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run run(const QStringList& arguments, const QByteArray& input, int timeoutMs) const;

    QString m_gio;
    int m_timeoutMs;
};

// Tests: shares are folders given in advance; every call is recorded.
class FakeMounter : public Mounter {
public:
    Result mount(const QString& remote, const QString& user, const QString& password) override;
    Unmount unmount(const QString& remote) override;

    // Makes a share reachable at the given folder.
    void addShare(const QString& remote, const QString& localFolder);
    void setBusy(const QString& remote, bool busy);

    QStringList mounted;     // remotes mounted, in order
    QStringList unmounted;   // remotes unmounted, in order
    QStringList passwords;   // the password of each mount attempt

private:
    QHash<QString, QString> m_shares;   // by share root uri
    QSet<QString> m_busy;
    QSet<QString> m_active;
};

// The mounter the program uses: GVfs unless a test has put another in place.
Mounter& currentMounter();
void setMounter(Mounter* mounter);
