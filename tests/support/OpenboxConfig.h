#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// The configuration of a test desktop's window manager: openbox's own, as
// openbox would find it, kept in a file of the desktop's that openbox is
// started with and reads again when it changes.
//
// openbox takes a click on a window for itself first, to give the window
// the keyboard and raise it (its binding of a press on a window): the X
// server holds the click for it until it lets it go, which a busy or
// held-up openbox does late, after keys typed later. Without that binding
// a click goes straight to the window under it, in the order it was made.
class OpenboxConfig {
public:
    // Written to `path`, the click binding in; empty when it was, else why
    // not.
    QString write(const QString& path);
    QString path() const { return m_path; }

    // The file rewritten with the binding or without it, and read again by
    // the openbox of that process (on the display the desktop points at);
    // true once openbox acts by it. A held-up openbox is never waited for:
    // let it go first.
    bool setTakesClicks(bool takes, pid_t openbox);

private:
    QByteArray m_own;
    QString m_path;
    bool m_takesClicks = true;
};
