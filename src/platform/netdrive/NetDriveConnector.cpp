/*
 * Maps a drive letter to a server share and cancels such a mapping, telling the user through the
 * message service when a mapping fails. A connection mounts through the mounter and then records
 * the letter, remote and local folder in the drive table; cancelling unmounts only when no other
 * letter uses the same share, then drops the letter from the table.
 */
#include "platform/netdrive/NetDriveConnector.h"

#include "platform/MessageService.h"
#include "platform/netdrive/DriveTable.h"
#include "platform/netdrive/Mounter.h"

#include <exception>

namespace {
// "Z:" of the first character of a drive argument; empty when it is no letter.
QString letterOfDrive(const QString& drive)
{
    // Only the first character counts: "z", "Z:" and "Zeta" all give "Z:".
    return DriveTable::letterOf(drive.left(1) + QLatin1Char(':'));
}
}

NetDriveConnector::NetDriveConnector(DriveTable& table, Mounter& mounter,
                                     MessageService& messages, QString title)
    : m_table(table), m_mounter(mounter), m_messages(messages), m_title(std::move(title))
{
}

void NetDriveConnector::showOk(const QString& text)
{
    MessageRequest request;
    request.title = m_title;
    request.text = text;
    request.icon = MsgIcon::None;
    request.buttons = MsgButtons::Ok;
    m_messages.show(request);
}

QString NetDriveConnector::mapNetworkDrive(const QString& remotePath, const QString& password,
                                           const QString& drive, bool retry)
{
    try {
        QString letter;
        if (!drive.isEmpty()) {
            // A given drive is passed on as its first two characters; letterOfDrive later reads
            // only the first.
            letter = drive.left(2);
        } else {
            // Without a drive, the first free letter from H on is used.
            letter = m_table.firstFreeLetter(QLatin1Char('H'));
            if (letter.isEmpty()) {
                showOk(QStringLiteral("사용할 수 있는 드라이브 문자가 없습니다."));
                return QString();
            }
        }
        if (addNetConnection(letter, remotePath, password, QString()))
            return letter;
        if (retry) {
            // The retry first drops the letter's entry, since addNetConnection refuses a letter
            // the table already lists.
            cancelNetConnection(letter);
            if (addNetConnection(letter, remotePath, password, QString()))
                return letter;
        }
        // The same box is shown whether the letter was taken, the path was empty or the mount
        // failed; the mounter's error text is not shown.
        showOk(letter + QStringLiteral("드라이브 연결이 실패되었습니다."));
        return QString();
    } catch (const std::exception& e) {
        showOk(QString::fromUtf8(e.what()));
        return QString();
    }
}

bool NetDriveConnector::addNetConnection(const QString& drive, const QString& remotePath,
                                         const QString& password, const QString& userName)
{
    const QString letter = letterOfDrive(drive);
    if (letter.isEmpty() || remotePath.trimmed().isEmpty())
        return false;
    if (m_table.find(letter))
        return false;   // the letter is already connected
    const Mounter::Result r = m_mounter.mount(remotePath, userName, password);
    if (!r.ok)
        return false;
    // The remote is stored as the caller wrote it, and only after a mount that succeeded.
    m_table.add({letter, remotePath, r.localFolder});
    return true;
}

bool NetDriveConnector::cancelNetConnection(const QString& drive)
{
    const QString letter = letterOfDrive(drive);
    if (letter.isEmpty())
        return false;
    const auto entry = m_table.find(letter);
    if (!entry)
        return false;
    const QString root = shareRootUri(entry->remote);
    bool shared = false;
    // Entries compare by share root, so "\\srv\share\a" and "//srv/share/b" use one mount.
    for (const DriveTable::Entry& other : m_table.entries()) {
        if (other.letter != letter && shareRootUri(other.remote) == root)
            shared = true;
    }
    // Only a Busy answer keeps the letter; a share still used by another letter is left mounted.
    if (!shared && m_mounter.unmount(entry->remote) == Mounter::Unmount::Busy)
        return false;
    // A share that can no longer be reached is forgotten all the same.
    m_table.remove(letter);
    return true;
}
