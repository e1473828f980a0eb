#include "platform/netdrive/Mounter.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>

namespace {
// Not owned; setMounter(nullptr) goes back to GVfs.
Mounter* g_mounter = nullptr;

// Server and path parts of a share path; false when it names no share.
bool splitShare(const QString& remote, QString& host, QStringList& parts)
{
    QString text = remote.trimmed();
    if (text.startsWith(QLatin1String("smb://"), Qt::CaseInsensitive)) {
        const QUrl url(text);
        if (!url.isValid() || url.host().isEmpty())
            return false;
        host = url.host();
        parts = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    } else {
        // "\\srv\share\dir" becomes "//srv/share/dir": host "srv", parts "share" and "dir". A
        // server without a share name names no share.
        text.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!text.startsWith(QLatin1String("//")))
            return false;
        parts = text.mid(2).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.isEmpty())
            return false;
        host = parts.takeFirst();
    }
    return !host.isEmpty() && !parts.isEmpty();
}

QString makeUri(const QString& host, const QStringList& parts)
{
    QUrl url;
    url.setScheme(QStringLiteral("smb"));
    url.setHost(host);
    url.setPath(QLatin1Char('/') + parts.join(QLatin1Char('/')));
    // toEncoded percent-encodes the path, so a blank in a folder name is written "%20".
    return QString::fromLatin1(url.toEncoded());
}
}

QString shareUri(const QString& remote)
{
    QString host;
    QStringList parts;
    return splitShare(remote, host, parts) ? makeUri(host, parts) : QString();
}

QString shareRootUri(const QString& remote)
{
    QString host;
    QStringList parts;
    return splitShare(remote, host, parts) ? makeUri(host, parts.mid(0, 1)) : QString();
}

GioMounter::GioMounter(QString gioProgram, int timeoutMs)
    : m_gio(std::move(gioProgram)), m_timeoutMs(timeoutMs)
{
}

GioMounter::Run GioMounter::run(const QStringList& arguments, const QByteArray& input,
                                int timeoutMs) const
{
    Run r;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL=C keeps gio's messages in English, which mount and unmount search for words such as
    // "already mounted" and "busy".
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));   // messages we can read
    p.setProcessEnvironment(env);
    p.start(m_gio, arguments);
    // A program that does not start within five seconds gives a Run with started false.
    if (!p.waitForStarted(5000))
        return r;
    r.started = true;
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    // On timeout the process is killed and given two seconds to end; the Run then has started true
    // and finished false, which callers treat as a failure.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        return r;
    }
    // A crash counts as not finished even when it left an exit code.
    r.finished = p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

Mounter::Result GioMounter::mount(const QString& remote, const QString& user,
                                  const QString& password)
{
    Result result;
    const QString root = shareRootUri(remote);
    const QString target = shareUri(remote);
    if (root.isEmpty()) {
        result.error = QStringLiteral("공유 폴더 경로가 올바르지 않습니다.");
        return result;
    }
    // gio asks for user, domain and password when the server wants them; an
    // empty line takes its default (the current user, the default domain).
    const QByteArray answers = user.toUtf8() + "\n\n" + password.toUtf8() + "\n";
    // The share root is mounted, not the folder below it; the three input lines answer user,
    // domain and password in that order.
    const Run m = run({QStringLiteral("mount"), root}, answers, m_timeoutMs);
    if (!m.started) {
        result.error = QStringLiteral("gio를 실행할 수 없습니다.");
        return result;
    }
    // A share mounted before, by this program or another, counts as mounted.
    const bool already = m.err.contains(QLatin1String("already mounted"), Qt::CaseInsensitive);
    if (!m.finished || (m.exitCode != 0 && !already)) {
        result.error = m.err.trimmed();
        return result;
    }
    // The mounted share is reachable through the GVfs FUSE folder.
    const Run info = run({QStringLiteral("info"), target}, QByteArray(), 15000);
    // gio info is asked about the full path, so the folder found is the one inside the share when
    // the path names one.
    if (info.finished && info.exitCode == 0) {
        for (const QString& line : info.out.split(QLatin1Char('\n'))) {
            const QString t = line.trimmed();
            if (t.startsWith(QLatin1String("local path:"))) {
                // "local path:" is 11 characters; the rest of the line is the folder.
                result.localFolder = t.mid(11).trimmed();
                break;
            }
        }
    }
    // A line never found, or one naming no existing folder, fails the mount even though gio
    // mounted the share.
    if (result.localFolder.isEmpty() || !QFileInfo(result.localFolder).isDir()) {
        result.error = QStringLiteral("공유 폴더의 로컬 경로를 찾을 수 없습니다.");
        result.localFolder.clear();
        return result;
    }
    result.ok = true;
    return result;
}

Mounter::Unmount GioMounter::unmount(const QString& remote)
{
    const QString root = shareRootUri(remote);
    if (root.isEmpty())
        return Unmount::NotMounted;
    // Unmounting also works on the root, so every drive on the same share loses it.
    const Run r = run({QStringLiteral("mount"), QStringLiteral("-u"), root}, QByteArray(),
                      m_timeoutMs);
    if (!r.started || !r.finished)
        return Unmount::Failed;
    if (r.exitCode == 0)
        return Unmount::Done;
    // A nonzero exit is sorted by gio's message: busy first, then three phrasings of a share that
    // is not there, else Failed.
    if (r.err.contains(QLatin1String("busy"), Qt::CaseInsensitive))
        return Unmount::Busy;
    if (r.err.contains(QLatin1String("not found"), Qt::CaseInsensitive)
        || r.err.contains(QLatin1String("not mounted"), Qt::CaseInsensitive)
        || r.err.contains(QLatin1String("does not exist"), Qt::CaseInsensitive))
        return Unmount::NotMounted;
    return Unmount::Failed;
}

Mounter::Result FakeMounter::mount(const QString& remote, const QString& user,
                                   const QString& password)
{
    Result r;
    // Calls are recorded before any check, so failed mounts appear in mounted and passwords too.
    mounted.append(remote);
    passwords.append(password);
    const QString root = shareRootUri(remote);
    const auto it = m_shares.constFind(root);
    if (root.isEmpty() || it == m_shares.constEnd()) {
        r.error = QStringLiteral("연결할 수 없습니다.");
        return r;
    }
    m_active.insert(root);
    // The folders below the share name lie below the share's folder.
    const QString uri = shareUri(remote);
    // addShare("//srv/share", "/tmp/s") then mount("\\srv\share\a b") gives below "/a%20b",
    // decoded "/a b", and the folder "/tmp/s/a b".
    const QString below = uri.mid(root.size());
    r.ok = true;
    r.localFolder = QDir::cleanPath(it.value() + QUrl::fromPercentEncoding(below.toUtf8()));
    return r;
}

Mounter::Unmount FakeMounter::unmount(const QString& remote)
{
    unmounted.append(remote);
    const QString root = shareRootUri(remote);
    // A busy share stays active and stays busy until setBusy clears it.
    if (m_busy.contains(root))
        return Unmount::Busy;
    // A remote never mounted, or one naming no share, gives NotMounted.
    return m_active.remove(root) ? Unmount::Done : Unmount::NotMounted;
}

void FakeMounter::addShare(const QString& remote, const QString& localFolder)
{
    m_shares.insert(shareRootUri(remote), localFolder);
}

void FakeMounter::setBusy(const QString& remote, bool busy)
{
    if (busy)
        m_busy.insert(shareRootUri(remote));
    else
        m_busy.remove(shareRootUri(remote));
}

Mounter& currentMounter()
{
    // The GVfs mounter is built on the first call even while a test mounter is installed.
    static GioMounter gio;
    return g_mounter ? *g_mounter : gio;
}

void setMounter(Mounter* mounter)
{
    g_mounter = mounter;
}
