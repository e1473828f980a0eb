#pragma once

#include "support/XDesktop.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStyleHints>
#include <QWindow>
#include <memory>

// Brings the pointer through the X server to just beside that place of the
// screen, and waits until the program has seen it arrive: a click made at
// the place then comes with a move onto it. A program that saw the pointer
// last at that very place (it left for a corner outside the program) would
// see no move, and a child window's title-bar box takes a click only once
// the pointer has moved onto it. False, with a warning, when a step failed.
inline bool bringPointerBeside(QPoint onScreen)
{
    // Just beyond a double click's reach, so that a click where the one
    // before it was (the test case before, a moment ago) is a click of its
    // own, yet near enough to stay on the box or cell clicked.
    const QPoint beside = onScreen - QPoint(QGuiApplication::styleHints()->mouseDoubleClickDistance() + 1, 0);
    struct Seen : QObject {
        QPoint at;
        bool seen = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::MouseMove && watched->isWindowType()
                && static_cast<QMouseEvent*>(event)->globalPosition().toPoint() == at)
                seen = true;
            return false;
        }
    } move;
    move.at = beside;
    QCoreApplication::instance()->installEventFilter(&move);
    QProcess toBeside;
    toBeside.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(beside.x()),
                                               QString::number(beside.y())});
    const bool moved = toBeside.waitForFinished(5000) && toBeside.exitCode() == 0;
    if (moved)
        XDesktop::processEventsWhile([&move] { return !move.seen; }, XDesktop::WindowUpMs);
    QCoreApplication::instance()->removeEventFilter(&move);
    if (!move.seen)
        qWarning("The program never saw the pointer come to %d,%d", beside.x(), beside.y());
    return move.seen;
}

// A click of a mouse button (1 the left, 3 the right) at that place of the
// screen, made through the X server by xdotool, for a test on its own
// desktop (XDesktop.h). The pointer comes to the place from beside it, as a
// hand brings it. The click is started and left running, so that the
// program's loop (or a menu's) runs as it goes; null, with a warning, when a
// step failed.
inline std::unique_ptr<QProcess> startPointerClick(QPoint onScreen, int button)
{
    if (!bringPointerBeside(onScreen))
        return nullptr;
    auto click = std::make_unique<QProcess>();
    click->start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(onScreen.x()),
                                             QString::number(onScreen.y()), QStringLiteral("click"),
                                             QString::number(button)});
    if (click->waitForStarted(5000))
        return click;
    qWarning("xdotool did not start: %s", qPrintable(click->errorString()));
    return nullptr;
}
