#pragma once

#include <QEvent>
#include <QList>
#include <QPointer>

class QWindow;

// The program's top-level windows that it has shown and that have not been
// on screen since: a window manager held up has still to put them there.
// A window that was on screen and that someone else took off it (a pager,
// a switch of workspace, another client's unmap) is not one still to come,
// until the program shows it again.
class WindowsToCome {
public:
    // A window's event, as the window gets it.
    void see(QWindow* window, QEvent::Type type);
    // Whether one of them, not minimized, is still off screen.
    bool any() const;

private:
    QList<QPointer<QWindow>> m_shown;
};
