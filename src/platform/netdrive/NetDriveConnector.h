#pragma once

#include <QString>

class DriveTable;
class Mounter;
class MessageService;

// Connects a server's shared folder to a drive letter and cancels such a
// connection. Connections are remembered in the drive table, so that they
// stay for the next start; failures are reported in boxes titled `title`.
class NetDriveConnector {
public:
    NetDriveConnector(DriveTable& table, Mounter& mounter, MessageService& messages,
                      QString title);

    // Connects the share to the drive's letter (its first two characters),
    // or to the first free letter from H: when drive is empty. Returns the
    // letter ("Z:"), or the empty text after a box that says why not. With
    // retry, a refused first attempt cancels the letter and tries once more.
    QString mapNetworkDrive(const QString& remotePath, const QString& password,
                            const QString& drive, bool retry);
    // One attempt; false when the letter is taken or the share refuses.
    bool addNetConnection(const QString& drive, const QString& remotePath,
                          const QString& password, const QString& userName);
    // Forgets the letter and unmounts its share (unless another letter still
    // uses it). False when the letter had no connection, or when files are
    // open on the share (the connection then stays).
    bool cancelNetConnection(const QString& drive);

private:
    void showOk(const QString& text);

    DriveTable& m_table;
    Mounter& m_mounter;
    MessageService& m_messages;
    QString m_title;
};
