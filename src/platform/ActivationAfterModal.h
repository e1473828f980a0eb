#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

// A modal box or dialog that closes gives the activation back at once to
// the window that was active when it opened, so that the keys typed right
// after its answer reach that window's focus: no wait for the window
// system to choose the next window (some never do, some do it late and
// name the closed box). The window system's keyboard goes back to that
// window before the box leaves the screen. While one lives it serves the whole application;
// the program keeps one from its start, and so does every test.
class ActivationAfterModal : public QObject {
public:
    ActivationAfterModal();
    ~ActivationAfterModal() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handKeyboardBackAsItCloses(QWidget* modal, QWidget* opener);

    QHash<QObject*, QPointer<QWidget>> m_openedFrom;
    QHash<QObject*, QMetaObject::Connection> m_handBack;
    // The modal window closed last and the window it gave the activation
    // back to: an activation of the closed one that arrives late is theirs.
    QPointer<QWidget> m_closed;
    QPointer<QWidget> m_closedFrom;
};
