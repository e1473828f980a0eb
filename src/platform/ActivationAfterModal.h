#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

// A modal box or dialog that closes gives the activation back at once to
// the window that was active when it opened, so that the keys typed right
// after its answer reach that window's focus: no wait for the window
// system to choose the next window (some never do, some do it late and
// name the closed box). (Under X11 Qt itself hands the window system's
// keyboard back as the box closes: the window it was opened over counts as
// its ancestor.) While one lives it serves the whole application; the
// program keeps one from its start, and so does every test.
class ActivationAfterModal : public QObject {
public:
    ActivationAfterModal();
    ~ActivationAfterModal() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, QPointer<QWidget>> m_openedFrom;
    // The modal window closed last and the window it gave the activation
    // back to: an activation of the closed one that arrives late is theirs.
    QPointer<QWidget> m_closed;
    QPointer<QWidget> m_closedFrom;
};
